// Home: the home screen shown while a level waits for the first touch: the level's number or
// its coins / quest badge, and the buttons to the customise screen, level select and settings.
#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace fm {

class CrossPromo;
class GameObject;
class Text;

/// The home screen.
class Home final : public Behaviour {
 public:
  /// Caption of the levels button in a test build.
  static constexpr const char* kUnlockedLevelsCaption = "! UNLOCKED !";

  Home() = default;
  Home(const Home& other) = default;

  /// "LEVEL n" for an ordinary level.
  Ref<Text> levelNumber;
  /// Caption of the coins badge.
  Ref<Text> bonusLevelText;
  /// Caption of the quest badge.
  Ref<Text> questLevelText;
  /// Caption of the levels button.
  Ref<Text> levelsText;
  /// Badge shown on a coins level.
  Ref<GameObject> coinsLevelIndicator;
  /// Badge shown on a quest level.
  Ref<GameObject> questLevelIndicator;
  /// The kit's cross-promotion panel.
  Ref<CrossPromo> crossPromo;
  /// The settings button (its click is bound by the layout).
  Ref<GameObject> settingsButton;

  /// Activates the screen and asks the cross-promotion panel to show itself.
  void Show();
  /// Deactivates the screen.
  void Hide();
  /// Customise button: opens the customise screen.
  void OnCustomize();
  /// Levels button: opens level select.
  void OnLevels();
  /// Settings button: opens the settings.
  void OnSettings();

  /// The level number the labels show (-1 before the first frame shown).
  std::int32_t shownLevel() const { return _shownLevel; }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void SetCaptions();

  std::int32_t _shownLevel = -1;
  int shownRole_ = 0;
  bool captioned_ = false;
};

}  // namespace fm
