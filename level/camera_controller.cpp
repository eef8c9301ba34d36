/*
 * Frames the level by one camera type, copied from the level at load. That type decides what
 * LateUpdate does each frame, which is to restore the default position, size the view or ease
 * toward the liquid, and it also picks the pivot and end scale returned on request. Start has to
 * run before a level is loaded, because loading moves the camera to the position recorded there.
 */
#include "level/camera_controller.h"

#include <algorithm>
#include <cassert>

#include "engine/core/game_object.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/screen.h"
#include "fluid/fluid.h"
#include "level/game.h"

namespace fm {

// The floor wins while height / width is below 1.775: 1536 x 2048 gives 213.3, so 284 is returned,
// while 1080 x 2340 gives 346.7.
float CameraController::BaseSize(int width, int height) {
  assert(width > 0 && height > 0);
  return std::max(kMinViewSize, kHalfViewWidth * static_cast<float>(height) / static_cast<float>(width));
}

void CameraController::Start() {
  _camera = GetComponent<Camera>();
  _defaultPos = transform().position();
}

void CameraController::OnNewLevelLoaded(LevelObject* lvl) {
  transform().SetPosition(_defaultPos);
  if (lvl != nullptr) cameraType = lvl->cameraType;
}

void CameraController::LateUpdate() {
  const Game* game = Game::Instance();
  switch (cameraType) {
    case LevelObject::CameraType::Fixed:
      transform().SetPosition(_defaultPos);
      if (_camera) _camera->SetOrthographicSize(BaseSize(Screen::width(), Screen::height()));
      return;
    case LevelObject::CameraType::ScaleToFit: {
      const LevelObject* level = game != nullptr ? game->LoadedLevel.get() : nullptr;
      if (_camera && level != nullptr) {
        _camera->SetOrthographicSize(BaseSize(Screen::width(), Screen::height()) * level->transform().localScale().x);
      }
      return;
    }
    case LevelObject::CameraType::MoveToFitFluid: {
      const Fluid* fluid = game != nullptr ? game->fluid.get() : nullptr;
      if (fluid == nullptr || fluid->particlesCount < 1) return;
      Vector2 target = fluid->GetAveragePosition();
      // A non-null fluid was reached through game, so game needs no second null check here.
      if (game->CurrentState == Game::GameState::LevelCompleted) {
        // The completion spin settles about the level itself.
        const LevelObject* level = game->LoadedLevel;
        if (level == nullptr) return;
        target = Vector2(level->transform().position());
      }
      Vector3 position = transform().position();
      // The step is a share of the remaining distance per frame, not per second: toward x = 100
      // from 0 the camera reaches 10, then 19. z is left alone.
      position.x += (target.x - position.x) * kFollowSmoothing;
      position.y += (target.y - position.y) * kFollowSmoothing;
      transform().SetPosition(position);
      return;
    }
  }
  assert(false && "undefined camera type");
}

Vector3 CameraController::GetRotateAroundPoint(const Fluid* fluid, const LevelObject* lvl) {
  switch (cameraType) {
    case LevelObject::CameraType::Fixed:
    case LevelObject::CameraType::ScaleToFit:
      return lvl != nullptr ? lvl->transform().position() : Vector3(0.0f);
    case LevelObject::CameraType::MoveToFitFluid:
      if (fluid != nullptr && fluid->particlesCount > 0) {
        // Remembered so that the pivot stays put, rather than jumping, once the last particle is
        // gone.
        _lastFluidAvPosition = Vector3(fluid->GetAveragePosition(), 0.0f);
      }
      return _lastFluidAvPosition;
  }
  assert(false && "undefined camera type");
  return lvl != nullptr ? lvl->transform().position() : Vector3(0.0f);
}

Vector3 CameraController::GetCompleteLevelEndScale(const LevelObject* lvl) const {
  if (cameraType == LevelObject::CameraType::ScaleToFit && lvl != nullptr) return lvl->transform().localScale();
  return Vector3(1.0f);
}

}  // namespace fm
