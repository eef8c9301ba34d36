// The ground field: a level's ground texture turned into wall segments that keep particles out of
// solid ground.
//
// Building traces the outlines of the solid areas, smooths them, pads them back into the solid
// and stamps each wall segment into the cells on its open side. Each step then maps every particle
// into texture space, taking the level's rotation into account, and resolves contact with the
// walls of its cell; a particle found inside solid ground is brought back to the wall it crossed.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "fluid/solver/fluid_records.h"
#include "fluid/solver/ground_cells.h"

namespace fluid_solver {

/// How a ground texture maps to the world, and how its walls are made.
struct GroundSettings {
  float fluidR = 0.0f;                       ///< particle radius; sets the stamping depth
  FluidVector2 worldCollisionOffset{};       ///< added to a world point before scaling
  FluidVector2 textureOffset{};              ///< texture point about which the level turns
  float world2collisionScale = 1.0f;         ///< texture cells per world unit
  std::array<float, 8> padding{};            ///< wall padding per octant of the wall normal
  float threshold = 0.0f;                    ///< pixels with red below threshold / 255 are solid
};

/// What CollideWithWall needs of a wall and a radius: the wall shifted by r against its normal,
/// the normal, the ends' places along the wall and the contact distance 2r.
struct WallContact {
  FluidVector2 a;
  FluidVector2 b;
  FluidVector2 n;
  float tangentA;
  float tangentB;
  float low;   ///< the lesser of the two tangents
  float high;  ///< the greater
  float contact;
};

/// Prepares the wall from wallA to wallB with unit normal n for particles of radius r.
WallContact PrepareWall(FluidVector2 wallA, FluidVector2 wallB, FluidVector2 n, float r);

/// The ground field of one level texture.
class GroundField {
 public:
  /// Builds the field from w x h pixels (row y starts at y * w).
  GroundField(int32_t width, int32_t height, const FluidColor* pixels,
              const GroundSettings& settings);

  /// Resolves contact of particles 0 ... count - 1 with the ground, for radius r and the level
  /// rotation in radians; only pos changes.
  void Collide(FluidParticle* particles, int32_t count, float r, float rotation);

  /// The cells and walls, for inspection.
  const CellGrid& Cells() const { return grid_; }
  /// Number of outlines that produced walls.
  size_t OutlineCount() const { return outlineCount_; }

  /// Texture point of a world point under the current rotation.
  FluidVector2 ToTexture(FluidVector2 p) const;
  /// World point of a texture point under the current rotation.
  FluidVector2 ToWorld(FluidVector2 t) const;
  /// Sets the rotation used by the mappings (radians).
  void SetRotation(float rotation);

 private:
  void BuildWalls(const std::vector<FluidVector2>& vertices, float depth);
  void StampSegment(const GroundSegment* segment, float depth);
  // A segment in world space under the rotation and radius of one collision pass.
  struct WorldSegment {
    WallContact wall;
    uint32_t pass = 0;  // the pass it was mapped for; 0 for none
  };

  void ResolveParticle(FluidParticle& particle, int32_t place, float r);
  void ResolveInsideSolid(FluidParticle& particle, float r);
  void CollideSegment(FluidParticle& particle, const GroundSegment& segment, float r);
  FluidVector2 ToWorldDirection(FluidVector2 n) const;

  GroundSettings settings_;
  CellGrid grid_;
  size_t outlineCount_ = 0;
  float rotation_ = 0.0f;
  float cos_ = 1.0f;
  float sin_ = 0.0f;
  // Segments are mapped to world space when a pass first meets them, and kept for the passes
  // after it with the same rotation and radius (bit patterns of the last mapping's values).
  std::vector<WorldSegment> world_;
  uint32_t pass_ = 0;
  uint32_t mappedRotation_ = 0;
  uint32_t mappedR_ = 0;
};

// Inline: the collision pass maps every particle with it.
inline FluidVector2 GroundField::ToTexture(FluidVector2 p) const {
  const float scale = settings_.world2collisionScale;
  const float x = (p.x + settings_.worldCollisionOffset.x) * scale;
  const float y = (p.y + settings_.worldCollisionOffset.y) * scale;
  return {x * cos_ - y * sin_ + settings_.textureOffset.x,
          x * sin_ + y * cos_ + settings_.textureOffset.y};
}

/// Resolves a particle centre at pos (previously at prevPos) of radius r against the wall from
/// wallA to wallB with unit normal n (world space) and returns its new position: pushed out to 2r
/// from the wall shifted by r against n, or back to prevPos if that push came through the wall.
FluidVector2 CollideWithWall(FluidVector2 pos, FluidVector2 prevPos, FluidVector2 wallA,
                             FluidVector2 wallB, FluidVector2 n, float r);

/// CollideWithWall for a wall whose particle-independent part is prepared once.
FluidVector2 CollideWithWall(FluidVector2 pos, FluidVector2 prevPos, const WallContact& wall);

}  // namespace fluid_solver
