// BuildHud: reads the HUD layout, builds it, adds the screens' behaviours to the elements the
// layout names and wires every field and button. The element paths below are the contract
// between this file and assets/ui/ (see assets/ui/FORMAT.md).
#include "meta/hud_builder.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/object_queries.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/particle_effect.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "meta/chest_room.h"
#include "meta/cross_promo.h"
#include "meta/customize_screen.h"
#include "meta/daily_skins.h"
#include "meta/haptic.h"
#include "meta/home.h"
#include "meta/hud_game_link.h"
#include "meta/hud.h"
#include "meta/level_completed.h"
#include "meta/level_ui.h"
#include "meta/levels_screen.h"
#include "meta/new_skin_popup.h"
#include "meta/rate_us.h"
#include "meta/settings.h"
#include "meta/top_coins.h"
#include "meta/top_keys.h"

namespace fm {

namespace {

// Finds the elements the HUD needs below the layout's root; the first one missing is reported.
class Wiring {
 public:
  Wiring(GameObject& root, std::string file) : root_(root), file_(std::move(file)) {}

  // An empty path means the root itself. A miss is recorded through Fail and null comes back, so
  // callers carry on and the build fails once, at the end.
  GameObject* Object(std::string_view path) {
    Transform* found = path.empty() ? &root_.transform() : root_.transform().Find(path);
    if (found == nullptr) Fail("no element \"" + std::string(path) + "\"");
    return found != nullptr ? &found->gameObject() : nullptr;
  }

  // Fetches a component the layout has already built, whereas Add creates a new one. A missing
  // element or component gives an empty Ref and records an error.
  template <class T>
  Ref<T> Get(std::string_view path) {
    GameObject* object = Object(path);
    if (object == nullptr) return {};
    T* component = object->GetComponent<T>();
    if (component == nullptr) Fail("element \"" + std::string(path) + "\" lacks the component it needs");
    return Ref<T>(component);
  }

  template <class T>
  T* Add(std::string_view path) {
    GameObject* object = Object(path);
    return object != nullptr ? &object->AddComponent<T>() : nullptr;
  }

  // Elements are numbered from zero: the prefix "TopBar/Keys/Key" with a count of 3 fetches Key0,
  // Key1 and Key2. The list has `count` entries even when some are missing; those are empty Refs.
  template <class T>
  std::vector<Ref<T>> List(std::string_view prefix, int count) {
    std::vector<Ref<T>> list;
    for (int i = 0; i < count; ++i) list.push_back(Get<T>(std::string(prefix) + std::to_string(i)));
    return list;
  }

  const std::string& error() const { return error_; }

 private:
  void Fail(const std::string& what) {
    // Later failures are dropped, so a layout with several gaps reveals them one build at a time.
    if (error_.empty()) error_ = file_ + ": " + what;
  }

  GameObject& root_;
  std::string file_;
  std::string error_;
};

// Button actions by the names the layouts use.
class Actions {
 public:
  // Method is a separate template parameter because a pointer to an inherited method, such as
  // &ChestRoom::Hide, has the base class's type. A null target registers nothing; its missing
  // element has already been recorded by Wiring.
  template <class T, class Method>
  void Add(std::string name, T* target, Method method) {
    if (target == nullptr) return;
    // The Ref is resolved at each press, and a null result makes the press do nothing.
    actions_[std::move(name)] = [ref = Ref<T>(target), method] {
      if (T* live = ref.get()) (live->*method)();
    };
  }

  std::function<void()> Find(std::string_view name) const {
    auto found = actions_.find(name);
    return found != actions_.end() ? found->second : std::function<void()>();
  }

