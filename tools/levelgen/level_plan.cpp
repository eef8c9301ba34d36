/*
 * Derives every setting of a level from its play-order position and a seed made from its name.
 * Difficulty climbs along a curve, while fixed position patterns decide cameras, pieces, coins and
 * hidden sprites. Later steps override earlier ones, so the order of assignments matters, and so
 * does the order of random draws: an added draw changes the ones after it.
 */
#include "tools/levelgen/level_plan.h"

#include <algorithm>
#include <cmath>

#include "tools/levelgen/catalogue.h"
#include "tools/levelgen/rng.h"

namespace levelgen {
namespace {

// Bump when the generator's output changes on purpose: every level gets new seeds.
constexpr uint64_t kGeneratorVersion = 1;

// Rises quickly at first and flattens towards the end: 0.5 gives 0.75, and 1 gives 1.
double Ramp(double t) { return 1 - (1 - t) * (1 - t); }

// Rounds a length so that the picture spans a whole number of pixels (a multiple of 16).
double PixelAligned(double units, double pixelsPerUnit) {
  // For 340 units at 2.56 pixels each, 870.4 / 16 = 54.4 rounds to 54, so 864 pixels and 337.5
  // units.
  return std::round(units * pixelsPerUnit / 16.0) * 16.0 / pixelsPerUnit;
}

}  // namespace

LevelPlan MakeLevelPlan(int position) {
  const auto& names = LevelNames();
  LevelPlan p;
  p.position = position;
  // at() throws for a position outside the catalogue.
  p.name = names.at(position);
  p.seed = HashName(p.name) ^ (kGeneratorVersion * 0x9E3779B97F4A7C15ull);
  Rng rng(p.seed);
  const double t = position / static_cast<double>(names.size() - 1);
  const double hard = Ramp(t);

  if (position >= 19 && (position - 19) % 10 == 0) {
    p.camera = CameraType::ScaleToFit;
    // World size grows from 450 at position 19 to 600 at 149, with scale going from 1.5 to 2, so
    // the level-space size stays 300.
    const double world = 450 + 150 * (position - 19) / 130.0;
    p.scale = world / 300.0;
    p.size = {world, world};
  } else if (position >= 24 && (position - 24) % 10 == 0) {
    p.camera = CameraType::MoveToFitFluid;
    const double u = (position - 24) / 120.0;
    p.pixelsPerUnit = kTallPixelsPerUnit;
    p.size = {PixelAligned(340 + 60 * u, p.pixelsPerUnit), PixelAligned(620 + 280 * u, p.pixelsPerUnit)};
  }

  p.widthMin = 44 - 12 * hard;
  p.widthMax = p.widthMin + 4;
  p.narrowShare = position >= 20 ? 0.08 + 0.17 * hard : 0.0;
  p.fill = 0.62 + 0.33 * hard;
  p.loopShare = position >= 12 ? 0.03 + 0.12 * hard : 0.0;
  p.newestBias = rng.Range(0.55, 0.95);
  // Keeps at least 16 units between neighbouring channels of full width. At hard = 1 the ramp
  // gives 48, but 36 + 16 = 52 wins.
  p.pitch = std::max(72 - 24 * hard, p.widthMax + 16);

  const bool pieceLevel = position >= 13 && position % 5 == 3;
  // The limit is 162000 square units: a 300 × 300 maze is below it, and the smallest scaled one,
  // 450 × 450 = 202500, is above.
  const bool big = p.size.x * p.size.y > 300.0 * 300.0 * 1.8;
  if (position < 7) {
    static constexpr int kBends[7] = {1, 1, 2, 2, 3, 3, 4};
    static constexpr int kBranches[7] = {0, 0, 0, 0, 0, 1, 1};
    p.style = MazeStyle::Path;
    p.bends = kBends[position];
    p.branches = kBranches[position];
    p.widthMin = 48;
    p.widthMax = 52;
    p.pitch = position < 3 ? 92 : 69;
  } else {
    // The thresholds cascade: a roll of 0.1 that may not be Polar is tried as Diagonal, then
    // becomes Organic.
    const double roll = rng.Uniform();
    const bool square = p.camera != CameraType::MoveToFitFluid;
    if (square && roll < 0.2 && position >= 20) p.style = MazeStyle::Polar;
    else if (roll < 0.4 && big && !pieceLevel) p.style = MazeStyle::Diagonal;
    else if (roll < 0.68) p.style = MazeStyle::Organic;
    else p.style = MazeStyle::Grid;
    if (p.style == MazeStyle::Polar) p.widthMax = p.widthMin + 2;  // rings are spaced for one width
    if (p.style == MazeStyle::Diagonal) p.pitch = std::max(p.pitch, 1.42 * (p.widthMax + 16));
  }

  if (position >= 10) p.rooms = 1 + (position >= 45) + (position >= 100) + (big ? 1 : 0);
  p.startRoom = position >= 7 && rng.Chance(0.6);
  p.pillarChance = position >= 15 ? 0.6 : 0.0;
  if (pieceLevel) {
    p.paddle = p.camera != CameraType::MoveToFitFluid && position % 10 == 8;
    p.rotors = p.paddle ? (big ? 1 : 0) : 1 + ((position >= 90 && big) ? 1 : 0);
    p.pitch = std::max(p.pitch, 56.0);  // chambers wide enough for a piece
  }
  if (position >= 4 && position % 6 == 4) p.coins = 3 + (position >= 60) + (position >= 110);
  if (position >= 9 && position % 7 == 2) p.hiddenSprites = 1 + (big ? 1 : 0);
  p.quest = IsQuestPosition(position);
  p.gift = IsGiftPosition(position);
  // Yields 3, 4 or 5, within the range the level check accepts for quests.
  if (p.quest) p.crystals = 3 + (position >= 50) + (position >= 110);
  p.palette = std::min(9, position * 10 / static_cast<int>(names.size()));
  return p;
}

const char* CameraTypeName(CameraType type) {
  switch (type) {
    case CameraType::Fixed: return "Fixed";
    case CameraType::ScaleToFit: return "ScaleToFit";
    case CameraType::MoveToFitFluid: return "MoveToFitFluid";
  }
  return "Fixed";
}

const char* MazeStyleName(MazeStyle style) {
  switch (style) {
    case MazeStyle::Path: return "path";
    case MazeStyle::Grid: return "grid";
    case MazeStyle::Organic: return "organic";
    case MazeStyle::Diagonal: return "diagonal";
    case MazeStyle::Polar: return "polar";
  }
  return "grid";
}

}  // namespace levelgen
