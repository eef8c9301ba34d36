/*
 * Turns an observation of the level into one turn of it, so that the liquid runs down towards
 * something not yet reached. A call of Decide first strikes the liquid's positions off a grid and
 * notes gains, then lists the targets, chooses one by distance along the map's graph and aims at a
 * point ahead on the route. The answer is a limited turn that brings that direction to point down.
 * The chosen target, the set-aside tables and the shake persist between calls, and their times are
 * counted in calls of Decide, which is meant to run once a frame.
 */
#include "tools/autoplay/autoplay_strategy.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace fm::autoplay {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

}  // namespace

// A cell's mean point and its place on the graph are worked out once here. GatherTargets reads
// them with at(), which throws for a cell that was not undone at this moment.
AutoplayStrategy::AutoplayStrategy(const LevelMap& map, StrategySettings settings)
    : map_(map), settings_(settings), grid_(map.paths, map.rest.scale) {
  for (const auto& [key, points] : grid_.UndoneCells()) {
    Vector2 sum{0.0f};
    for (const Vector2 p : points) sum += p;
    const Vector2 mean = sum / static_cast<float>(points.size());
    cellPoints_[key] = mean;
    cellPlaces_[key] = map_.graph.Locate(mean);
  }
}

// The result lies in (-180, 180]. fmod keeps the sign and leaves less than a full turn, so one
// correction is enough: 270 gives -90, and -180 gives 180.
float AutoplayStrategy::WrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped > 180.0f) wrapped -= 360.0f;
  if (wrapped <= -180.0f) wrapped += 360.0f;
  return wrapped;
}

// A direction of (0, -1) has the angle -90 and gives 0, no rotation; (1, 0) gives -90.
float AutoplayStrategy::AngleToPointDown(Vector2 levelDirection) {
  // The level at angle θ turns d to Rotated(d, θ); straight down is −90 degrees.
  return WrapDegrees(-90.0f - std::atan2(levelDirection.y, levelDirection.x) * kRad2Deg);
}

// Must run after the grid is struck, so that cells reached in this frame count as a gain. A
// changed number of items counts too, whether it rose or fell.
void AutoplayStrategy::NoteGain(const Observation& observation) {
  const int undone = grid_.UndoneCheckpointsCount();
  if (undone != undoneSeen_ || observation.items.size() != itemsSeen_) lastGainFrame_ = frame_;
  if (observation.items.size() != itemsSeen_) {
    // Item indices shift when one is collected: forget what they named.
    setAsideItems_.clear();
    if (haveCurrent_ && current_.item) haveCurrent_ = false;
  }
  undoneSeen_ = undone;
  itemsSeen_ = observation.items.size();
}

// The stored frame is the first one in which the target is free again, so expired entries may stay
// in the table.
bool AutoplayStrategy::SetAside(const Target& target) const {
  const auto& table = target.item ? setAsideItems_ : setAsideCells_;
  const auto found = table.find(target.id);
  return found != table.end() && frame_ < found->second;
}

void AutoplayStrategy::GatherTargets(const Observation& observation) {
  targets_.clear();
  for (std::size_t i = 0; i < observation.items.size(); ++i) {
    Target& t = targets_.emplace_back();
    t.item = true;
    t.id = static_cast<std::int32_t>(i);
    t.point = observation.level.ToLevel(observation.items[i].world);
    t.position = map_.graph.Locate(t.point);
  }
  if (observation.itemsOnly) return;
  for (const auto& entry : grid_.UndoneCells()) {
    Target& t = targets_.emplace_back();
    t.id = entry.first;
    t.point = cellPoints_.at(entry.first);
    t.position = cellPlaces_.at(entry.first);
  }
}

