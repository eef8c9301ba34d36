// Containment in a set of closed outlines filled even-odd (a collider's paths: the first the
// outline, the later ones holes, and islands in the holes), for the development harness.
#pragma once

#include <span>

#include "render/utils.h"
#include "level/autoplay/level_map.h"

namespace fm::autoplay::harness {

/// Whether `p` lies inside the even-odd fill of `paths`.
inline bool InsideOutlines(std::span<const Path> paths, Vector2 p) {
  bool inside = false;
  for (const Path& path : paths) inside = inside != Utils::PolygonContainsPoint2(path, p);
  return inside;
}

}  // namespace fm::autoplay::harness
