// levelgen: writes every level of the catalogue (scene, maze picture, piece pictures,
// channel graph) and the roles file into a folder, by default the game's assets/levels.
//
//   levelgen [--out DIR] [--jobs N] [--only NAME[,NAME...]]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tools/levelgen/catalogue.h"
#include "tools/levelgen/level_files.h"

namespace fs = std::filesystem;
using namespace levelgen;

namespace {

// Writes beside the target and then renames, so a failed write leaves the previous file in place.
// The inner block closes the stream first, so that all bytes are flushed before the rename.
bool WriteFile(const fs::path& path, const std::string& bytes) {
  const fs::path tmp = path.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);
  return !ec;
}

int Usage() {
  std::fprintf(stderr, "usage: levelgen [--out DIR] [--jobs N] [--only NAME[,NAME...]]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path out = fs::path(FM_ASSETS_DIR) / "levels";
  // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into one
  // worker.
  unsigned jobs = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::set<std::string> only;
  for (int a = 1; a < argc; ++a) {
    const std::string arg = argv[a];
    // Every option takes a value, so a lone last argument of any kind prints the usage.
    if (a + 1 >= argc) return Usage();
    const std::string value = argv[++a];
    if (arg == "--out") {
      out = value;
    } else if (arg == "--jobs") {
      // Text that is not a number reads as 0 and is raised to 1.
      jobs = static_cast<unsigned>(std::clamp(std::atoi(value.c_str()), 1, 64));
    } else if (arg == "--only") {
      size_t start = 0;
      // For "a,b" the first pass inserts "a" and moves start to 2; the second finds no comma,
      // takes the length 3 as the end, inserts "b" and leaves start at 4, past the end. Repeated
      // --only options add up.
      while (start <= value.size()) {
        const size_t comma = std::min(value.find(',', start), value.size());
        only.insert(value.substr(start, comma - start));
        start = comma + 1;
      }
    } else {
      return Usage();
    }
  }
  std::error_code ec;
  fs::create_directories(out, ec);
  if (ec) {
    std::fprintf(stderr, "levelgen: cannot create %s: %s\n", out.string().c_str(), ec.message().c_str());
    return 1;
  }

  const auto& names = LevelNames();
  std::vector<int> todo;
  // Names that match no level are ignored as long as another one matches.
  for (int i = 0; i < static_cast<int>(names.size()); ++i)
    if (only.empty() || only.count(names[i])) todo.push_back(i);
  if (todo.empty()) {
    std::fprintf(stderr, "levelgen: no level matches --only\n");
    return 2;
  }

  const auto began = std::chrono::steady_clock::now();
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex lock;
  std::set<std::string> written;
  // Each worker takes the next index from the atomic counter, so no level is built twice.
  // Exceptions are caught inside the loop, because one leaving a thread would end the program; the
  // worker then goes on with other levels. The mutex guards both the set of written names and the
  // error output.
  auto work = [&]() {
    for (size_t k = next++; k < todo.size(); k = next++) {
      try {
        for (const GeneratedFile& f : GenerateLevelFiles(todo[k])) {
          if (!WriteFile(out / f.name, f.bytes)) throw std::runtime_error("cannot write " + f.name);
          const std::lock_guard<std::mutex> guard(lock);
          written.insert(f.name);
        }
      } catch (const std::exception& e) {
        const std::lock_guard<std::mutex> guard(lock);
        std::fprintf(stderr, "levelgen: %s\n", e.what());
        failed = true;
      }
    }
  };
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < jobs; ++t) threads.emplace_back(work);
  for (std::thread& t : threads) t.join();
  // Stopping here keeps a failed run from reaching the clean-up, where files missing from the
  // written set would be deleted.
  if (failed) return 1;

  const GeneratedFile roles = RolesFile();
  if (!WriteFile(out / roles.name, roles.bytes)) {
    std::fprintf(stderr, "levelgen: cannot write %s\n", roles.name.c_str());
    return 1;
  }
  // roles.json counts as a generated name, so without this entry the clean-up would delete the
  // file just written.
  written.insert(roles.name);

  // A full run removes generated files of an earlier version that this one no longer makes.
  if (only.empty()) {
    // After an --only run the written set lacks the other levels, and this loop would remove their
    // files. Files whose names the generator does not own are left alone.
    for (const auto& entry : fs::directory_iterator(out)) {
      const std::string name = entry.path().filename().string();
      if (IsGeneratedName(name) && !written.count(name)) fs::remove(entry.path(), ec);
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf("levelgen: %zu levels, %zu files in %s (%.1f s)\n", todo.size(), written.size(),
              out.string().c_str(), seconds);
  return 0;
}
