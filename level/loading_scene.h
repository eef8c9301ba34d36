// LoadingScene: the behaviour of the first scene. It blocks the start for a moment, asks the kit
// for its banner, and fills a progress bar while the kit initialises (first half) and while the
// master scene loads in its place (second half).
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "engine/core/async_operation.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace fm {

class Image;

/// The loading scene's bar and the hand-over to the master scene.
class LoadingScene final : public Behaviour {
 public:
  /// Name of the scene that replaces the loading scene.
  static constexpr std::string_view kMasterSceneName = "MasterScene";
  /// How long creation blocks the main thread unless set otherwise.
  static constexpr std::chrono::milliseconds kDefaultStartupBlock{1000};

  LoadingScene() = default;
  LoadingScene(const LoadingScene&) = delete;
  LoadingScene& operator=(const LoadingScene&) = delete;

  /// The load of the master scene; none until started.
  std::optional<AsyncOperation> loading;

  /// The progress bar, a filled image (may be absent: the fill is kept all the same).
  Ref<Image> LoadingBar;

  /// Fill of the progress bar, 0 to 1.
  float loadingBarFill() const { return _loadingBarFill; }
  /// Starts loading the master scene in place of the loading scene.
  void GotoGame();

  /// How long every LoadingScene blocks at creation (tests shorten it).
  static void SetStartupBlock(std::chrono::milliseconds block);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void SetFill(float fill);

  float _loadingBarFill = 0.0f;
};

}  // namespace fm
