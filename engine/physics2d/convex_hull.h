// Convex hull of a point set, used to give rotated polygons tight world bounds cheaply.
#pragma once

#include "engine/physics2d/bounds2d.h"

#include <span>
#include <vector>

namespace fm {

/// Vertices of the convex hull of the points, counter-clockwise; collinear points are dropped.
std::vector<Vector2> ConvexHull(std::span<const Vector2> points);

}  // namespace fm
