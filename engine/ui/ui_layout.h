// UI layouts as data: a tree of element descriptions read from JSON files (the format is
// documented in assets/ui/FORMAT.md) and built into objects with RectTransforms, images, texts,
// buttons, canvas groups, animators and particle effects.
//
//   UiNode root;
//   Status status = LoadUiLayout(dir / "hud.json", root);   // the one loading boundary
//   UiBuild build = BuildUiLayout(root, parent, {.sprites = resolver});
//   Status bound = build.BindActions([&](std::string_view name) -> std::function<void()> {...});
//
// Loading checks everything (types, ranges, names, includes); building cannot fail.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/status.h"
#include "engine/gfx/color.h"
#include "engine/gfx/particle_effect.h"
#include "engine/ui/animator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace fm {

class Button;
class GameObject;
class Sprite;
class Transform;

/// An image of a layout.
struct UiImageDesc {
  std::string sprite;  ///< Sprite name for the resolver ("" : a plain rectangle).
  Color color = kColorWhite;  ///< Tint.
  Image::Type type = Image::Type::Simple;  ///< Simple or filled.
  Image::FillMethod fillMethod = Image::FillMethod::Horizontal;  ///< Fill direction.
  float fillAmount = 1.0f;  ///< Share filled.
  bool preserveAspect = false;  ///< Keep the sprite's proportions.
  bool raycastTarget = true;  ///< Catches presses.
};

/// A text of a layout.
struct UiTextDesc {
  std::string text;  ///< The string shown.
  float fontSize = 32.0f;  ///< Line height in canvas units.
  Color color = kColorWhite;  ///< Text colour.
  TextAnchor alignment = TextAnchor::MiddleCenter;  ///< Placement in the rectangle.
  bool raycastTarget = false;  ///< Catches presses.
};

/// A button of a layout.
struct UiButtonDesc {
  std::string onClick;  ///< Name of the action bound at build time ("" : none).
  bool interactable = true;  ///< Takes clicks.
};

/// A canvas group of a layout.
struct UiCanvasGroupDesc {
  float alpha = 1.0f;  ///< Alpha of the subtree.
  bool interactable = true;  ///< Buttons below take clicks.
  bool blocksRaycasts = true;  ///< Graphics below catch presses.
};

/// A canvas (with its scaler) at a layout's root.
struct UiCanvasDesc {
  Canvas::RenderMode renderMode = Canvas::RenderMode::ScreenSpaceCamera;  ///< Where it lives.
  float planeDistance = 100.0f;  ///< Distance in front of the camera.
  int sortingOrder = 0;  ///< Order among canvases.
  Vector2 referenceResolution{640.0f, 1136.0f};  ///< Authored resolution.
  float matchWidthOrHeight = 0.0f;  ///< 0 width, 1 height.
};

/// One element of a layout and its children.
struct UiNode {
  std::string name = "Element";  ///< Object name (child paths use it).
  bool active = true;  ///< Initial active flag.
  Vector2 anchorMin{0.5f};  ///< Rectangle anchors, pivot, position and size.
  Vector2 anchorMax{0.5f};
  Vector2 pivot{0.5f};
  Vector2 anchoredPosition{0.0f};
  Vector2 sizeDelta{100.0f};
  Vector3 scale{1.0f};  ///< Local scale.
  float rotation = 0.0f;  ///< Local angle about z in degrees.
  std::optional<UiCanvasDesc> canvas;  ///< Makes the element a canvas.
  std::optional<UiImageDesc> image;
  std::optional<UiTextDesc> text;
  std::optional<UiButtonDesc> button;
  std::optional<UiCanvasGroupDesc> canvasGroup;
  std::optional<ParticleEffectSettings> particles;
  std::vector<AnimatorState> animatorStates;  ///< Non-empty: the element gets an Animator.
  std::string animatorDefaultState;  ///< State the animator plays when activated.
  std::vector<UiNode> children;  ///< Children in drawing order.
};

/// Reads the layout file `file` (with the files it includes) into `root`; on failure `root` is
/// untouched and the status names the file and the place of the problem.
Status LoadUiLayout(const std::filesystem::path& file, UiNode& root);
/// As LoadUiLayout, from the text of a file; `file` names it in messages and anchors includes.
Status ParseUiLayout(std::string_view text, const std::filesystem::path& file, UiNode& root);

/// Gives the sprite for a sprite name of a layout (null: none).
using UiSpriteResolver = std::function<std::shared_ptr<Sprite>(std::string_view name)>;
/// Gives the action for a button's action name (empty: the name is unknown).
using UiActionResolver = std::function<std::function<void()>(std::string_view name)>;

/// What the builder needs besides the layout.
struct UiBuildOptions {
  UiSpriteResolver sprites{};  ///< Sprite names to sprites; unset: every image plain.
  std::shared_ptr<Font> font{};  ///< Font of every text (Font::Default() when unset).
};

/// The objects a layout became.
struct UiBuild {
  GameObject* root = nullptr;  ///< The root element.
  /// Buttons with the names of their actions, in layout order.
  std::vector<std::pair<Ref<Button>, std::string>> buttonActions;

  /// Adds each button's action from `resolve`; an unknown name fails (naming the button), and
  /// no action is bound then.
  Status BindActions(const UiActionResolver& resolve) const;
};

/// Builds `root` under `parent` (null: a scene root); the root is active as the layout says.
UiBuild BuildUiLayout(const UiNode& root, Transform* parent, const UiBuildOptions& options = {});

}  // namespace fm
