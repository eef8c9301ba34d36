// Registration of the level pieces (level object, collectibles) with the component registry,
// with the fields that level scene files set.
#pragma once

namespace fm {

/// Registers "LevelObject", "Star", "HiddenCoin", "Key", "HiddenSprite" and "Crystal" with their
/// authored fields. Safe to call more than once.
void RegisterLevelPieceComponents();

}  // namespace fm
