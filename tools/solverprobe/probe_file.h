// The solver probe's file: a FluidSimulationPars record (68 bytes), an i32 particle count N and
// N FluidParticle records (64 bytes each), all little-endian, nothing else. Loading is the one
// boundary where outside data is checked; the solver only ever sees a validated file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fluid/solver/fluid_records.h"

namespace solverprobe {

/// Bytes before the particle records: the parameters and the count.
inline constexpr size_t kHeaderBytes = sizeof(FluidSimulationPars) + sizeof(int32_t);

/// The contents of a probe file.
struct ProbeFile {
  FluidSimulationPars pars{};
  std::vector<FluidParticle> particles;
};

/// A loaded file, or the reason it could not be loaded.
struct LoadResult {
  bool ok = false;
  std::string error;  ///< names the file and what is wrong with it
  ProbeFile file;
};

/// Reads and checks a probe file.
LoadResult LoadProbeFile(const std::string& path);
/// Checks the raw bytes of a probe file; `name` is used in messages.
LoadResult ParseProbeFile(const std::vector<unsigned char>& bytes, const std::string& name);
/// The bytes of a probe file.
std::vector<unsigned char> SerializeProbeFile(const ProbeFile& file);
/// Writes a probe file; on failure returns false and sets *error.
bool SaveProbeFile(const std::string& path, const ProbeFile& file, std::string* error);

/// Runs frames as the driver does with its live settings: a search, then twice a half step
/// (no springs) and the after-collisions step with rotation 0; no ground.
void RunFrames(ProbeFile& file, int32_t frames, float dt);

}  // namespace solverprobe
