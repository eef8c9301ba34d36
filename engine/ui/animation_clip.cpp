/*
 * Samples a track by scanning its ascending keys for the first one at or after the time and
 * working from the pair it ends.
 */
#include "engine/ui/animation_clip.h"

namespace fm {

Vector3 AnimationTrack::Sample(float time) const {
  // A track without keys yields zero, which a Scale track would apply as such.
  if (keys.empty()) return Vector3(0.0f);
  if (time <= keys.front().time) return keys.front().value;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const AnimationKey& b = keys[i];
    if (time > b.time) continue;
    const AnimationKey& a = keys[i - 1];
    if (property == AnimatedProperty::Active) return time < b.time ? a.value : b.value;
    const float span = b.time - a.time;
    const float t = span > 0.0f ? (time - a.time) / span : 1.0f;
    return a.value + (b.value - a.value) * t;
  }
  return keys.back().value;
}

}  // namespace fm
