// solverprobe: runs the native solver on a particle file, as the driver would, and writes the
// result in the same form.
//
//   solverprobe IN OUT [--frames K] [--dt DT]
//
// IN and OUT hold a FluidSimulationPars record (68 bytes), an i32 count N and N FluidParticle
// records (64 bytes each). Each frame is one neighbour search and two half steps of DT / 2 with
// no springs, no colliders and no ground. Defaults: 1 frame, DT 0.15.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/solverprobe/probe_file.h"

namespace {

constexpr const char* kUsage =
    "usage: solverprobe IN OUT [--frames K] [--dt DT]\n"
    "  runs K frames (default 1) of the liquid solver on the particles in IN and writes OUT;\n"
    "  each frame is a neighbour search and two half steps of DT / 2 (default DT 0.15)\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "solverprobe: %s\n", message.c_str());
  return 1;
}

bool ParseInt(const char* text, long* value) {
  char* end = nullptr;
  errno = 0;
  *value = std::strtol(text, &end, 10);
  return errno == 0 && end != text && *end == '\0';
}

bool ParseFloat(const char* text, float* value) {
  char* end = nullptr;
  errno = 0;
  *value = std::strtof(text, &end);
  return errno == 0 && end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  std::string in;
  std::string out;
  long frames = 1;
  float dt = 0.15f;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--frames" || arg == "--dt") {
      if (i + 1 >= argc) return Fail(arg + " needs a value\n" + kUsage);
      const char* value = argv[++i];
      if (arg == "--frames" && (!ParseInt(value, &frames) || frames < 0 || frames > 100000000)) {
        return Fail(std::string("--frames must be a whole number from 0 to 100000000, not '") +
                    value + "'");
      }
      if (arg == "--dt" && (!ParseFloat(value, &dt) || !(dt > 0.0f) || !std::isfinite(dt))) {
        return Fail(std::string("--dt must be a positive number, not '") + value + "'");
      }
    } else if (!arg.empty() && arg[0] == '-') {
      return Fail("unknown option '" + arg + "'\n" + kUsage);
    } else if (in.empty()) {
      in = arg;
    } else if (out.empty()) {
      out = arg;
    } else {
      return Fail("too many arguments\n" + std::string(kUsage));
    }
  }
  if (in.empty() || out.empty()) return Fail(std::string("IN and OUT are required\n") + kUsage);

  solverprobe::LoadResult loaded = solverprobe::LoadProbeFile(in);
  if (!loaded.ok) return Fail(loaded.error);
  solverprobe::RunFrames(loaded.file, static_cast<int32_t>(frames), dt);
  std::string error;
  if (!solverprobe::SaveProbeFile(out, loaded.file, &error)) return Fail(error);
  return 0;
}
