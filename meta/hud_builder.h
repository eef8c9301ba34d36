// BuildHud: the HUD of the master scene in one call. It reads the screen layouts from
// assets/ui/ (hud.json and the files it includes), builds the canvas with every screen under
// `parent`, adds each screen's behaviour, wires the HUD's fields and binds every button.
//
//   kit::Result<HUD*> hud = BuildHud({.parent = &root.transform(), .camera = &camera,
//                                     .touchInput = &dragArea});
//
// Build the HUD before the level's drag area registers for pointer presses (or author the drag
// area inactive: the HUD activates it when it starts), so that presses on buttons reach the UI.
#pragma once

#include <filesystem>

#include "engine/ui/ui_layout.h"
#include "kit/result.h"
#include "meta/hud_game_link.h"

namespace fm {

class Camera;
class GameObject;
class HUD;
class Transform;

/// What BuildHud needs from the master scene.
struct HudBuildOptions {
  /// Object the canvas goes under (null: a root of the scene being built).
  Transform* parent = nullptr;
  /// The camera the canvas lies in front of (null: Camera::main()).
  Camera* camera = nullptr;
  /// The level's drag area (may be null).
  GameObject* touchInput = nullptr;
  /// The root layout file.
  std::filesystem::path layoutFile = std::filesystem::path(FM_ASSETS_DIR) / "ui" / "hud.json";
  /// Sprite names of the layouts to sprites (unset: plain rectangles).
  UiSpriteResolver sprites{};
  /// Replacements for the game controller's answers (empty functions: Game's own).
  HudGameLink game{};
};

/// Builds the canvas, every screen and the HUD, or says which layout file or element failed.
kit::Result<HUD*> BuildHud(const HudBuildOptions& options);

}  // namespace fm
