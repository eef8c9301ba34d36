/*
 * Turns what the bot sees in a frame into one capped turn of the level. Decide first updates the
 * liquid and ticks off reached cells, then judges gains and stalls, and last picks a target along
 * the channel graph and steers so that the way to a point on the route hangs straight down.
 * Planning happens in level space, so world lengths from the settings are divided by the level's
 * scale. Time is counted in calls of Decide, which therefore has to run once per frame.
 */
#include "level/autoplay/autoplay_strategy.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace fm::autoplay {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// How far into the channel, in level units, the bot aims beside a checkpoint on a wall.
constexpr float kProbeDistance = 6.0f;
// Directions tried around a wall point to find the channel side.
constexpr int kProbeDirections = 16;

}  // namespace

// Checkpoints stay put in level space, so each cell's aim point and graph place are worked out
// once here. The mean and front() rely on every cell holding at least one checkpoint.
AutoplayStrategy::AutoplayStrategy(const LevelMap& map, StrategySettings settings)
    : map_(map), settings_(settings), maze_(map.paths), grid_(map.paths, map.rest.scale) {
  for (const auto& [key, points] : grid_.UndoneCells()) {
    // The checkpoint nearest the cell's middle stands for the cell.
    Vector2 sum{0.0f};
    for (const Vector2 p : points) sum += p;
    const Vector2 mean = sum / static_cast<float>(points.size());
    Vector2 nearest = points.front();
    for (const Vector2 p : points)
      if (glm::distance(p, mean) < glm::distance(nearest, mean)) nearest = p;
    TargetCell& cell = cells_[key];
    cell.pos = grid_.CellOf(nearest);
    cell.point = ProbeBeside(nearest);
    cell.place = map_.graph.Locate(cell.point, maze_);
  }
  undoneCells_ = static_cast<int>(cells_.size());
}

// A key missing from the grid's undone table means reached. Done cells are skipped, so each lowers
// undoneCells_ just once and never becomes a target again.
void AutoplayStrategy::UpdateCells(const Observation& observation) {
  if (observation.cells == nullptr)
    for (const Vector2 p : liquid_.positions()) grid_.StrikeOut(p);
  const auto& undone = grid_.UndoneCells();
  for (auto& [key, cell] : cells_) {
    if (cell.done) continue;
    cell.done = observation.cells != nullptr ? !observation.cells->IsUndone(cell.pos) : !undone.contains(key);
    undoneCells_ -= cell.done ? 1 : 0;
  }
}

// Tries 16 points 6 units out, 22.5 degrees apart. If the mean gives no direction or the point
// that way is blocked, the first free probe serves; with none free, the wall point itself comes
// back.
Vector2 AutoplayStrategy::ProbeBeside(Vector2 wallPoint) const {
  // The mean of the free points around the wall point leads away from the wall.
  Vector2 sum{0.0f};
  int free = 0;
  Vector2 first = wallPoint;
  for (int i = 0; i < kProbeDirections; ++i) {
    const Vector2 p = wallPoint + Rotated({kProbeDistance, 0.0f}, 360.0f * static_cast<float>(i) / kProbeDirections);
    if (!maze_.IsFree(p)) continue;
    if (free == 0) first = p;
    sum += p;
    ++free;
  }
  if (free == 0) return wallPoint;
  const Vector2 mean = sum / static_cast<float>(free);
  if (glm::distance(mean, wallPoint) > 0.0f) {
    const Vector2 away = wallPoint + glm::normalize(mean - wallPoint) * kProbeDistance;
    if (maze_.IsFree(away)) return away;
  }
  return first;
}

GraphPosition AutoplayStrategy::LocateLiquid() const {
  Vector2 centre = liquid_.mainCentroid();
  if (!maze_.IsFree(centre)) {
    float best = kInfinity;
    const auto positions = liquid_.positions();
    for (std::size_t i = 0; i < positions.size(); ++i) {
      const float d = glm::distance(positions[i], liquid_.mainCentroid());
      // Only the main blob counts: a stray droplet nearer the centre could sit in another channel.
      if (liquid_.InMain(i) && d < best) {
        best = d;
        centre = positions[i];
      }
    }
  }
  return map_.graph.Locate(centre, maze_);
}

