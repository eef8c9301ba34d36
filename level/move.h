// Move: a waypoint follower for level pieces. Each frame the object glides 1% of the way toward
// the current waypoint and turns 1% of the way toward its orientation; once within reach it
// takes the next one, and after the last it returns to the first and stays there. The speed is
// per frame, not per second.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace fm {

/// Glides an object through world-space waypoints.
class Move final : public Behaviour {
 public:
  /// Share of the remaining way covered each frame.
  static constexpr float kStepFactor = 0.01f;

  Move() = default;
  Move(const Move& other) = default;

  /// Waypoints, world positions.
  std::vector<Vector3> points;
  /// Euler angles in degrees, one per waypoint (at least as many as points).
  std::vector<Vector3> orients;
  /// Squared distance at which a waypoint counts as reached.
  float accuracy = 0.1f;
  /// The object's world position this frame.
  Vector3 currentPosiition{0.0f};
  /// The waypoint being approached.
  Vector3 targetPos{0.0f};
  /// The orientation being approached, Euler angles in degrees.
  Vector3 targetOr{0.0f};
  /// Index of the waypoint last taken as target.
  std::int32_t indexp = 0;
  /// Index of the orientation last taken as target.
  std::int32_t indexo = 0;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace fm
