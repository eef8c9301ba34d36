/*
 * Simulates one level: liquid particles, the maze and its moving pieces as colliders, the items to
 * collect, the camera and the progress. The pose of the maze, the pieces and the particles are
 * kept in world space, and RotateLevel turns them together about one pivot. Step then hands the
 * poses to the collider world, runs the solver in two halves with collisions resolved inside each,
 * moves the pieces and camera, and refreshes the grid and the lists that callers observe.
 * Colliders therefore lag behind a turn until the next Step. Once completed_ is set, further turns
 * are ignored, though Step still runs.
 */
#include "tools/autoplay/harness/liquid_harness.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <glm/geometric.hpp>

#include "fluid/solver/fluid_solver.h"
#include "app/master_scene.h"
#include "render/utils.h"
#include "tools/autoplay/harness/outlines.h"

namespace fm::autoplay::harness {
namespace {

// Also the scale for emission: Emit turns a start amount of 300 into this many particles.
constexpr std::int32_t kCapacity = 200;
constexpr float kFluidStep = 0.15f;
// Colliders are searched for within this radius, but a particle is pushed only when it is nearer
// than kRealCollisionR.
constexpr float kFindCollisionR = 2.0f;
constexpr float kRealCollisionR = 1.0f;
// Compared with squared distances, below which a point counts as lying on the collider.
constexpr float kOnColliderSqrDistance = 1.1920929e-07f;
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kCollidersLayer = 8;
constexpr std::size_t kMaxHits = 10;
// Contacts in one pass that collect a coin, a hidden coin or key; contacts in all that collect a
// quest crystal; frames before the next crystal shows.
constexpr int kCoinContacts = 10;
constexpr int kHiddenCoinContacts = 2;
constexpr int kKeyContacts = 2;
constexpr int kCrystalContacts = 500;
constexpr int kNextCrystalFrames = 60;
constexpr float kGeneratedCoinRadius = 8.0f;
// The camera's view: at least 568 units tall, 320 wide on tall screens.
constexpr float kMinViewHalfHeight = 284.0f;
constexpr float kViewHalfWidth = 160.0f;
constexpr float kCameraFollow = 0.1f;
constexpr float kMoveFactor = 0.01f;

bool InsidePath(const Path& path, Vector2 p) { return Utils::PolygonContainsPoint2(path, p); }

Vector2 ToVector(FluidVector2 v) { return {v.x, v.y}; }
FluidVector2 ToFluid(Vector2 v) { return {v.x, v.y}; }

// fmod keeps the sign, so a negative remainder needs one more turn: -30 becomes 330.
float Wrap360(float degrees) {
  const float wrapped = std::fmod(degrees, 360.0f);
  return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}

}  // namespace

// Order matters: the colliders and pose_ must exist before AddCoins and Emit use them. The pair
// buffer holds 200 * 201 / 2 = 20100 entries, more than the 19900 distinct pairs that 200
// particles can form.
LiquidHarness::LiquidHarness(const LevelMap& map, HarnessOptions options)
    : map_(map),
      options_(options),
      pars_(kGameFluidPars),
      particles_(static_cast<std::size_t>(kCapacity)),
      pairs_(static_cast<std::size_t>(kCapacity) * (kCapacity + 1) / 2),
      hits_(kMaxHits),
      pose_(map.rest),
      grid_(map.paths, map.rest.scale) {
  FluidInit(kCapacity, &pars_);
  ColliderDef def;
  def.layer = kCollidersLayer;
  def.pose = {pose_.position, pose_.rotation, {pose_.scale, pose_.scale}};
  level_ = world_.CreatePolygonCollider(map.paths, {0.0f, 0.0f}, def);
  for (const LevelPiece& piece : map.pieces) {
    Piece& p = pieces_.emplace_back();
    p.position = pose_.ToWorld(piece.position);
    p.rotation = pose_.rotation + piece.rotation;
    // Waypoints are compared with the piece's world position as they stand, without ToWorld. A
    // piece that has none only spins.
    if (!piece.waypoints.empty()) {
      p.target = Vector2(piece.waypoints.front());
      p.targetOrient = piece.orients.front().z;
    }
    def.pose = {p.position, p.rotation, {pose_.scale, pose_.scale}};
    p.collider = world_.CreatePolygonCollider(piece.paths, {0.0f, 0.0f}, def);
  }
  // A quest needs crystals in the map as well as the option. It rules out the key and the
  // generated coins, but the map's own coins are still added.
  quest_ = options.quest && !map.crystals.empty();
  for (const LevelItem& coin : map.coins) coins_.push_back({coin, kCoinContacts});
  for (const LevelItem& coin : map.hiddenCoins) hiddenCoins_.push_back({coin, kHiddenCoinContacts});
  if (quest_)
    for (const LevelItem& crystal : map.crystals) crystals_.push_back({crystal, kCrystalContacts, 0, false, true});
  if (options.keyLevel && !options.coinsLevel && !quest_ && map.key) key_.push_back({*map.key, kKeyContacts});
  if (options.coinsLevel && !quest_) AddCoins();

  // The width decides only on tall screens: 1080 by 2400 gives 160 * 2400 / 1080, about 356, while
  // 1080 by 1440 gives 213 and falls back to 284.
  const float halfHeight = std::max(kMinViewHalfHeight, kViewHalfWidth * options.screenHeight / options.screenWidth);
  view_ = {options.cameraPosition, halfHeight, options.screenWidth, options.screenHeight};
  if (map.cameraType == CameraType::ScaleToFit) view_.orthographicSize = halfHeight * pose_.scale;
  centerOfScreen_ = options.cameraPosition;
  // Particles must exist before UpdateItems copies their positions, so that the first observation
  // is complete before a Step has run.
  Emit();
  UpdateItems();
}

void LiquidHarness::AddCoins() {
  // A square grid of step 30 from the lower-left corner of the maze's box, its side following
  // the box's width; coins go to the points inside the outline and off the solid area.
  Vector2 low{1e30f};
  Vector2 high{-1e30f};
  for (const Vector2 p : map_.paths[0]) {
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  constexpr float kStep = 30.0f;
  // The same number of points serves both directions. A box 300 wide gives 10 + 2 = 12, reaching
  // offsets from 0 to 330.
  const int n = RoundToInt((high.x - low.x) / kStep) + 2;
  // Makes the colliders just created take their poses before ClosestPoint is asked about them.
  world_.SyncTransforms();
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const Vector2 local = low + Vector2(static_cast<float>(i), static_cast<float>(j)) * kStep;
      if (!InsidePath(map_.paths[0], local)) continue;
      // With the coin's depth of 1 counted, any point strictly off the solid area is free.
      const Vector2 world = pose_.ToWorld(local);
      const Vector2 closest = world_.ClosestPoint(level_, world);
      // The distance is the root of d * d + 1, which exceeds 1 only when the flat distance d is
      // above zero. The negated form also rejects a result that is not a number.
      if (!(glm::distance(Vector3(world, -1.0f), Vector3(closest, 0.0f)) > 1.0f)) continue;
      coins_.push_back({{local, kGeneratedCoinRadius}, kCoinContacts});
    }
  }
}