// Distances are in level units, hence the division of the margin by scale. With a margin of 20 and
// a scale of 2, a current target at 105 is kept against a best of 96, since 105 <= 106; this stops
// the aim from flitting between near equals.
bool AutoplayStrategy::ChooseTarget(const GraphPosition& from, float scale) {
  map_.graph.NodeDistances(from, nodeDistances_);
  const Target* best = nullptr;
  float bestDistance = kInfinity;
  float currentDistance = kInfinity;
  bool currentPending = false;
  // The strict comparison with infinity means that a target without a finite distance is not
  // chosen, and the second pass also runs when the first found only such targets.
  for (int pass = 0; pass < 2 && best == nullptr; ++pass) {
    // First pass: targets not set aside. Second: any, when all are.
    for (const Target& t : targets_) {
      if (pass == 0 && SetAside(t)) continue;
      const float distance = map_.graph.Distance(from, nodeDistances_, t.position);
      if (haveCurrent_ && t == current_) {
        currentPending = true;
        currentDistance = distance;
      }
      if (distance < bestDistance) {
        bestDistance = distance;
        best = &t;
      }
    }
  }
  if (best == nullptr) {
    haveCurrent_ = false;
    return false;
  }
  const bool keep = currentPending && currentDistance <= bestDistance + settings_.keepTargetMargin / scale;
  if (!keep) {
    current_ = *best;
    haveCurrent_ = true;
    // Leaves a new target at least half the stall period. With stallFrames at 600 and the last
    // gain 500 frames ago, the gain is moved to 300 frames ago; a more recent gain is left as it
    // is.
    lastGainFrame_ = std::max(lastGainFrame_, frame_ - settings_.stallFrames / 2);
  } else {
    for (const Target& t : targets_)
      if (t == current_) current_ = t;
  }
  return true;
}

// Walks the route, using up the look-ahead segment by segment. With 10 units to go and segments of
// 4 and 8, it returns the point 6/8 along the second.
Vector2 AutoplayStrategy::AimPoint(const GraphPosition& from, float scale) {
  map_.graph.Route(from, current_.position, route_);
  route_.push_back(current_.point);
  // The point lookAhead along the route (or its end).
  float left = settings_.lookAhead / scale;
  for (std::size_t i = 1; i < route_.size(); ++i) {
    const float length = glm::distance(route_[i - 1], route_[i]);
    if (length >= left && length > 0.0f) return route_[i - 1] + (route_[i] - route_[i - 1]) * (left / length);
    left -= length;
  }
  return route_.back();
}

Action AutoplayStrategy::Decide(const Observation& observation) {
  ++frame_;
  const float scale = observation.level.scale;
  liquid_.Update(observation.particles, observation.level);
  for (const Vector2 p : liquid_.positions()) grid_.StrikeOut(p);
  NoteGain(observation);
  if (liquid_.mainCount() == 0) return {};

  // Resetting lastGainFrame_ below gives the next target a full period instead of stalling again
  // at once.
  if (haveCurrent_ && frame_ - lastGainFrame_ > settings_.stallFrames) {
    // Nothing gained for too long: set the target aside, shake, and try another.
    (current_.item ? setAsideItems_ : setAsideCells_)[current_.id] = frame_ + settings_.setAsideFrames;
    haveCurrent_ = false;
    ++stalls_;
    shakeUntil_ = frame_ + settings_.shakeFrames;
    lastGainFrame_ = frame_;
  }

  GatherTargets(observation);
  const Vector2 centre = liquid_.mainCentroid();
  const GraphPosition from = map_.graph.Locate(centre);
  if (!ChooseTarget(from, scale)) return {};
  targetPoint_ = AimPoint(from, scale);

  const Vector2 down = targetPoint_ - centre;
  // When the aim coincides with the centroid there is no direction, so the previous angle stays.
  if (glm::dot(down, down) > 0.0f) targetAngle_ = AngleToPointDown(down);
  float goal = targetAngle_;
  if (frame_ < shakeUntil_) {
    // Swing about the aim, one full swing a second, to shake the liquid loose.
    const float phase = static_cast<float>(shakeUntil_ - frame_) / 60.0f * 6.2831855f;
    goal += settings_.shakeAmplitude * std::sin(phase);
  }
  // Wrapping picks the shorter way round: from 170 to -170 the error is 20, not -340.
  const float error = WrapDegrees(goal - observation.level.rotation);
  const float turn = std::clamp(error * settings_.turnGain, -settings_.maxTurnPerFrame, settings_.maxTurnPerFrame);
  return {turn};
}

}  // namespace fm::autoplay
