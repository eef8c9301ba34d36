// The game's levels in play order, and the roles (quest, gift) the generator gives them.
#pragma once

#include <string>
#include <vector>

namespace levelgen {

/// The 151 level scene names in play order.
const std::vector<std::string>& LevelNames();

/// Whether the level at this play-order position (0-based) is a quest level: every tenth
/// level from the eighth on.
bool IsQuestPosition(int position);
/// Whether the level at this play-order position is a gift level: about every twelfth level,
/// never a quest level.
bool IsGiftPosition(int position);
/// The roles file for the remote configuration: {"quest_levels": "a,b", "gift_levels": "c,d"}.
std::string RolesJson();

}  // namespace levelgen