// Fills the emitter's outlines with particles at random, repeatably for a given seed. A start
// amount of 150 gives 100 particles; one of 450 asks for 300, of which the first 200 are kept.
void LiquidHarness::Emit() {
  Vector2 low{1e30f};
  Vector2 high{-1e30f};
  for (const Path& path : map_.emitter)
    for (const Vector2 p : path) {
      low = glm::min(low, p);
      high = glm::max(high, p);
    }
  std::mt19937 random(options_.seed);
  std::uniform_real_distribution<float> across(0.0f, 1.0f);
  const int count = RoundToInt(static_cast<float>(map_.emitAsStart) / 300.0f * static_cast<float>(kCapacity));
  for (int n = 0; n < count; ++n) {
    Vector2 p;
    // Draws points in the bounding box until one falls inside the outlines, so they must enclose
    // some area. Braces evaluate x before y, which keeps the sequence of draws fixed.
    do {
      p = {low.x + (high.x - low.x) * across(random), low.y + (high.y - low.y) * across(random)};
    } while (!InsideOutlines(map_.emitter, p));
    if (particlesCount_ >= kCapacity) continue;
    FluidParticle& particle = particles_[static_cast<std::size_t>(particlesCount_)];
    particle = {};
    // prevPos must be set too, because MoveParticleOutsideCollider falls back on it when pos gives
    // no direction.
    particle.pos = particle.prevPos = ToFluid(pose_.ToWorld(p));
    particle.index = static_cast<std::uint16_t>(particlesCount_);
    ++particlesCount_;
  }
}

