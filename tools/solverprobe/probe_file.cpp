/*
 * Converts between a probe file's raw bytes and a ProbeFile in memory, and steps the particles
 * through the solver. Loading reads the whole file and hands it to the parser, which checks size,
 * count, radius and indices before it reports success. Saving serializes first and then writes the
 * buffer in one go. Running frames changes the particles in place and relies on the indices and
 * count having passed those checks. Records are copied as raw memory, so the file layout is the
 * structs' own layout.
 */
#include "tools/solverprobe/probe_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "fluid/solver/fluid_solver.h"
#include "fluid/solver/neighbour_search.h"

namespace solverprobe {
namespace {

// Leaves `ok` at its default of false, so a result built here can't be mistaken for a loaded file.
LoadResult Failure(const std::string& name, const std::string& what) {
  LoadResult result;
  result.error = name + ": " + what;
  return result;
}

}  // namespace

LoadResult LoadProbeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Failure(path, "cannot be opened for reading");
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  if (in.bad()) return Failure(path, "could not be read");
  return ParseProbeFile(bytes, path);
}

LoadResult ParseProbeFile(const std::vector<unsigned char>& bytes, const std::string& name) {
  // Must come before the copies below, which read the full header without looking at the size.
  if (bytes.size() < kHeaderBytes) {
    return Failure(name, "is " + std::to_string(bytes.size()) + " bytes long, shorter than the " +
                             std::to_string(kHeaderBytes) + "-byte header (parameters and count)");
  }
  LoadResult result;
  std::memcpy(&result.file.pars, bytes.data(), sizeof(FluidSimulationPars));
  int32_t count = 0;
  std::memcpy(&count, bytes.data() + sizeof(FluidSimulationPars), sizeof(count));
  // The limit itself is refused, so the largest accepted count is one below it. Ruling out
  // negatives here also keeps the cast to size_t below from turning into a huge number.
  if (count < 0 || count >= fluid_solver::kCapacityLimit) {
    return Failure(name, "has particle count " + std::to_string(count) + " at byte " +
                             std::to_string(sizeof(FluidSimulationPars)) + "; it must be 0 to " +
                             std::to_string(fluid_solver::kCapacityLimit - 1));
  }
  // Widened to size_t before multiplying so the product isn't computed in 32 bits. For 4 particles
  // this gives 72 + 4 * 64 = 328 bytes, and one byte more or less is refused.
  const size_t expected = kHeaderBytes + static_cast<size_t>(count) * sizeof(FluidParticle);
  if (bytes.size() != expected) {
    return Failure(name, "is " + std::to_string(bytes.size()) + " bytes long; " +
                             std::to_string(count) + " particles need exactly " +
                             std::to_string(expected));
  }
  const float h = result.file.pars.h;
  // Written as !(h > 0) because every comparison with NaN is false, so NaN is refused along with
  // zero and negatives. Infinity passes that test and needs the second one.
  if (!(h > 0.0f) || !std::isfinite(h)) {
    return Failure(name, "has interaction radius h = " + std::to_string(h) +
                             "; it must be a positive number");
  }
  result.file.particles.resize(static_cast<size_t>(count));
  // An empty vector may return a null data pointer, which memcpy must not be given even for zero
  // bytes.
  if (count > 0) {
    std::memcpy(result.file.particles.data(), bytes.data() + kHeaderBytes,
                static_cast<size_t>(count) * sizeof(FluidParticle));
  }
  for (int32_t i = 0; i < count; ++i) {
    if (result.file.particles[i].index != i) {
      return Failure(name, "particle " + std::to_string(i) + " has index " +
                               std::to_string(result.file.particles[i].index) +
                               "; each particle's index must equal its position");
    }
  }
  result.ok = true;
  return result;
}

std::vector<unsigned char> SerializeProbeFile(const ProbeFile& file) {
  const auto count = static_cast<int32_t>(file.particles.size());
  std::vector<unsigned char> bytes(kHeaderBytes + file.particles.size() * sizeof(FluidParticle));
  std::memcpy(bytes.data(), &file.pars, sizeof(FluidSimulationPars));
  std::memcpy(bytes.data() + sizeof(FluidSimulationPars), &count, sizeof(count));
  if (count > 0) {
    std::memcpy(bytes.data() + kHeaderBytes, file.particles.data(),
                file.particles.size() * sizeof(FluidParticle));
  }
  return bytes;
}

bool SaveProbeFile(const std::string& path, const ProbeFile& file, std::string* error) {
  const std::vector<unsigned char> bytes = SerializeProbeFile(file);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // Write is skipped if the open failed. Closing flushes buffered data and records a failure in
  // the stream, so the single check after it covers opening, writing and flushing.
  if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    *error = path + ": could not be written";
    return false;
  }
  return true;
}

void RunFrames(ProbeFile& file, int32_t frames, float dt) {
  const auto count = static_cast<int32_t>(file.particles.size());
  // The driver's pair array holds N (N + 1) / 2 records; no search can fill more than
  // N * kMaxNeighbours / 2, so a larger array would change nothing.
  const size_t driverPairs = static_cast<size_t>(count) * (static_cast<size_t>(count) + 1) / 2;
  // The added 1 makes up for the half lost when the product is odd. With no particles the driver's
  // size is 0, and the outer max still leaves one record, so the array is never empty.
  const size_t neededPairs = static_cast<size_t>(count) * fluid_solver::kMaxNeighbours / 2 + 1;
  std::vector<FluidPair> pairs(std::max<size_t>(std::min(driverPairs, neededPairs), 1));
  FluidInit(count, &file.pars);
  FluidResetGround();
  const float half = dt * 0.5f;
  for (int32_t frame = 0; frame < frames; ++frame) {
    // One search serves both half steps of the frame. The pair array is allocated once, outside
    // the loop, and handed to every search.
    FluidUpdateNeighbours(file.particles.data(), count, pairs.data(),
                          static_cast<int32_t>(pairs.size()), &file.pars);
    for (int iteration = 0; iteration < 2; ++iteration) {
      FluidStepBeforeCollisions(file.particles.data(), count, &file.pars, nullptr, 0, half);
      FluidStepAfterCollisions(file.particles.data(), count, &file.pars, half, 0.0f);
    }
  }
}

}  // namespace solverprobe
