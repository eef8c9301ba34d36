#include "engine/core/math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fm {

namespace {

// Wraps an angle in degrees into [0, 360), folding values that round up to 360 back to 0.
float WrapDegrees(float degrees) {
  // fmod returns a value below 360 in magnitude unchanged; angles from atan2 always are.
  float wrapped = std::fabs(degrees) < 360.0f ? degrees : std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  if (wrapped >= 360.0f) wrapped = 0.0f;
  return wrapped;
}

}  // namespace

Quaternion AngleAxis(float degrees, Vector3 axis) {
  const float length = glm::length(axis);
  if (length <= 0.0f) return QuaternionIdentity();
  return glm::angleAxis(degrees * kDeg2Rad, axis / length);
}

Quaternion Euler(float x, float y, float z) {
  return AngleAxis(y, {0, 1, 0}) * AngleAxis(x, {1, 0, 0}) * AngleAxis(z, {0, 0, 1});
}

namespace {

// Threshold on |sin x| past which EulerAngles treats the rotation as gimbal-locked.
constexpr float kGimbalLock = 0.9999999f;

// With R = Ry * Rx * Rz: R[1][2] = -sin x, R[0][2] = sin y cos x, R[2][2] = cos y cos x,
// R[1][0] = cos x sin z, R[1][1] = cos x cos z (row, column).
glm::mat3 EulerMatrix(Quaternion q) { return glm::mat3_cast(glm::normalize(q)); }
float At(const glm::mat3& m, int row, int column) { return m[column][row]; }  // glm is column-major
float SinX(const glm::mat3& m) { return std::clamp(-At(m, 1, 2), -1.0f, 1.0f); }

}  // namespace

Vector3 EulerAngles(Quaternion q) {
  const glm::mat3 m = EulerMatrix(q);
  const float sinX = SinX(m);
  float x = std::asin(sinX);
  float y = 0.0f;
  float z = 0.0f;
  if (std::fabs(sinX) < kGimbalLock) {
    y = std::atan2(At(m, 0, 2), At(m, 2, 2));
    z = std::atan2(At(m, 1, 0), At(m, 1, 1));
  } else {
    // Gimbal lock: z and y turn about the same axis; put it all into y.
    y = std::atan2(-At(m, 2, 0), At(m, 0, 0));
  }
  return {WrapDegrees(x * kRad2Deg), WrapDegrees(y * kRad2Deg), WrapDegrees(z * kRad2Deg)};
}

float EulerAngleZ(Quaternion q) {
  const glm::mat3 m = EulerMatrix(q);
  if (!(std::fabs(SinX(m)) < kGimbalLock)) return WrapDegrees(0.0f);
  return WrapDegrees(std::atan2(At(m, 1, 0), At(m, 1, 1)) * kRad2Deg);
}

Quaternion Slerp(Quaternion a, Quaternion b, float t) {
  t = Clamp01(t);
  if (glm::dot(a, b) < 0.0f) b = -b;
  return glm::normalize(glm::slerp(a, b, t));
}

float Angle(Quaternion a, Quaternion b) {
  const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return 2.0f * std::acos(d) * kRad2Deg;
}

int RoundToInt(float value) {
  const float floor = std::floor(value);
  const float fraction = value - floor;
  float result = floor;
  if (fraction > 0.5f) {
    result = floor + 1.0f;
  } else if (fraction == 0.5f) {
    result = std::fmod(floor, 2.0f) == 0.0f ? floor : floor + 1.0f;
  }
  return static_cast<int>(result);
}

int FloorToInt(float value) { return static_cast<int>(std::floor(value)); }

int CeilToInt(float value) { return static_cast<int>(std::ceil(value)); }

float Clamp(float value, float lo, float hi) { return std::min(std::max(value, lo), hi); }

float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Lerp(float from, float to, float t) { return from + (to - from) * Clamp01(t); }

Vector2 Lerp(Vector2 from, Vector2 to, float t) { return from + (to - from) * Clamp01(t); }

Vector3 Lerp(Vector3 from, Vector3 to, float t) { return from + (to - from) * Clamp01(t); }

Vector4 Lerp(Vector4 from, Vector4 to, float t) { return from + (to - from) * Clamp01(t); }

float InverseLerp(float from, float to, float value) {
  if (from == to) return 0.0f;
  return Clamp01((value - from) / (to - from));
}

float Repeat(float value, float length) {
  return Clamp(value - std::floor(value / length) * length, 0.0f, length);
}

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

bool Approximately(float a, float b) {
  const float scale = std::max({1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                std::numeric_limits<float>::epsilon() * 8.0f});
  return std::fabs(b - a) < scale;
}

}  // namespace fm