// Divides by the number of particles, so callers check first that there is at least one.
Vector2 LiquidHarness::AveragePosition() const {
  Vector2 sum{0.0f};
  for (std::int32_t i = 0; i < particlesCount_; ++i) sum += ToVector(particles_[static_cast<std::size_t>(i)].pos);
  return sum / static_cast<float>(particlesCount_);
}

void LiquidHarness::RotateLevel(float degrees) {
  if (completed_) return;
  playing_ = true;
  Vector2 pivot = pose_.position;
  // With this camera the level turns about the liquid's average position rather than its own
  // origin, so pose_.position moves as well. If no particles are left, the last known average
  // serves.
  if (map_.cameraType == CameraType::MoveToFitFluid) {
    if (particlesCount_ > 0) lastFluidAverage_ = AveragePosition();
    pivot = lastFluidAverage_;
  }
  pose_.position = pivot + Rotated(pose_.position - pivot, degrees);
  // Only the maze's rotation is kept within a full turn. Those of the pieces keep adding up, and
  // MovePieces wraps the difference when it needs one.
  pose_.rotation = Wrap360(pose_.rotation + degrees);
  for (Piece& piece : pieces_) {
    piece.position = pivot + Rotated(piece.position - pivot, degrees);
    piece.rotation += degrees;
  }
  for (std::int32_t i = 0; i < particlesCount_; ++i) {
    FluidParticle& particle = particles_[static_cast<std::size_t>(i)];
    particle.pos = ToFluid(pivot + Rotated(ToVector(particle.pos) - pivot, degrees));
  }
}

void LiquidHarness::SyncPoses() {
  world_.SetPose(level_, {pose_.position, pose_.rotation, {pose_.scale, pose_.scale}});
  for (const Piece& piece : pieces_) world_.SetPose(piece.collider, {piece.position, piece.rotation, {pose_.scale, pose_.scale}});
  world_.SyncTransforms();
}

// Pushes a particle to distance 1 from the collider's surface: one at 0.4 moves out along the line
// from the nearest surface point, one at 1.5 stays. A particle lying on the collider has no such
// line, so the direction is taken from its previous position; if that lies on it too, the particle
// is left alone.
void LiquidHarness::MoveParticleOutsideCollider(FluidParticle& particle, ColliderId collider) {
  const Vector2 position = ToVector(particle.pos);
  constexpr float e = kOnColliderSqrDistance;
  Vector2 surface = world_.ClosestPoint(collider, position);
  Vector2 away = position - surface;
  float squared = glm::dot(away, away);
  if (squared < e) {
    const Vector2 previous = ToVector(particle.prevPos);
    surface = world_.ClosestPoint(collider, previous);
    away = previous - surface;
    if (glm::dot(away, away) < e) return;
    // Any value between the two limits would do. It forces the push below even when the previous
    // position was farther than 1 from the surface.
    squared = kRealCollisionR * 0.5f;
  }
  if (e < squared && squared < kRealCollisionR * kRealCollisionR)
    particle.pos = ToFluid(surface + away / glm::length(away) * kRealCollisionR);
}

