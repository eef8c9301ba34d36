// Shader: a named program that materials use. Here it is a name (and, once the graphics
// backend has found it, the asset path of its GLSL source); the backend compiles it.
// Also the process-wide table of property ids and the global textures that every
// shader can read.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/object.h"

namespace fm {

class Texture;

/// Render queue of opaque geometry.
inline constexpr int kRenderQueueGeometry = 2000;
/// Render queue of transparent geometry (sprites, the liquid).
inline constexpr int kRenderQueueTransparent = 3000;

/// A shader program known by name.
class Shader final : public Object {
 public:
  /// The shader called `name`; its record is made on first request, so the same name
  /// always gives the same shader.
  static std::shared_ptr<Shader> Find(std::string_view name);
  /// The id of the property called `name` (ids are stable for the whole run).
  static int PropertyToID(std::string_view name);
  /// The name of the property with id `id`.
  static const std::string& PropertyName(int id);
  /// Publishes `texture` to every shader under `name` (null removes it).
  static void SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> texture);
  /// The global texture published under `name`, or null.
  static std::shared_ptr<Texture> GetGlobalTexture(std::string_view name);

  explicit Shader(std::string name);

  /// Asset path of the source, relative to the assets folder; empty until the backend finds it.
  const std::string& path() const { return path_; }
  /// Sets the asset path of the source.
  void SetPath(std::string path) { path_ = std::move(path); }
  /// Render queue of materials that do not set their own (transparent unless set).
  int renderQueue() const { return renderQueue_; }
  /// Sets the default render queue.
  void SetRenderQueue(int queue) { renderQueue_ = queue; }

 private:
  std::string path_;
  int renderQueue_ = kRenderQueueTransparent;
};

}  // namespace fm
