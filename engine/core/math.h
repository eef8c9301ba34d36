// Vector, quaternion and matrix types for game code, with the helpers the game's
// dialect expects (Euler angles in degrees, rounding with halves to even).
//
// Frame: x right, y up, z toward the viewer; the camera looks down -z. A positive
// angle about z turns counter-clockwise as the camera sees it. Euler angles are
// applied z first, then x, then y (so a pure z angle is a plain 2D rotation).
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace fm {

/// 2D vector of floats.
using Vector2 = glm::vec2;
/// 3D vector of floats.
using Vector3 = glm::vec3;
/// 4D vector of floats.
using Vector4 = glm::vec4;
/// Rotation quaternion (w, x, y, z).
using Quaternion = glm::quat;
/// Column-major 4x4 matrix.
using Matrix4x4 = glm::mat4;

/// Degrees to radians, the factor the game uses everywhere.
inline constexpr float kDeg2Rad = 0.017453292f;
/// Radians to degrees.
inline constexpr float kRad2Deg = 57.29578f;

/// The identity rotation.
inline Quaternion QuaternionIdentity() { return Quaternion(1.0f, 0.0f, 0.0f, 0.0f); }
/// Rotation by `degrees` about `axis` (normalised here; positive is counter-clockwise looking down the axis).
Quaternion AngleAxis(float degrees, Vector3 axis);
/// Rotation from Euler angles in degrees, applied about z, then x, then y.
Quaternion Euler(float x, float y, float z);
/// Rotation from Euler angles in degrees, applied about z, then x, then y.
inline Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
/// Euler angles in degrees of `q`, each in [0, 360), inverse of Euler().
Vector3 EulerAngles(Quaternion q);
/// EulerAngles(q).z alone, for callers that need no more (the other two cost an asin and an atan2).
float EulerAngleZ(Quaternion q);
/// Spherical interpolation from `a` to `b`, `t` clamped to [0, 1], along the shorter arc.
Quaternion Slerp(Quaternion a, Quaternion b, float t);
/// Angle in degrees between two rotations.
float Angle(Quaternion a, Quaternion b);

/// Nearest integer with halves to even (2.5 -> 2, 3.5 -> 4), as the game rounds everywhere.
int RoundToInt(float value);
/// Largest integer not above `value`.
int FloorToInt(float value);
/// Smallest integer not below `value`.
int CeilToInt(float value);
/// `value` limited to [lo, hi].
float Clamp(float value, float lo, float hi);
/// `value` limited to [0, 1].
float Clamp01(float value);
/// from + (to - from) * t with t clamped to [0, 1].
float Lerp(float from, float to, float t);
/// Component-wise Lerp with t clamped to [0, 1].
Vector2 Lerp(Vector2 from, Vector2 to, float t);
/// Component-wise Lerp with t clamped to [0, 1].
Vector3 Lerp(Vector3 from, Vector3 to, float t);
/// Component-wise Lerp with t clamped to [0, 1].
Vector4 Lerp(Vector4 from, Vector4 to, float t);
/// Where `value` lies between `from` and `to`, clamped to [0, 1]; 0 when from == to.
float InverseLerp(float from, float to, float value);
/// `value` wrapped into [0, length).
float Repeat(float value, float length);
/// Shortest signed difference in degrees from angle `current` to `target`, in (-180, 180].
float DeltaAngle(float current, float target);
/// True when the two values differ by no more than a relative float epsilon.
bool Approximately(float a, float b);

}  // namespace fm
