/*
 * Routes each screen call to an installed replacement function if there is one, and otherwise to
 * Game. The choice is made per function and on each call, so a link that fills only some members
 * leaves the rest with the controller. One link is shared by the whole process and lasts until the
 * next Set.
 */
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
  // Static because a reference is returned, which must outlive the call.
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

bool GameLink::UnlockedBuild() { return Link().unlockedBuild ? Link().unlockedBuild() : Game::UnlockedBuild; }

std::string GameLink::GetLocalizedString(std::string_view key, std::initializer_list<kit::LocalizedValue> values) {
  if (Link().localizedString) return Link().localizedString(key, values);
  kit::LocalizedValue v[kit::kMaxLocalizedValues];
  std::size_t count = 0;
  // Values beyond the array's capacity are dropped; the call below passes five slots however many
  // were given.
  for (const kit::LocalizedValue& value : values) {
    if (count < kit::kMaxLocalizedValues) v[count++] = value;
  }
  return Game::GetLocalizedString(key, v[0], v[1], v[2], v[3], v[4]);
}

}  // namespace fm
