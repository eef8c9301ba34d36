#include "engine/gfx/shader.h"

#include <cassert>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/gfx/texture.h"

namespace fm {

namespace {

// Hashes std::string and std::string_view alike, so that look-ups by view allocate nothing.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

template <class Value>
using NameMap = std::unordered_map<std::string, Value, NameHash, std::equal_to<>>;

struct Registry {
  // Shaders are engine Objects, whose destructor uses the process-wide object table.
  // Making one Object first brings that table into being before this registry is
  // complete, so the table is destroyed after it at exit.
  Shader firstObject{"(registry)"};
  NameMap<std::shared_ptr<Shader>> shaders;
  NameMap<int> propertyIds;
  std::vector<std::string> propertyNames;
  NameMap<std::shared_ptr<Texture>> globalTextures;
};

Registry& Shared() {
  static Registry registry;
  return registry;
}

}  // namespace

Shader::Shader(std::string name) : Object(std::move(name)) {}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
  auto& shaders = Shared().shaders;
  auto it = shaders.find(name);
  if (it == shaders.end()) it = shaders.emplace(std::string(name), std::make_shared<Shader>(std::string(name))).first;
  return it->second;
}

int Shader::PropertyToID(std::string_view name) {
  Registry& registry = Shared();
  auto it = registry.propertyIds.find(name);
  if (it != registry.propertyIds.end()) return it->second;
  const int id = static_cast<int>(registry.propertyNames.size());
  registry.propertyNames.emplace_back(name);
  registry.propertyIds.emplace(std::string(name), id);
  return id;
}

const std::string& Shader::PropertyName(int id) {
  const auto& names = Shared().propertyNames;
  assert(id >= 0 && static_cast<std::size_t>(id) < names.size());
  return names[static_cast<std::size_t>(id)];
}

void Shader::SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> texture) {
  auto& textures = Shared().globalTextures;
  if (texture == nullptr) {
    if (auto it = textures.find(name); it != textures.end()) textures.erase(it);
    return;
  }
  if (auto it = textures.find(name); it != textures.end()) {
    it->second = std::move(texture);
  } else {
    textures.emplace(std::string(name), std::move(texture));
  }
}

std::shared_ptr<Texture> Shader::GetGlobalTexture(std::string_view name) {
  const auto& textures = Shared().globalTextures;
  auto it = textures.find(name);
  return it != textures.end() ? it->second : nullptr;
}

}  // namespace fm
