#include "fluid/solver/ground_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fluid/solver/block_pool.h"
#include "fluid/solver/liquid_scene.h"

namespace fluid_solver {
namespace {

using scene::FillSolid;
using scene::FreeTexture;

constexpr float kPadding = 2.0f;

GroundSettings Settings() {
  GroundSettings settings;
  settings.fluidR = 1.0f;
  settings.world2collisionScale = 1.0f;
  settings.padding.fill(kPadding);
  settings.threshold = scene::kThreshold;
  return settings;
}

// A solid (or, inverted, free) disc of radius r pixels centred on pixel (cx, cy).
std::vector<FluidColor> DiscTexture(int32_t size, float cx, float cy, float r, bool hole) {
  std::vector<FluidColor> pixels = FreeTexture(size, size);
  for (int32_t y = 0; y < size; ++y) {
    for (int32_t x = 0; x < size; ++x) {
      const bool inside = std::hypot(x - cx, y - cy) <= r;
      if (inside != hole) FillSolid(pixels, size, x, y, x + 1, y + 1);
    }
  }
  return pixels;
}

FluidVector2 Middle(const GroundSegment& s) {
  return {(s.a.x + s.b.x) * 0.5f, (s.a.y + s.b.y) * 0.5f};
}

TEST(BlockPool, RecordsKeepTheirAddressesAcrossBlocks) {
  BlockPool<int> pool(3, 2);
  std::vector<int*> addresses;
  for (int i = 0; i < 10; ++i) addresses.push_back(pool.Add(i * 10));
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(*addresses[i], i * 10);
    EXPECT_EQ(&pool.At(i), addresses[i]);
  }
  EXPECT_EQ(pool.Size(), 10u);
}

TEST(GroundField, APixelAtExactlyTheThresholdIsFree) {
  const float bound = scene::kThreshold / 255.0f;
  struct Case {
    float red;
    bool solid;
  };
  for (const Case c : {Case{bound, false}, Case{std::nextafter(bound, 0.0f), true}}) {
    std::vector<FluidColor> pixels = FreeTexture(128, 128);
    for (int32_t y = 40; y < 80; ++y) {
      for (int32_t x = 40; x < 80; ++x) pixels[y * 128 + x].r = c.red;
    }
    const GroundField field(128, 128, pixels.data(), Settings());
    EXPECT_EQ(field.Cells().At(60, 60).kind, c.solid ? CellKind::kSolid : CellKind::kFree);
    EXPECT_EQ(field.Cells().SegmentCount() > 0, c.solid);
  }
}

TEST(GroundField, ASolidDiscIsOneCounterClockwiseOutlineFacingOut) {
  const float cx = 128.0f;
  const float cy = 128.0f;
  const std::vector<FluidColor> pixels = DiscTexture(256, cx, cy, 30.0f, false);
  const GroundField field(256, 256, pixels.data(), Settings());
  const CellGrid& cells = field.Cells();
  EXPECT_EQ(field.OutlineCount(), 1u);
  // About one vertex per five of the ~240 outline cells.
  EXPECT_GT(cells.SegmentCount(), 35u);
  EXPECT_LT(cells.SegmentCount(), 60u);

  float signedArea = 0.0f;
  FluidVector2 low{1e9f, 1e9f};
  FluidVector2 high{-1e9f, -1e9f};
  for (size_t i = 0; i < cells.SegmentCount(); ++i) {
    const GroundSegment& s = cells.Segment(i);
    signedArea += s.a.x * s.b.y - s.b.x * s.a.y;
    const FluidVector2 m = Middle(s);
    EXPECT_GT(s.normal.x * (m.x - cx) + s.normal.y * (m.y - cy), 0.0f) << "segment " << i;
    // The disc's edge lies about 30.3 pixels out; walls sit the padding nearer the centre.
    const float distance = std::hypot(s.a.x - cx, s.a.y - cy);
    EXPECT_NEAR(distance, 30.3f - kPadding, 0.8f) << "segment " << i;
    low = FluidVector2{std::fmin(low.x, s.a.x), std::fmin(low.y, s.a.y)};
    high = FluidVector2{std::fmax(high.x, s.a.x), std::fmax(high.y, s.a.y)};
  }
  EXPECT_GT(signedArea, 0.0f);
  // Walk points stand for pixel corners: the walls are centred on the disc.
  EXPECT_NEAR((low.x + high.x) * 0.5f, cx, 0.2f);
  EXPECT_NEAR((low.y + high.y) * 0.5f, cy, 0.2f);

  // Wall cells on the open side, solid inside, free beyond the band.
  EXPECT_EQ(cells.At(128, 128).kind, CellKind::kSolid);
  EXPECT_EQ(cells.At(128 + 30, 128).kind, CellKind::kWall);
  EXPECT_EQ(cells.At(128, 128 + 29).kind, CellKind::kWall);
  EXPECT_EQ(cells.At(128 + 40, 128).kind, CellKind::kFree);
  EXPECT_NE(cells.At(128 + 30, 128).segment1, nullptr);
}

TEST(GroundField, AHoleIsWalkedClockwiseWithNormalsIntoIt) {
  const float cx = 128.0f;
  const float cy = 100.0f;
  const std::vector<FluidColor> pixels = DiscTexture(256, cx, cy, 30.0f, true);
  const GroundField field(256, 256, pixels.data(), Settings());
  const CellGrid& cells = field.Cells();
  ASSERT_GT(cells.SegmentCount(), 0u);
  float signedArea = 0.0f;
  for (size_t i = 0; i < cells.SegmentCount(); ++i) {
    const GroundSegment& s = cells.Segment(i);
    signedArea += s.a.x * s.b.y - s.b.x * s.a.y;
    const FluidVector2 m = Middle(s);
    ASSERT_LT(std::hypot(m.x - cx, m.y - cy), 40.0f) << "only the hole has walls";
    EXPECT_GT(s.normal.x * (cx - m.x) + s.normal.y * (cy - m.y), 0.0f) << "segment " << i;
  }
  EXPECT_LT(signedArea, 0.0f);
  EXPECT_EQ(cells.At(128, 100).kind, CellKind::kFree);
  // The walls lie the padding back in the solid; their band reaches out to the hole's edge.
  EXPECT_EQ(cells.At(128, 100 + 31).kind, CellKind::kWall);
}

TEST(GroundField, TexturesWithoutLongOutlinesHaveNoWalls) {
  struct Case {
    const char* name;
    int32_t width;
    int32_t height;
    int32_t x0, y0, x1, y1;  // solid rectangle
  };
  const Case cases[] = {
      {"all free", 200, 150, 0, 0, 0, 0},
      {"all solid (the texture's edge is no wall)", 200, 150, 0, 0, 200, 150},
      {"a blob with an outline under 100 cells", 200, 150, 50, 50, 70, 70},
      {"a solid top row", 200, 150, 0, 140, 200, 150},
  };
  for (const Case& c : cases) {
    std::vector<FluidColor> pixels = FreeTexture(c.width, c.height);
    FillSolid(pixels, c.width, c.x0, c.y0, c.x1, c.y1);
    const GroundField field(c.width, c.height, pixels.data(), Settings());
    EXPECT_EQ(field.Cells().SegmentCount(), 0u) << c.name;
  }
}

TEST(GroundField, ShortOutlinesNearADiscDoNotCostItItsWalls) {
  // A thin block at the left edge is walked row by row in short walks that are dropped; their
  // crossings must not count against the disc walked in between.
  std::vector<FluidColor> pixels = DiscTexture(256, 128.0f, 150.0f, 30.0f, false);
  FillSolid(pixels, 256, 0, 150, 3, 220);
  const GroundField field(256, 256, pixels.data(), Settings());
  EXPECT_EQ(field.OutlineCount(), 1u);
  EXPECT_GT(field.Cells().SegmentCount(), 35u);
  EXPECT_EQ(field.Cells().At(128 + 30, 150).kind, CellKind::kWall);
}

TEST(GroundField, WallsAlongTheOutlineLeaveNoGapInTheBand) {
  // Every cell the walk passed on the open side of the outline is a wall cell.
  std::vector<FluidColor> pixels = FreeTexture(256, 256);
  FillSolid(pixels, 256, 0, 0, 256, 60);
  const GroundField field(256, 256, pixels.data(), Settings());
  for (int32_t x = 20; x < 236; ++x) {
    EXPECT_EQ(field.Cells().At(x, 58).kind, CellKind::kWall) << x;
    EXPECT_EQ(field.Cells().At(x, 59).kind, CellKind::kWall) << x;
    EXPECT_EQ(field.Cells().At(x, 60).kind, CellKind::kWall) << x;
    EXPECT_EQ(field.Cells().At(x, 55).kind, CellKind::kSolid) << x;
    EXPECT_EQ(field.Cells().At(x, 64).kind, CellKind::kFree) << x;
  }
}

}  // namespace
}  // namespace fluid_solver
