/*
 * Groups particles by union-find over every pair, so the cost grows with the square of their
 * number. Update rebuilds all state on each call: it converts positions, links close pairs through
 * Find, then sizes the blobs and averages the largest. The header's accessors answer from the last
 * Update.
 */
#include "level/autoplay/liquid_body.h"

#include <glm/geometric.hpp>

namespace fm::autoplay {

// Each step also points the entry at its grandparent: the chain 3 to 2 to 1 to 0 becomes 3 to 1 to
// 0, which shortens later lookups.
int LiquidBody::Find(int i) {
  while (parent_[static_cast<std::size_t>(i)] != i) {
    int& up = parent_[static_cast<std::size_t>(i)];
    up = parent_[static_cast<std::size_t>(up)];
    i = up;
  }
  return i;
}

void LiquidBody::Update(std::span<const Vector2> worldParticles, const LevelPose& pose) {
  const std::size_t count = worldParticles.size();
  positions_.resize(count);
  parent_.resize(count);
  blob_.resize(count);
  size_.assign(count, 0);
  for (std::size_t i = 0; i < count; ++i) {
    positions_[i] = pose.ToLevel(worldParticles[i]);
    parent_[i] = static_cast<int>(i);
  }
  // Links are judged in world units: the liquid keeps its size whatever the level's scale.
  const float link = kLinkDistance / pose.scale;
  // At scale 2 the link is 5 level units, so squared distances are compared with 25.
  const float linkSquared = link * link;
  for (std::size_t i = 0; i < count; ++i) {
    for (std::size_t j = i + 1; j < count; ++j) {
      const Vector2 d = positions_[i] - positions_[j];
      if (glm::dot(d, d) >= linkSquared) continue;
      const int a = Find(static_cast<int>(i));
      const int b = Find(static_cast<int>(j));
      // The lower root stays the root, so a blob's id is its lowest particle index.
      if (a != b) parent_[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
    }
  }
  mainBlob_ = -1;
  mainCount_ = 0;
  for (std::size_t i = 0; i < count; ++i) {
    blob_[i] = Find(static_cast<int>(i));
    const int size = ++size_[static_cast<std::size_t>(blob_[i])];
    // The first blob (by its lowest particle index) to reach the largest size wins ties.
    if (size > mainCount_ || (size == mainCount_ && blob_[i] < mainBlob_)) {
      mainCount_ = size;
      mainBlob_ = blob_[i];
    }
  }
  Vector2 sum{0.0f};
  for (std::size_t i = 0; i < count; ++i)
    if (blob_[i] == mainBlob_) sum += positions_[i];
  mainCentroid_ = mainCount_ > 0 ? sum / static_cast<float>(mainCount_) : Vector2(0.0f);
}

}  // namespace fm::autoplay
