// LiquidBody: where the liquid is, as the bot's planning needs it. The particles are taken into
// level space and grouped into connected blobs (particles closer than a link distance belong
// together); the largest blob is the body the bot steers, the rest are drops left behind.
#pragma once

#include <span>
#include <vector>

#include "engine/core/math.h"
#include "level/autoplay/level_pose.h"

namespace fm::autoplay {

/// The liquid in level space, split into blobs.
class LiquidBody {
 public:
  /// Particles closer than this (world units, about the liquid's interaction radius) are linked.
  static constexpr float kLinkDistance = 10.0f;

  /// Takes the particles' world positions into level space and finds the blobs.
  void Update(std::span<const Vector2> worldParticles, const LevelPose& pose);

  /// Every particle in level space, in the order given.
  std::span<const Vector2> positions() const { return positions_; }
  /// Number of particles in the largest blob (0 without particles).
  int mainCount() const { return mainCount_; }
  /// Centroid of the largest blob, level space.
  Vector2 mainCentroid() const { return mainCentroid_; }
  /// Whether particle i belongs to the largest blob.
  bool InMain(std::size_t i) const { return blob_[i] == mainBlob_; }

 private:
  int Find(int i);

  std::vector<Vector2> positions_;
  std::vector<int> parent_;
  std::vector<int> blob_;
  std::vector<int> size_;
  int mainBlob_ = -1;
  int mainCount_ = 0;
  Vector2 mainCentroid_{0.0f};
};

}  // namespace fm::autoplay
