// Building of UI layouts: UiNode trees to objects with their UI components.
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"

namespace fm {

namespace {

// Walks the node tree once for one BuildUiLayout call. It refers to the caller's options and
// result without owning them, so it must not outlive either.
class Builder {
 public:
  Builder(const UiBuildOptions& options, UiBuild& build)
      : options_(options), build_(build), font_(options.font != nullptr ? options.font : Font::Default()) {}

  // Creates the object, adds its components and then recurses, so a parent exists before its
  // children and buttonActions fills in layout order, parents first.
  GameObject& Build(const UiNode& node, Transform* parent) {
    // Creating the object with a RectTransform is what makes the static_cast of its transform
    // below valid.
    GameObject& object = GameObject::CreateWith<RectTransform>(node.name, parent);
    // Inactive elements stay asleep until they are shown, as authored scenes do.
    if (!node.active) object.SetActive(false);
    auto& rect = static_cast<RectTransform&>(object.transform());
    rect.SetLayout(node.anchorMin, node.anchorMax, node.pivot, node.anchoredPosition, node.sizeDelta);
    rect.SetLocalScale(node.scale);
    if (node.rotation != 0.0f) rect.SetLocalEulerAngles(Vector3(0.0f, 0.0f, node.rotation));

    if (node.canvas) AddCanvas(object, *node.canvas);
    if (node.canvasGroup) {
      auto& group = object.AddComponent<CanvasGroup>();
      group.alpha = node.canvasGroup->alpha;
      group.interactable = node.canvasGroup->interactable;
      group.blocksRaycasts = node.canvasGroup->blocksRaycasts;
    }
    if (node.image) AddImage(object, *node.image);
    if (node.text) AddText(object, *node.text);
    if (node.button) {
      auto& button = object.AddComponent<Button>();
      button.interactable = node.button->interactable;
      // Buttons without an action name are left out, so BindActions does not look for one. A Ref
      // is kept because the button may be destroyed before binding.
      if (!node.button->onClick.empty()) build_.buttonActions.emplace_back(Ref<Button>(&button), node.button->onClick);
    }
    if (node.particles) object.AddComponent<ParticleEffect>(*node.particles);
    if (!node.animatorStates.empty()) {
      auto& animator = object.AddComponent<Animator>();
      // States go in before the default is chosen, so the Play call below can find the state it
      // names.
      for (const AnimatorState& state : node.animatorStates) animator.AddState(state);
      animator.defaultState = node.animatorDefaultState;
      // Added to an active object, it was enabled before it knew its default state.
      if (animator.isActiveAndEnabled() && !animator.defaultState.empty()) animator.Play(animator.defaultState);
    }
    for (const UiNode& child : node.children) Build(child, &object.transform());
    return object;
  }

 private:
  // Refresh comes last, once scaler and canvas hold the layout's values, and before Build descends
  // to the children.
  static void AddCanvas(GameObject& object, const UiCanvasDesc& desc) {
    auto& scaler = object.AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = desc.referenceResolution;
    scaler.matchWidthOrHeight = desc.matchWidthOrHeight;
    auto& canvas = object.AddComponent<Canvas>();
    canvas.renderMode = desc.renderMode;
    canvas.planeDistance = desc.planeDistance;
    canvas.sortingOrder = desc.sortingOrder;
    canvas.Refresh();
  }

  void AddImage(GameObject& object, const UiImageDesc& desc) const {
    auto& image = object.AddComponent<Image>();
    // Without a sprite name or a resolver the sprite member is left as constructed, which gives a
    // plain image.
    if (!desc.sprite.empty() && options_.sprites) image.sprite = options_.sprites(desc.sprite);
    image.SetColor(desc.color);
    image.type = desc.type;
    image.fillMethod = desc.fillMethod;
    image.SetFillAmount(desc.fillAmount);
    image.preserveAspect = desc.preserveAspect;
    image.raycastTarget = desc.raycastTarget;
  }

  void AddText(GameObject& object, const UiTextDesc& desc) const {
    auto& text = object.AddComponent<Text>();
    text.SetText(desc.text);
    text.fontSize = desc.fontSize;
    text.SetColor(desc.color);
    text.alignment = desc.alignment;
    text.raycastTarget = desc.raycastTarget;
    text.font = font_;
  }

  const UiBuildOptions& options_;
  UiBuild& build_;
  std::shared_ptr<Font> font_;
};

}  // namespace

UiBuild BuildUiLayout(const UiNode& root, Transform* parent, const UiBuildOptions& options) {
  UiBuild build;
  Builder builder(options, build);
  build.root = &builder.Build(root, parent);
  return build;
}

// Works in two passes: resolve the actions, then attach them. If the third of three names is
// unknown, the function returns before the first two buttons are touched. Calling it twice adds
// the actions twice, because AddListener appends.
Status UiBuild::BindActions(const UiActionResolver& resolve) const {
  std::vector<std::function<void()>> actions;
  actions.reserve(buttonActions.size());
  for (const auto& [button, name] : buttonActions) {
    // An unset resolver counts as knowing no names, so it fails as soon as there is one entry.
    // With no entries the result is Ok.
    std::function<void()> action = resolve ? resolve(name) : nullptr;
    if (!action) {
      const std::string owner = button ? button->name() : std::string("(destroyed)");
      return Status::Error("button \"" + owner + "\": no action named \"" + name + "\"");
    }
    actions.push_back(std::move(action));
  }
  for (std::size_t i = 0; i < buttonActions.size(); ++i) {
    // Index i pairs an action with its button, so the first pass must push exactly one action per
    // entry. A button destroyed in the meantime is skipped without an error.
    if (Button* button = buttonActions[i].first.get()) button->onClick.AddListener(std::move(actions[i]));
  }
  return Status::Ok();
}

}  // namespace fm
