#include "meta/hud_game_link.h"

#include <utility>

#include "level/game.h"

namespace fm {

namespace {

HudGameLink& Link() {
  static HudGameLink link;
  return link;
}

}  // namespace

void GameLink::Set(HudGameLink link) { Link() = std::move(link); }

const LevelManager::LevelInfo& GameLink::CurrentLevelInfo() {
  if (Link().currentLevelInfo) return Link().currentLevelInfo();
  if (const Game* game = Game::Instance()) return game->CurrentLevelInfo;
  static const LevelManager::LevelInfo kNone;
  return kNone;
}

std::int32_t GameLink::ProgressPercent() {
  if (Link().progressPercent) return Link().progressPercent();
  const Game* game = Game::Instance();
  return game != nullptr ? game->ProgressPercent() : 0;
}

void GameLink::LoadNextLevel() {
  if (Link().loadNextLevel) {
    Link().loadNextLevel();
  } else if (Game* game = Game::Instance()) {
    game->LoadNextLevel();
  }
}

}  // namespace fm
