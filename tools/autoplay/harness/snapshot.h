// Snapshots for the DEVELOPMENT HARNESS: a picture of one frame in level space (the maze
// unturned), with the liquid, the cells still to reach, the wanted items, the point the bot
// aims at and an arrow for gravity, written as a PNG file.
#pragma once

#include <filesystem>
#include <span>

#include "level/autoplay/autoplay_strategy.h"
#include "level/autoplay/level_map.h"

namespace fm::autoplay::harness {

/// Writes the picture of a frame; returns false when the file cannot be written.
bool WriteSnapshot(const std::filesystem::path& file, const LevelMap& map, const AutoplayStrategy& strategy,
                   const Observation& seen);

}  // namespace fm::autoplay::harness
