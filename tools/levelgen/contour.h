// Outline extraction: iso-lines of a sampled field as closed polygons, and their
// simplification to a moderate number of vertices.
#pragma once

#include <vector>

#include "tools/levelgen/raster.h"
#include "tools/levelgen/vec2.h"

namespace levelgen {

/// The closed zero lines of a field sampled at the frame's cell centres, each oriented so
/// that the positive side (value > 0) lies on its left. The field must be positive on the
/// frame's border cells so that every line closes.
std::vector<Path> TraceContours(const RasterFrame& frame, const Field& field);

/// Douglas-Peucker simplification of a closed polygon: no dropped point lies farther than
/// tolerance from the result.
Path SimplifyClosed(const Path& polygon, double tolerance);

}  // namespace levelgen
