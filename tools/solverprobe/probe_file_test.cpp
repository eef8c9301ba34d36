/*
 * Checks the probe file format, the solver run and the command-line program against each other.
 * Valid files are built from a small block of liquid and serialized; the malformed ones are made
 * by altering single fields or lengths of such bytes, so each case breaks one rule. Byte offsets
 * are written out as numbers here, which makes a change in record layout fail the tests even if
 * reading and writing still agree. The program is checked by comparing its output with the same
 * run made in this process.
 */
#include "tools/solverprobe/probe_file.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "fluid/solver/liquid_scene.h"

namespace solverprobe {
namespace {

// Needs a count of at least 2, because particle 1 is marked frozen. The motion test depends on
// that particular index.
ProbeFile SampleFile(int32_t count) {
  ProbeFile file;
  file.pars = fluid_solver::scene::LiquidPars(count);
  file.particles = fluid_solver::scene::Block(count, FluidVector2{0, 0}, 6, 4.0f);
  file.particles[1].freezed = 1;
  return file;
}

// The process id keeps test processes running at the same time from overwriting each other's
// files.
std::filesystem::path TempPath(const std::string& name) {
  return std::filesystem::temp_directory_path() /
         ("solverprobe_" + std::to_string(::getpid()) + "_" + name);
}

// Writes bytes unchecked, so a test can also put a malformed file on disk.
void WriteBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(ProbeFile, TheHeaderIsTheParametersThenTheCount) {
  const ProbeFile file = SampleFile(3);
  const std::vector<unsigned char> bytes = SerializeProbeFile(file);
  ASSERT_EQ(bytes.size(), 68u + 4u + 3u * 64u);
  int32_t count = 0;
  std::memcpy(&count, bytes.data() + 68, 4);
  EXPECT_EQ(count, 3);
  float h = 0;
  std::memcpy(&h, bytes.data() + 4, 4);
  EXPECT_EQ(h, file.pars.h);
  const LoadResult back = ParseProbeFile(bytes, "sample");
  ASSERT_TRUE(back.ok) << back.error;
  // Comparing serialized bytes covers every field of the parameters and records at once.
  EXPECT_EQ(SerializeProbeFile(back.file), bytes);
}

TEST(ProbeFile, MalformedFilesAreRejectedWithAReason) {
  const std::vector<unsigned char> good = SerializeProbeFile(SampleFile(4));
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
    const char* reason;
  };
  // Changes only the count at byte 68 and leaves the records alone. A count of 5 over 4 records
  // therefore expects 392 bytes but finds 328.
  auto withCount = [&](int32_t count) {
    std::vector<unsigned char> bytes = good;
    std::memcpy(bytes.data() + 68, &count, 4);
    return bytes;
  };
  auto withH = [&](float h) {
    std::vector<unsigned char> bytes = good;
    std::memcpy(bytes.data() + 4, &h, 4);
    return bytes;
  };
  std::vector<unsigned char> badIndex = good;
  // Skips the 72-byte header and two 64-byte records, then goes 36 bytes into particle 2 to its
  // index: byte 236. Replacing the low byte turns index 2 into 7.
  badIndex[72 + 64 * 2 + 36] = 7;
  std::vector<unsigned char> longer = good;
  longer.push_back(0);
  const Case cases[] = {
      {"empty", {}, "shorter than the 72-byte header"},
      {"truncated header", std::vector<unsigned char>(good.begin(), good.begin() + 70), "header"},
      {"negative count", withCount(-1), "particle count -1"},
      {"count beyond the solver's limit", withCount(40000), "particle count 40000"},
      {"truncated records", std::vector<unsigned char>(good.begin(), good.end() - 1), "need exactly"},
      {"trailing bytes", longer, "need exactly"},
      {"count larger than the records", withCount(5), "need exactly"},
      {"zero radius", withH(0.0f), "interaction radius"},
      {"radius not a number", withH(std::nanf("")), "interaction radius"},
      {"index not its position", badIndex, "particle 2 has index 7"},
  };
  for (const Case& c : cases) {
    const LoadResult result = ParseProbeFile(c.bytes, "in.bin");
    EXPECT_FALSE(result.ok) << c.name;
    EXPECT_NE(result.error.find("in.bin: "), std::string::npos) << c.name;
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << c.name << ": " << result.error;
  }
  EXPECT_FALSE(LoadProbeFile("/nonexistent/in.bin").ok);
}

TEST(ProbeFile, RunFramesMovesTheLiquidAndParksFrozenParticles) {
  ProbeFile file = SampleFile(24);
  // Leaves out particle 1, which is frozen and gets parked far away, and so divides by the 23
  // others of the 24.
  auto meanY = [&file] {
    float sum = 0;
    for (size_t i = 0; i < file.particles.size(); ++i) sum += i == 1 ? 0.0f : file.particles[i].pos.y;
    return sum / 23.0f;
  };
  const float before = meanY();
  RunFrames(file, 20, 0.15f);
  EXPECT_EQ(file.particles[1].prevPos.x, 101000.0f);
  EXPECT_LT(meanY(), before - 0.5f);  // falls under gravity with no ground
  // Shows that the neighbour search ran and stored its result in the particles.
  EXPECT_GT(file.particles[0].neighboursCount, 0);
}

TEST(SolverProbe, RoundTripsThroughTheCommandLine) {
  const std::filesystem::path in = TempPath("in.bin");
  const std::filesystem::path out = TempPath("out.bin");
  ProbeFile file = SampleFile(30);
  WriteBytes(in, SerializeProbeFile(file));
  const std::string command = std::string(SOLVERPROBE_PATH) + " " + in.string() + " " +
                              out.string() + " --frames 3 --dt 0.15";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const LoadResult written = LoadProbeFile(out.string());
  ASSERT_TRUE(written.ok) << written.error;
  // Repeats the program's run on the untouched original with the same frame count and time step.
  // The results must agree byte for byte, so the solver has to be deterministic between processes.
  RunFrames(file, 3, 0.15f);
  EXPECT_EQ(SerializeProbeFile(written.file), SerializeProbeFile(file));

  // Ten bytes are fewer than the 72-byte header, so loading fails before any frame is run.
  WriteBytes(in, std::vector<unsigned char>(10, 0));
  const std::string bad = std::string(SOLVERPROBE_PATH) + " " + in.string() + " " + out.string() +
                          " 2>/dev/null";
  const int status = std::system(bad.c_str());
  // std::system returns a wait status, not the exit code. WIFEXITED must hold before WEXITSTATUS
  // means anything, and it keeps a crash from counting as an orderly refusal.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
  const std::string badOption = std::string(SOLVERPROBE_PATH) + " " + in.string() + " " +
                                out.string() + " --frames x 2>/dev/null";
  const int optionStatus = std::system(badOption.c_str());
  EXPECT_TRUE(WIFEXITED(optionStatus) && WEXITSTATUS(optionStatus) == 1);
  std::filesystem::remove(in);
  std::filesystem::remove(out);
}

}  // namespace
}  // namespace solverprobe