// fmod leaves a value strictly between −360 and 360, so one correction is enough: 725 gives 5 and
// 190 gives −170. The uneven comparisons turn −180 into 180, so a half turn has a single form.
float AutoplayStrategy::WrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped > 180.0f) wrapped -= 360.0f;
  if (wrapped <= -180.0f) wrapped += 360.0f;
  return wrapped;
}

float AutoplayStrategy::AngleToPointDown(Vector2 levelDirection) {
  // The level at angle θ turns d to Rotated(d, θ); straight down is −90 degrees.
  return WrapDegrees(-90.0f - std::atan2(levelDirection.y, levelDirection.x) * kRad2Deg);
}

// A change in either count restarts the stall clock. undoneSeen_ starts at −1, which no count
// equals, so the first frame is taken as a gain.
void AutoplayStrategy::NoteGain(const Observation& observation) {
  const int undone = undoneCells_;
  if (undone != undoneSeen_ || observation.items.size() != itemsSeen_) lastGainFrame_ = frame_;
  if (observation.items.size() != itemsSeen_) {
    // Item indices shift when one is collected: forget what they named.
    setAsideItems_.clear();
    if (haveCurrent_ && current_.item) haveCurrent_ = false;
  }
  undoneSeen_ = undone;
  itemsSeen_ = observation.items.size();
}

// Entries are not erased but run out: a target set aside at frame 300 for 900 frames is free again
// from frame 1200.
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
    t.position = map_.graph.Locate(t.point, maze_);
  }
  if (observation.itemsOnly) return;
  for (const auto& [key, cell] : cells_) {
    if (cell.done) continue;
    Target& t = targets_.emplace_back();
    t.id = key;
    t.point = cell.point;
    t.position = cell.place;
  }
}

// One graph search from the liquid serves to measure all targets. Targets without a path are
// infinitely far and fail the strict comparison, so false means that nothing can be reached.
bool AutoplayStrategy::ChooseTarget(const GraphPosition& from, float scale) {
  map_.graph.NodeDistances(from, nodeDistances_);
  const Target* best = nullptr;
  float bestDistance = kInfinity;
  float currentDistance = kInfinity;
  bool currentPending = false;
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
  // Keeps the bot from wavering between targets: at scale 1 with a margin of 40, a current target
  // 100 away stays against one at 70 but yields to one at 55.
  const bool keep = currentPending && currentDistance <= bestDistance + settings_.keepTargetMargin / scale;
  if (!keep) {
    current_ = *best;
    haveCurrent_ = true;
    // Leaves a new target at least half the stall time: with 240, at most 120 frames count as
    // already spent.
    lastGainFrame_ = std::max(lastGainFrame_, frame_ - settings_.stallFrames / 2);
  } else {
    for (const Target& t : targets_)
      if (t == current_) current_ = t;
  }
  return true;
}

// The target's own point closes the route, so there is a point to return even when the graph route
// is empty. With 35 to go and pieces of 20 and 30, 15 remain for the second, and the aim lies
// halfway along it.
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
  UpdateCells(observation);
  // Has to follow UpdateCells, whose count it compares, and precede the stall test, so that a gain
  // in this very frame prevents a stall.
  NoteGain(observation);
  if (liquid_.mainCount() == 0) return {};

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
  const GraphPosition from = LocateLiquid();
  if (!ChooseTarget(from, scale)) return {};
  targetPoint_ = AimPoint(from, scale);

  const Vector2 down = targetPoint_ - centre;
  // With the liquid exactly on the aim there is no direction, and the previous angle stands.
  if (glm::dot(down, down) > 0.0f) targetAngle_ = AngleToPointDown(down);
  float goal = targetAngle_;
  if (frame_ < shakeUntil_) {
    // Swing about the aim, one full swing a second, to shake the liquid loose.
    const float phase = static_cast<float>(shakeUntil_ - frame_) / 60.0f * 6.2831855f;
    // The phase runs down to zero, so the shake ends on the aim without a jump; 90 frames make one
    // and a half swings.
    goal += settings_.shakeAmplitude * std::sin(phase);
  }
  // Wrapping picks the short way round: from −150 to a goal of 90 the error is 240, wrapped to
  // −120. A gain of 0.3 makes that −36, capped to −4.
  const float error = WrapDegrees(goal - observation.level.rotation);
  const float turn = std::clamp(error * settings_.turnGain, -settings_.maxTurnPerFrame, settings_.maxTurnPerFrame);
  return {turn};
}

}  // namespace fm::autoplay
