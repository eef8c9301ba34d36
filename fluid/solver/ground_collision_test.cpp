/*
 * Checks ground contact at three levels: the wall formula on a hand-made wall, a ground field
 * built from a painted texture, and the full solver with liquid resting in a box. A particle's
 * move is described by its previous and current positions, and both matter: the contact works on
 * the current one, while the tunnelling guard and the recovery from solid ground follow the path
 * from the previous one. Most field tests use scale 1 and no rotation, so expected values read
 * directly as pixel coordinates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "fluid/solver/fluid_solver.h"
#include "fluid/solver/ground_field.h"
#include "fluid/solver/liquid_scene.h"

namespace fluid_solver {
namespace {

using scene::FillSolid;
using scene::FreeTexture;
using scene::ParticleAt;

// With this radius a wall's shifted line lies 1 behind it and centres are kept 2 from that line,
// which is 1 in front of the wall itself.
constexpr float kR = 1.0f;

GroundSettings Settings(float padding = 1.0f) {
  GroundSettings settings;
  settings.fluidR = kR;
  settings.world2collisionScale = 1.0f;
  settings.padding.fill(padding);
  settings.threshold = scene::kThreshold;
  return settings;
}

// Builds a particle that has just travelled between the two points; the previous position has to
// be set separately because the guard and the recovery ray start there.
FluidParticle Moving(FluidVector2 from, FluidVector2 to) {
  FluidParticle p = ParticleAt(to, 0);
  p.prevPos = from;
  return p;
}

// Takes the particle by value, so the caller's start values survive the pass.
FluidVector2 Collide(const GroundField& field, FluidParticle p) {
  GroundField& mutableField = const_cast<GroundField&>(field);
  mutableField.Collide(&p, 1, kR, 0.0f);
  return p.pos;
}

TEST(WallContact, PushesOutAlongTheNormalOrUndoesATunnel) {
  // A horizontal wall from (0, 0) to (10, 0) facing up; contacts keep centres r above it.
  const FluidVector2 a{0, 0};
  const FluidVector2 b{10, 0};
  const FluidVector2 up{0, 1};
  struct Case {
    const char* name;
    FluidVector2 prev;
    FluidVector2 pos;
    FluidVector2 expected;
  };
  // The shifted line is y = -1 and the contact distance 2. At y = 0.4 the centre is 1.4 from the
  // line and moves up 0.6 to 1. At y = -1.5 it is 0.5 behind and moves down 1.5 to -3. From y =
  // 0.5 it would move to 1, but the path from -3 crosses the line, so it goes back to -3.
  const Case cases[] = {
      {"face contact is pushed straight up to r", {5, 2}, {5, 0.4f}, {5, 1}},
      {"farther than r is left alone", {5, 3}, {5, 1.5f}, {5, 1.5f}},
      {"behind the shifted line is pushed 2r behind it", {5, -1.5f}, {5, -1.5f}, {5, -3}},
      {"beyond an end keeps 2r from the shifted end", {12, -0.2f}, {11.5f, -1}, {12, -1}},
      {"diagonally beyond an end", {11, 1}, {11, 0}, {10 + 2 / std::sqrt(2.0f), -1 + 2 / std::sqrt(2.0f)}},
      {"far beyond an end is left alone", {14, -1}, {13, -1}, {13, -1}},
      {"a push that came through the wall is undone", {5, -3}, {5, 0.5f}, {5, -3}},
  };
  for (const Case& c : cases) {
    const FluidVector2 result = CollideWithWall(c.pos, c.prev, a, b, up, kR);
    EXPECT_NEAR(result.x, c.expected.x, 1e-4f) << c.name;
    EXPECT_NEAR(result.y, c.expected.y, 1e-4f) << c.name;
  }
}

TEST(GroundCollision, AParticleAboveAFloorRestsAtItsRadius) {
  // Rows below 40 are solid: the floor's edge is at y = 39.5, its wall a padding lower.
  std::vector<FluidColor> pixels = FreeTexture(128, 128);
  FillSolid(pixels, 128, 0, 0, 128, 40);
  const GroundField field(128, 128, pixels.data(), Settings());
  // The wall is at y = 38.5 and its shifted line at 37.5, so 39.2 is 1.7 away and is pushed up by
  // 0.3. The fractional x matters: the recovery's wall search would restart from a cell centre and
  // leave a whole number, so an unchanged 60.3 shows a direct contact.
  const FluidVector2 result = Collide(field, Moving({60.3f, 41}, {60.3f, 39.2f}));
  EXPECT_NEAR(result.x, 60.3f, 1e-4f);
  EXPECT_NEAR(result.y, 39.5f, 1e-4f);
  // Above the band nothing happens.
  const FluidVector2 free = Collide(field, Moving({60.3f, 50}, {60.3f, 45}));
  // Exact equality holds because a particle in a free cell is not listed and its position is never
  // written.
  EXPECT_EQ(free.y, 45.0f);
}

TEST(GroundCollision, AParticleThroughAThinWallReturnsToItsPreviousPosition) {
  std::vector<FluidColor> pixels = FreeTexture(160, 128);
  FillSolid(pixels, 160, 20, 60, 140, 64);
  const GroundField field(160, 128, pixels.data(), Settings());
  // The bar's lower wall faces down at y = 60.5, with its shifted line at 61.5. The contact would
  // push the particle from 59.8 to 59.5, but the path from 67 crosses that line, so the previous
  // position is returned unchanged, hence the exact comparison.
  const FluidVector2 result = Collide(field, Moving({80, 67}, {80, 59.8f}));
  EXPECT_EQ(result.x, 80.0f);
  EXPECT_EQ(result.y, 67.0f);
}

TEST(GroundCollision, AParticleInsideGroundWithoutWallsIsPutBackBehindItsStart) {
  struct Case {
    const char* name;
    int32_t x0, y0, x1, y1;  // solid rectangle
  };
  const Case cases[] = {{"a small blob", 50, 50, 56, 56}, {"an all-solid texture", 0, 0, 128, 128}};
  for (const Case& c : cases) {
    std::vector<FluidColor> pixels = FreeTexture(128, 128);
    FillSolid(pixels, 128, c.x0, c.y0, c.x1, c.y1);
    const GroundField field(128, 128, pixels.data(), Settings());
    // Without this check a stored wall could catch the recovery ray, and the case would no longer
    // reach the fallback that anchors on the previous position.
    ASSERT_EQ(field.Cells().SegmentCount(), 0u) << c.name;
    // Entering from the left: put back r to the left of the previous position.
    const FluidVector2 result = Collide(field, Moving({48, 52}, {51, 53}));
    // The move (3, 1) has length sqrt(10). With no wall on the ray, the particle lands r beyond
    // its start on the side away from where it is now, at about (47.05, 51.68).
    EXPECT_NEAR(result.x, 48.0f - kR * 3.0f / std::sqrt(10.0f), 1e-4f) << c.name;
    EXPECT_NEAR(result.y, 52.0f - kR * 1.0f / std::sqrt(10.0f), 1e-4f) << c.name;
  }
}

TEST(GroundCollision, AParticleThatSankIntoAWallIsBroughtBackToIt) {
  std::vector<FluidColor> pixels = FreeTexture(128, 128);
  FillSolid(pixels, 128, 0, 0, 128, 40);
  const GroundField field(128, 128, pixels.data(), Settings());
  const FluidVector2 result = Collide(field, Moving({60, 42}, {60, 37.6f}));
  // A range fits both routes: direct contact with the wall gives 39.5, while recovery starts from
  // the centre of the first wall cell met on the way down from 42.
  EXPECT_GE(result.y, 39.0f);
  EXPECT_LE(result.y, 42.0f);
}

TEST(GroundCollision, ParticlesOutsideTheTextureAreSkipped) {
  std::vector<FluidColor> pixels = FreeTexture(128, 128);
  FillSolid(pixels, 128, 0, 0, 128, 40);
  const GroundField field(128, 128, pixels.data(), Settings());
  // The texture covers -0.5 to 127.5 on both axes, so 127.6 is just outside. Such points get place
  // -1, which counts as free, and are not listed.
  for (FluidVector2 p : {FluidVector2{-5, 10}, FluidVector2{10, 127.6f}, FluidVector2{128, 10}}) {
    const FluidVector2 result = Collide(field, Moving(p, p));
    EXPECT_EQ(result.x, p.x);
    EXPECT_EQ(result.y, p.y);
  }
}

TEST(GroundCollision, TurningLevelAndParticlesTogetherChangesNoContact) {
  // The level sits at world point P; turning it by alpha about P and telling the pass
  // theta = -alpha must give the same contacts, turned by alpha.
  const std::vector<FluidColor> pixels = scene::MazeTexture(256, 256, 24, 8, 7);
  const FluidVector2 level{37.0f, -12.0f};
  GroundSettings settings = Settings();
  settings.worldCollisionOffset = FluidVector2{-level.x, -level.y};
  // Together the two offsets map P to the texture's centre, the point that stays fixed under
  // rotation. At scale 1.5 the positions drawn below, up to 80 from P on each axis, reach 120
  // pixels from the centre and stay inside the texture.
  settings.textureOffset = FluidVector2{128, 128};
  settings.world2collisionScale = 1.5f;
  GroundField field(256, 256, pixels.data(), settings);

  std::mt19937 random(3);
  std::uniform_real_distribution<float> coordinate(-80.0f, 80.0f);
  std::uniform_real_distribution<float> step(-1.5f, 1.5f);
  std::vector<FluidParticle> straight;
  for (int32_t i = 0; i < 2000; ++i) {
    const FluidVector2 to{level.x + coordinate(random), level.y + coordinate(random)};
    straight.push_back(Moving({to.x + step(random), to.y + step(random)}, to));
  }
  for (const float alpha : {0.3f, -1.1f, 2.5f}) {
    const float c = std::cos(alpha);
    const float s = std::sin(alpha);
    // A sign of 1 turns a point about P by alpha and -1 turns it back.
    auto turn = [&](FluidVector2 p, float sign) {
      const float x = p.x - level.x;
      const float y = p.y - level.y;
      return FluidVector2{level.x + x * c - sign * y * s, level.y + sign * x * s + y * c};
    };
    // Both lists are copied again for each angle because the pass changes positions in place.
    std::vector<FluidParticle> before = straight;
    std::vector<FluidParticle> turned = straight;
    for (FluidParticle& p : turned) {
      p.pos = turn(p.pos, 1.0f);
      p.prevPos = turn(p.prevPos, 1.0f);
    }
    // The rotation alternates between 0 and -alpha on one field, so walls mapped for one pass must
    // not be reused in the next.
    field.Collide(before.data(), static_cast<int32_t>(before.size()), kR, 0.0f);
    field.Collide(turned.data(), static_cast<int32_t>(turned.size()), kR, -alpha);
    int moved = 0;
    for (size_t i = 0; i < before.size(); ++i) {
      // Turning the result back puts both passes in the same frame; the tolerance absorbs the
      // rounding of the turns and of the mapping to and from the texture.
      const FluidVector2 back = turn(turned[i].pos, -1.0f);
      EXPECT_NEAR(back.x, before[i].pos.x, 2e-3f) << "particle " << i << " alpha " << alpha;
      EXPECT_NEAR(back.y, before[i].pos.y, 2e-3f) << "particle " << i << " alpha " << alpha;
      if (before[i].pos.x != straight[i].pos.x || before[i].pos.y != straight[i].pos.y) ++moved;
    }
    EXPECT_GT(moved, 100);  // the comparison covers plenty of contacts
  }
}

TEST(GroundCollision, RestingLiquidStaysInItsBoxFor10000Steps) {
  scene::BoxScene box = scene::DamBreak(200);
  scene::InitSolver(box);
  for (int frame = 0; frame < 5000; ++frame) scene::RunFrame(box, 0.15f);  // two steps a frame
  // The box's inside spans its free pixels; centres rest on its edges at the latest.
  const float low = 8.0f - 0.5f - 0.25f;
  // The last free column is width - 9, whose outer edge is at width - 8.5; the 0.25 is slack for
  // contacts that have not fully settled.
  const float right = static_cast<float>(box.width) - 8.0f - 0.5f + 0.25f;
  const float top = static_cast<float>(box.height) - 8.0f - 0.5f + 0.25f;
  for (const FluidParticle& p : box.particles) {
    ASSERT_TRUE(std::isfinite(p.pos.x) && std::isfinite(p.pos.y));
    EXPECT_GT(p.pos.x, low);
    EXPECT_LT(p.pos.x, right);
    EXPECT_GT(p.pos.y, low);
    EXPECT_LT(p.pos.y, top);
    // Staying within the bounds is not enough: a particle thrown to and fro by the ground could
    // pass them and still never come to rest.
    EXPECT_LT(std::hypot(p.velocity.x, p.velocity.y), 1.0f);  // at rest by now
  }
}

}  // namespace
}  // namespace fluid_solver