// A particle within reach counts once per pass, and Step makes two passes. Coins and keys need
// enough contacts in a single pass, while crystals add them up: 25 touching particles give 50 a
// step, and since the sum must exceed 500, the crystal goes in the 11th step.
void LiquidHarness::CountContacts(std::vector<Item>& items, bool onlyShown) {
  for (std::size_t k = 0; k < items.size(); ++k) {
    Item& item = items[k];
    // Crystals are collected strictly in order, and the one in turn gathers no contacts until its
    // showing frame has come.
    if (item.collected || (onlyShown && (k != shownCrystal_ || frames_ < crystalShowFrame_))) continue;
    if (!item.cumulative) item.contacts = 0;
    const Vector2 centre = pose_.ToWorld(item.item.position);
    const float reach = item.item.radius + kFindCollisionR;
    for (std::int32_t i = 0; i < particlesCount_; ++i) {
      const Vector2 d = ToVector(particles_[static_cast<std::size_t>(i)].pos) - centre;
      if (glm::dot(d, d) <= reach * reach) ++item.contacts;
    }
    const bool enough = item.cumulative ? item.contacts > item.needed : item.contacts >= item.needed;
    if (!enough) continue;
    item.collected = true;
    if (onlyShown) {
      // The next crystal becomes current while the loop is still running, but its later showing
      // frame keeps it from being counted in this same pass.
      ++shownCrystal_;
      crystalShowFrame_ = frames_ + kNextCrystalFrames;
      if (shownCrystal_ == items.size()) completed_ = true;
    }
  }
}

// A push changes the position that the next hit of the same particle starts from. Items are
// counted after the pushes, on corrected positions.
void LiquidHarness::ResolveCollisions() {
  const ContactFilter2D solid;
  for (std::int32_t i = 0; i < particlesCount_; ++i) {
    FluidParticle& particle = particles_[static_cast<std::size_t>(i)];
    const int count = world_.OverlapCircle(ToVector(particle.pos), kFindCollisionR, solid, hits_);
    for (int h = 0; h < count; ++h) MoveParticleOutsideCollider(particle, hits_[static_cast<std::size_t>(h)]);
  }
  CountContacts(coins_, false);
  CountContacts(hiddenCoins_, false);
  CountContacts(crystals_, true);
  CountContacts(key_, false);
}

// Collisions must come between the two solver calls, so that the second works on positions already
// pushed out of the walls.
void LiquidHarness::HalfStep(float dt) {
  FluidStepBeforeCollisions(particles_.data(), particlesCount_, &pars_, nullptr, 0, dt);
  ResolveCollisions();
  FluidStepAfterCollisions(particles_.data(), particlesCount_, &pars_, dt, 0.0f);
}

// Runs after the liquid has been solved, so the colliders follow these moves only at the next
// SyncPoses.
void LiquidHarness::MovePieces() {
  for (std::size_t k = 0; k < pieces_.size(); ++k) {
    Piece& piece = pieces_[k];
    const LevelPiece& authored = map_.pieces[k];
    piece.rotation += authored.spinSpeed * kFrameTime;
    if (authored.waypoints.empty()) continue;
    // Glide 1% of the way toward the waypoint, turn 1% toward its orientation; after the last
    // waypoint the first one stays the target.
    const Vector2 offset = piece.target - piece.position;
    // accuracy is compared with a squared distance: a value of 4 means arriving within 2 units.
    if (glm::dot(offset, offset) < authored.accuracy) {
      const std::size_t next = piece.waypoint + 1;
      const std::size_t taken = next < authored.waypoints.size() ? next : 0;
      // With three waypoints the index goes 0, 1, 2 and then stays at 2, because next is 3 and the
      // first is taken. Each later arrival repeats that choice.
      if (taken != 0) piece.waypoint = next;
      piece.target = Vector2(authored.waypoints[taken]);
      piece.targetOrient = authored.orients[taken].z;
    }
    piece.position += (piece.target - piece.position) * kMoveFactor;
    // The wrapped difference turns the piece the shorter way: from 350 towards 10 it is 20, so
    // this frame adds 0.2 degrees.
    piece.rotation += AutoplayStrategy::WrapDegrees(piece.targetOrient - piece.rotation) * kMoveFactor;
  }
}

