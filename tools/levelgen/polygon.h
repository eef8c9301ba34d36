// Polygon queries for checking generated outlines: even-odd fill, containment and
// self-intersection.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/levelgen/raster.h"
#include "tools/levelgen/vec2.h"

namespace levelgen {

/// Cells whose centres lie inside the paths under the even-odd rule.
Mask FillEvenOdd(const RasterFrame& frame, const std::vector<Path>& paths);
/// Whether p lies inside the paths under the even-odd rule.
bool ContainsEvenOdd(const std::vector<Path>& paths, Vec2 p);
/// Where two edges of the closed paths touch or cross (adjacent edges of one path sharing
/// their common point excepted); empty when every path is simple and no two paths meet.
std::optional<std::string> FindCrossing(const std::vector<Path>& paths);

}  // namespace levelgen
