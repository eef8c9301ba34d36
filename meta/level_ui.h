// LevelUI: the HUD of a level in play: the reach progress in percent (or the quest items of a
// quest level) and the skip button, which appears 25 s after play starts and offers a rewarded
// video to skip the level.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/gfx/color.h"

namespace fm {

class GameObject;
class Image;
class Text;

/// The in-level HUD.
class LevelUI final : public Behaviour {
 public:
  /// Seconds of play before the skip button shows.
  static constexpr float kSkipDelay = 25.0f;
  /// Advert placement of the skip button's rewarded video.
  static constexpr const char* kSkipPlacement = "ad_rewarded_skip";
  /// "Never" for the skip time.
  static constexpr float kNever = std::numeric_limits<float>::max();

  LevelUI() = default;
  LevelUI(const LevelUI& other) = default;

  /// The skip button's object.
  Ref<GameObject> skipLevel;
  /// Panel of the progress text (ordinary levels).
  Ref<GameObject> progressPanel;
  /// The progress text, "{0}%".
  Ref<Text> progress;
  /// Panel of the quest items (quest levels).
  Ref<GameObject> questProgress;
  /// One image per quest crystal; collected crystals colour theirs.
  std::vector<Ref<Image>> questItems;
  /// Colour of a quest item not yet collected.
  Color questItmesNoColor{1.0f, 1.0f, 1.0f, 0.25f};
  /// Caption of the skip button.
  Ref<Text> skipText;

  /// Activates the HUD for a level that starts playing.
  void Show();
  /// Deactivates the HUD.
  void Hide();
  /// Skip button: a rewarded video, then the next level if it was watched.
  void OnSkipLevel();
  /// The completion animation begins: no skip button from now on.
  void OnBeginCompleteLevelAnimation();

  /// Time (seconds since the start of the run) at which the skip button shows.
  float timeToShowSkip() const { return _timeToShowSkip; }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void ShowProgress(std::int32_t percent);

  float _timeToShowSkip = kNever;
  std::int32_t shownPercent_ = -1;
  bool captioned_ = false;
};

}  // namespace fm
