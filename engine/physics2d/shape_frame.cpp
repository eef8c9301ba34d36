#include "engine/physics2d/shape_frame.h"

#include <cmath>

namespace fm {

namespace {

// Degrees to radians as the rest of the game converts them.
constexpr double kDegToRad = 0.017453292;

}  // namespace

ShapeFrame ShapeFrame::FromPose(const Pose2D& pose) {
    ShapeFrame frame;
    frame.position = pose.position;
    frame.scale = pose.scale;
    frame.uniformScale = std::abs(pose.scale.x) == std::abs(pose.scale.y) ? std::abs(pose.scale.x) : 0.0f;
    frame.unitScale = pose.scale == Vector2{1.0f, 1.0f};
    // Exact values for quarter turns keep axis-aligned geometry axis-aligned.
    // fmod returns an angle below a full turn unchanged, and collider poses always are one.
    const double rotation = static_cast<double>(pose.rotation);
    const double turns = std::fabs(rotation) < 360.0 ? rotation : std::fmod(rotation, 360.0);
    const double quarter = turns / 90.0;
    if (quarter == std::floor(quarter)) {
        static constexpr float kCos[4] = {1.0f, 0.0f, -1.0f, 0.0f};
        static constexpr float kSin[4] = {0.0f, 1.0f, 0.0f, -1.0f};
        const int index = (static_cast<int>(quarter) % 4 + 4) % 4;
        frame.cos = kCos[index];
        frame.sin = kSin[index];
    } else {
        const double radians = static_cast<double>(pose.rotation) * kDegToRad;
        frame.cos = static_cast<float>(std::cos(radians));
        frame.sin = static_cast<float>(std::sin(radians));
    }
    return frame;
}

Bounds2D ShapeFrame::BoxToWorld(const Bounds2D& box) const {
    const Vector2 center = ToWorld(box.center());
    const Vector2 e = box.extents();
    const Vector2 extents{std::abs(cos) * e.x + std::abs(sin) * e.y,
                          std::abs(sin) * e.x + std::abs(cos) * e.y};
    return Bounds2D::FromCenterExtents(center, extents);
}

}  // namespace fm
