// AnimationClip: a short keyframe animation of a UI subtree, the data of an animator state.
// Each track drives one property of one object, named by a path of child names below the
// animator's object ("" for the object itself); values are interpolated linearly between keys
// and hold their first and last key outside them. Active tracks switch at each key (value above
// 0.5 is active). Events fire when playback reaches their time.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace fm {

/// What a track drives.
enum class AnimatedProperty {
  Scale,             ///< Local scale (x, y, z).
  LocalPosition,     ///< Local position (x, y, z).
  AnchoredPosition,  ///< RectTransform anchored position (x, y).
  LocalRotationZ,    ///< Local angle about z in degrees (x).
  Alpha,             ///< CanvasGroup alpha if the object has one, else the Graphic colour alpha (x).
  Active,            ///< The object's active flag (x > 0.5).
};

/// One key of a track: a time in seconds and a value (unused components ignored).
struct AnimationKey {
  float time = 0.0f;    ///< Seconds from the start of the clip.
  Vector3 value{0.0f};  ///< The value at that time.
};

/// The keys of one property of one object.
struct AnimationTrack {
  std::string path;  ///< Child path below the animator's object; "" for the object itself.
  AnimatedProperty property = AnimatedProperty::Scale;  ///< The property driven.
  std::vector<AnimationKey> keys;  ///< Keys in ascending time.

  /// The track's value at `time`.
  Vector3 Sample(float time) const;
};

/// A named moment of a clip.
struct AnimationEventKey {
  float time = 0.0f;  ///< Seconds from the start of the clip.
  std::string name;   ///< Passed to the animator's listeners.
};

/// A keyframe animation.
struct AnimationClip {
  float length = 0.0f;                    ///< Seconds; at least the time of the last key.
  bool loop = false;                      ///< Starts again at the end.
  std::vector<AnimationTrack> tracks;     ///< Properties driven.
  std::vector<AnimationEventKey> events;  ///< Named moments, in any order.
};

}  // namespace fm