void LiquidHarness::UpdateCamera() {
  if (map_.cameraType != CameraType::MoveToFitFluid || particlesCount_ == 0) return;
  // Once the level is completed the camera glides back to the maze. It covers a tenth of what
  // remains in a frame, so it nears the target without jumping.
  const Vector2 target = completed_ ? pose_.position : AveragePosition();
  view_.cameraPosition += (target - view_.cameraPosition) * kCameraFollow;
}

// Refreshes what callers observe. In a quest only the crystal now showing is wanted, so the list
// is empty during the wait between two of them, and completion is left to CountContacts. Hidden
// coins are counted elsewhere but never listed.
void LiquidHarness::UpdateItems() {
  positions_.resize(static_cast<std::size_t>(particlesCount_));
  for (std::int32_t i = 0; i < particlesCount_; ++i)
    positions_[static_cast<std::size_t>(i)] = ToVector(particles_[static_cast<std::size_t>(i)].pos);
  wanted_.clear();
  if (quest_) {
    if (shownCrystal_ < crystals_.size() && frames_ >= crystalShowFrame_)
      wanted_.push_back({pose_.ToWorld(crystals_[shownCrystal_].item.position)});
    return;
  }
  for (const Item& coin : coins_)
    if (!coin.collected) wanted_.push_back({pose_.ToWorld(coin.item.position)});
  for (const Item& key : key_)
    if (!key.collected) wanted_.push_back({pose_.ToWorld(key.item.position)});
  // Without playing_ a level could complete before its first turn, simply from where the liquid
  // starts.
  if (playing_ && !completed_ && progress() >= 100) completed_ = true;
}

// Poses go to the colliders first, so that a turn made since the last step is in force before
// contacts are sought. UpdateItems comes last because completion depends on the grid struck just
// before it.
void LiquidHarness::Step() {
  ++frames_;
  SyncPoses();
  pairsCount_ = FluidUpdateNeighbours(particles_.data(), particlesCount_, pairs_.data(),
                                      static_cast<std::int32_t>(pairs_.size()), &pars_);
  HalfStep(kFluidStep * 0.5f);
  HalfStep(kFluidStep * 0.5f);
  MovePieces();
  UpdateCamera();
  // The pose has not changed since SyncPoses, so this conversion matches the maze the liquid has
  // just collided with.
  for (std::int32_t i = 0; i < particlesCount_; ++i)
    grid_.StrikeOut(pose_.ToLevel(ToVector(particles_[static_cast<std::size_t>(i)].pos)));
  UpdateItems();
}

// Coins do not lower the figure, they only hold it at 99: with 9 of 10 collected and the grid at
// 100 the result is 99, with the grid at 60 it is 60.
int LiquidHarness::progress() const {
  const int reach = grid_.ProgressInPercents();
  if (coins_.empty()) return reach;
  const int collected = Collected(coins_);
  const int coinPercent = RoundToInt(static_cast<float>(collected * 100.0 / static_cast<double>(coins_.size())));
  return coinPercent < 100 && reach >= 100 ? 99 : reach;
}

// Counts particles that are not finite, lie outside the maze's first path or overlap a solid
// collider. The finite test comes first, so the geometry queries never receive such values.
// Positions are those of the last UpdateItems.
int LiquidHarness::CountLost() {
  const ContactFilter2D solid;
  int lost = 0;
  for (const Vector2 p : positions_) {
    const bool bad = !std::isfinite(p.x) || !std::isfinite(p.y) || !InsidePath(map_.paths[0], pose_.ToLevel(p)) ||
                     world_.OverlapPoint(p, solid, hits_) > 0;
    lost += bad ? 1 : 0;
  }
  return lost;
}

int LiquidHarness::Collected(const std::vector<Item>& items) {
  return static_cast<int>(std::count_if(items.begin(), items.end(), [](const Item& item) { return item.collected; }));
}

}  // namespace fm::autoplay::harness
