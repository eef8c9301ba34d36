// Builds a level from its plan: designs the maze, draws the outlines, places the start
// region, pieces and collectibles; tries again with a fresh seed when a design fails.
#pragma once

#include <optional>
#include <string>

#include "tools/levelgen/level.h"

namespace levelgen {

/// Outline of a rotor with `arms` rounded arms of the given half-length and half-thickness,
/// counter-clockwise, centred on the origin.
Path RotorOutline(int arms, double halfLength, double halfThickness);

/// One attempt at a level with the given seed; empty with a reason when the design fails.
std::optional<Level> TryBuildLevel(const LevelPlan& plan, uint64_t seed, std::string* why);

/// The level of a plan: the first attempt whose scene passes CheckLevelScene. Throws when
/// none does.
Level BuildLevel(const LevelPlan& plan);

}  // namespace levelgen
