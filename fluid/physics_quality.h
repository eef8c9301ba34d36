// How much liquid the device can afford, as the game controller answers it.
#pragma once

#include <cstdint>

namespace fm {

/// Quality level of the liquid; decides its capacity and neighbour searches per step.
enum class PhysicsQuality : std::int32_t {
  Best = 0,  ///< 300 particles, a neighbour search before every half step.
  Low = 1,   ///< 200 particles, one neighbour search per frame.
};

}  // namespace fm
