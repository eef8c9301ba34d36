// Game's bloom presets: which of the camera's three blooms run, the configurable bloom's blur
// radius, and the brightness of the level sprite while they are off.
#include "engine/gfx/material.h"
#include "level/bloom.h"
#include "level/game.h"

namespace fm {
namespace {

// Blur radii of the configurable bloom, from tight to wide.
constexpr float kDefaultBlur = 1.0f;
constexpr float kFlickLightBlur = 2.0f;
constexpr float kLevelCompleteBlur = 3.0f;
// Brightness of the level sprite during play (no bloom) and once the bloom is on.
constexpr float kPlayIntensity = 1.25f;
constexpr float kBloomIntensity = 1.0f;

void SwitchBloom(const Ref<Bloom>& bloom, bool enabled) {
  if (bloom) bloom->SetEnabled(enabled);
}

}  // namespace

void Game::SetMainBloomRadius(float radius) {
  if (mainBloom) mainBloom->blurSize = radius;
}

void Game::EnableDisableCameraEffect() {
  _useLightBloomInLevel = false;
  _useMainBloomInLevel = false;
  SwitchBloom(mainBloom, false);
  SwitchBloom(lightBloom, false);
  SwitchBloom(fastBloom, false);
}

void Game::SetBloomToDefault() { SetMainBloomRadius(kDefaultBlur); }

void Game::SetBloomOnLevelStart() {
  SwitchBloom(mainBloom, _useMainBloomInLevel);
  SwitchBloom(lightBloom, _useLightBloomInLevel);
  if (!_useMainBloomInLevel && !_useLightBloomInLevel) SetLevelSpriteFloat(kIntensityProperty, kPlayIntensity);
}

void Game::SetBloomOnLevelCompleted() {
  SwitchBloom(lightBloom, false);
  SwitchBloom(mainBloom, true);
  SetLevelSpriteFloat(kIntensityProperty, kBloomIntensity);
}

void Game::SetBloomFlickLight() { SetMainBloomRadius(kFlickLightBlur); }

void Game::SetBloomFlickDark() { SetBloomToDefault(); }

void Game::SetBloomLevelComplete() { SetMainBloomRadius(kLevelCompleteBlur); }

}  // namespace fm