 private:
  // The transparent comparator lets Find look up a string_view without building a std::string.
  std::map<std::string, std::function<void()>, std::less<>> actions_;
};

// These counts must match the numbered elements in the layout: too high fails the build, too low
// leaves the extra elements unwired.
constexpr int kKeyIcons = 3;
constexpr int kQuestIcons = 5;
constexpr int kGiftEffects = 2;

}  // namespace

// Works in stages: load the layout, build it inactive, wire fields and buttons, then either
// destroy the tree or restore its active flag. Lookups do not stop at a failure; the wiring and
// binding results are examined together near the end.
kit::Result<HUD*> BuildHud(const HudBuildOptions& options) {
  UiNode layout;
  const Status loaded = LoadUiLayout(options.layoutFile, layout);
  if (!loaded.ok()) return kit::Result<HUD*>::Failure(loaded.message());
  // Tested before anything is built, because the code below uses the root's Canvas without a null
  // check.
  if (!layout.canvas) {
    return kit::Result<HUD*>::Failure(options.layoutFile.string() + ": the root element needs a \"canvas\"");
  }

  // Set ahead of the build so that the answers are in place before any screen wakes; Home asks
  // GameLink for its captions as soon as it is enabled.
  GameLink::Set(options.game);

  // Presses reach the UI through one event system, made before the level's drag area.
  if (FindObjectOfType<EventSystem>(true) == nullptr) {
    GameObject::Create("EventSystem", options.parent).AddComponent<EventSystem>();
  }

  // Everything is wired while the tree sleeps; the screens wake once their fields are set.
  const bool active = layout.active;
  // Waking early would do lasting harm: Home::OnEnable would mark its captions as done while the
  // text fields were still empty, and they would never be filled.
  layout.active = false;
  UiBuild build = BuildUiLayout(layout, options.parent, {.sprites = options.sprites, .font = nullptr});
  GameObject& root = *build.root;
  Wiring wire(root, options.layoutFile.string());

  Canvas* canvas = root.GetComponent<Canvas>();
  canvas->worldCamera = options.camera != nullptr ? options.camera : Camera::main();

  HUD& hud = root.AddComponent<HUD>();
  // Comes from the master scene, not from the layout, so null is accepted here and not reported as
  // an error.
  hud.touchInput = options.touchInput;

  TopCoins* coins = wire.Add<TopCoins>("TopBar/Coins");
  // Null means that Add has already recorded an error, so skipping the fields hides nothing: the
  // build fails anyway.
  if (coins != nullptr) {
    coins->coinsCount = wire.Get<Text>("TopBar/Coins/Count");
    coins->coinsIcon = wire.Get<Image>("TopBar/Coins/Icon");
    coins->flyingCoinTemplate = wire.Get<Image>("TopBar/Coins/FlyingCoin");
  }
  TopKeys* keys = wire.Add<TopKeys>("TopBar/Keys");
  if (keys != nullptr) keys->keys = wire.List<Image>("TopBar/Keys/Key", kKeyIcons);

  // Added before Home so that the pointer is ready for home->crossPromo.
  CrossPromo* crossPromo = wire.Add<CrossPromo>("Home/CrossPromo");
  if (crossPromo != nullptr) {
    crossPromo->gameTitle = wire.Get<Text>("Home/CrossPromo/Title");
    crossPromo->CTA = wire.Get<Text>("Home/CrossPromo/CTA");
    crossPromo->promoVideo = wire.Object("Home/CrossPromo/Video");
  }
  Home* home = wire.Add<Home>("Home");
  if (home != nullptr) {
    home->levelNumber = wire.Get<Text>("Home/LevelNumber");
    home->bonusLevelText = wire.Get<Text>("Home/CoinsLevelIndicator/Text");
    home->questLevelText = wire.Get<Text>("Home/QuestLevelIndicator/Text");
    home->levelsText = wire.Get<Text>("Home/LevelsButton/Text");
    // Home only switches the badges on and off, so the element itself is enough and no component
    // is demanded.
    home->coinsLevelIndicator = wire.Object("Home/CoinsLevelIndicator");
    home->questLevelIndicator = wire.Object("Home/QuestLevelIndicator");
    home->crossPromo = crossPromo;
    home->settingsButton = wire.Object("Home/SettingsButton");
  }

  LevelUI* levelUI = wire.Add<LevelUI>("LevelUI");
  if (levelUI != nullptr) {
    levelUI->skipLevel = wire.Object("LevelUI/SkipButton");
    levelUI->progressPanel = wire.Object("LevelUI/ProgressPanel");
    levelUI->progress = wire.Get<Text>("LevelUI/ProgressPanel/Progress");
    levelUI->questProgress = wire.Object("LevelUI/QuestProgress");
    levelUI->questItems = wire.List<Image>("LevelUI/QuestProgress/Item", kQuestIcons);
    levelUI->skipText = wire.Get<Text>("LevelUI/SkipButton/Text");
  }

  Settings* settings = wire.Add<Settings>("Settings");
  if (settings != nullptr) {
    settings->consentText = wire.Get<Text>("Settings/Panel/ConsentButton/Text");
    settings->bloomText = wire.Get<Text>("Settings/Panel/BloomButton/Text");
    settings->retroText = wire.Get<Text>("Settings/Panel/RetroButton/Text");
  }
  RateUs* rateUs = wire.Add<RateUs>("RateUs");
  if (rateUs != nullptr) {
    rateUs->NoThanks = wire.Get<Text>("RateUs/Content/NoThanks");
    rateUs->rateText = wire.Get<Text>("RateUs/Content/RateButton/Text");
    rateUs->titleText = wire.Get<Text>("RateUs/Content/Title");
    // The results of this call and the next are discarded. They serve as checks that fail the
    // build when the layout lacks the Image on RateUs or its Content element.
    wire.Get<Image>("RateUs");
    wire.Object("RateUs/Content");
  }
  // The empty path puts Haptic on the root, beside the HUD behaviour; no HUD field refers to it.
  wire.Add<Haptic>("");

  hud.levelCompleted = wire.Add<LevelCompleted>("LevelCompleted");
  hud.home = home;
  hud.chestRoom = wire.Add<ChestRoom>("ChestRoom");
  hud.customize = wire.Add<CustomizeScreen>("Customize");
  hud.coins = coins;
  hud.keys = keys;
  hud.newSkinPopup = wire.Add<NewSkinPopup>("NewSkinPopup");
  hud.settings = settings;
  hud.rateUs = rateUs;
  hud.dailySkins = wire.Add<DailySkins>("DailySkins");
  hud.levelsScreen = wire.Add<LevelsScreen>("Levels");
  hud.levelUI = levelUI;
  hud.loading = wire.Object("Loading");
  // The effects have to be in the layout already: Get does not add a ParticleEffect, so an element
  // without one fails the build.
  hud.coinsEffect = wire.Get<ParticleEffect>("Effects/CoinsEffect");
  hud.confetiRainEffect = wire.Get<ParticleEffect>("Effects/ConfetiRain");
  hud.confetiEffect = wire.Get<ParticleEffect>("Effects/Confeti");
  hud.giftOpenEffects = wire.List<ParticleEffect>("Effects/GiftOpen", kGiftEffects);
  // Must be filled before the root wakes, since HUD::Awake walks this list to shift its entries on
  // tall screens.
  hud.moveDownForIPhoneX = {wire.Get<RectTransform>("TopBar")};

  Actions actions;
  // The string is what the layouts refer to, and the compiler cannot check it against them.
  // Renaming a method leaves its string, and so the layouts, unaffected.
  actions.Add("Home.OnCustomize", home, &Home::OnCustomize);
  actions.Add("Home.OnLevels", home, &Home::OnLevels);
  actions.Add("Home.OnSettings", home, &Home::OnSettings);
  actions.Add("CrossPromo.OnPromoClick", crossPromo, &CrossPromo::OnPromoClick);
  actions.Add("LevelUI.OnSkipLevel", levelUI, &LevelUI::OnSkipLevel);
  actions.Add("Settings.OnBack", settings, &Settings::OnBack);
  actions.Add("Settings.OnConsent", settings, &Settings::OnConsent);
  actions.Add("Settings.OnToggleBloom", settings, &Settings::OnToggleBloom);
  actions.Add("Settings.OnToggleRetroCamera", settings, &Settings::OnToggleRetroCamera);
  actions.Add("RateUs.OnNoThanks", rateUs, &RateUs::OnNoThanks);
  actions.Add("RateUs.OnRate", rateUs, &RateUs::OnRate);
  actions.Add("LevelCompleted.OnNext", hud.levelCompleted.get(), &LevelCompleted::OnNext);
  actions.Add("ChestRoom.Hide", hud.chestRoom.get(), &ChestRoom::Hide);
  actions.Add("CustomizeScreen.OnClose", hud.customize.get(), &CustomizeScreen::OnClose);
  actions.Add("NewSkinPopup.OnOk", hud.newSkinPopup.get(), &NewSkinPopup::OnOk);
  actions.Add("DailySkins.Hide", hud.dailySkins.get(), &DailySkins::Hide);
  actions.Add("LevelsScreen.OnBack", hud.levelsScreen.get(), &LevelsScreen::OnBack);
  // Runs after the last Add so that the table is complete. Find returns copies of the stored
  // functions, each with its own Ref, so they do not depend on this local table.
  const Status bound = build.BindActions([&actions](std::string_view name) { return actions.Find(name); });

  std::string error = wire.error();
  // A wiring error takes precedence: a missing element also leaves its actions unregistered, so a
  // binding failure may be a mere consequence of it.
  if (error.empty() && !bound.ok()) error = options.layoutFile.string() + ": " + bound.message();
  if (!error.empty()) {
    // The half-wired tree is removed while still inactive, before its screens have woken.
    DestroyImmediate(&root);
    return kit::Result<HUD*>::Failure(error);
  }
  // Restores the flag the layout was authored with. If it is true the screens wake here, fully
  // wired; if false they sleep until something activates the root.
  root.SetActive(active);
  return kit::Result<HUD*>::Success(&hud);
}

}  // namespace fm
