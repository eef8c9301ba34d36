// The whole catalogue: regenerating gives the committed files byte for byte, every level
// passes the level check, and the catalogue holds the kinds of level it promises.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "tools/levelgen/catalogue.h"
#include "tools/levelgen/level_check.h"
#include "tools/levelgen/level_files.h"
#include "tools/levelgen/level_plan.h"

namespace levelgen {
namespace {

namespace fs = std::filesystem;

const fs::path kLevels = fs::path(FM_ASSETS_DIR) / "levels";

// Binary mode keeps line endings untouched for the byte comparison. A file that cannot be opened
// reads as an empty string, so a missing level file shows up as a mismatch with its generated
// bytes.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Generator, SameNameGivesIdenticalFiles) {
  for (int position : {0, 37, 118}) {
    const auto first = GenerateLevelFiles(position);
    const auto second = GenerateLevelFiles(position);
    // Fatal on a mismatch, because the loop below indexes both lists by the same k.
    ASSERT_EQ(first.size(), second.size());
    for (size_t k = 0; k < first.size(); ++k) {
      EXPECT_EQ(first[k].name, second[k].name);
      // Compared inside EXPECT_TRUE so that a failure prints the file's name rather than both
      // contents.
      EXPECT_TRUE(first[k].bytes == second[k].bytes) << first[k].name;
    }
  }
}

TEST(Catalogue, RolesAreSpacedAndDisjoint) {
  int quests = 0, gifts = 0;
  for (int i = 0; i < static_cast<int>(LevelNames().size()); ++i) {
    EXPECT_FALSE(IsQuestPosition(i) && IsGiftPosition(i)) << i;
    if (IsQuestPosition(i)) {
      EXPECT_GE(i, 7);
      ++quests;
    }
    gifts += IsGiftPosition(i);
  }
  // Positions 7 to 147 in steps of ten give 15 quests. The multiples of 12 up to 144 give 12
  // gifts; 48 and 108 fall on quests and move to 49 and 109, so none is lost.
  EXPECT_EQ(quests, 15);
  EXPECT_EQ(gifts, 12);
  const Json roles = Json::parse(RolesJson());
  const std::string quest = roles["quest_levels"];
  EXPECT_EQ(quest.find(' '), std::string::npos);
  EXPECT_EQ(quest.substr(0, quest.find(',')), LevelNames()[7]);
}

// Regenerates every level (in parallel), compares with the committed files, checks each.
TEST(Catalogue, RegeneratesCommittedLevelsThatPassTheirChecks) {
  const auto& names = LevelNames();
  std::vector<std::vector<GeneratedFile>> files(names.size());
  // Workers draw the next index from this counter, so each slot of files is written by one thread
  // and needs no lock. The vector is sized beforehand and must not grow while they run.
  std::atomic<size_t> next{0};
  std::vector<std::thread> threads;
  // hardware_concurrency may return 0 when the count is unknown; the clamp still starts one
  // worker.
  for (unsigned t = 0; t < std::clamp(std::thread::hardware_concurrency(), 1u, 8u); ++t) {
    threads.emplace_back([&]() {
      for (size_t k = next++; k < names.size(); k = next++) files[k] = GenerateLevelFiles(static_cast<int>(k));
    });
  }
  for (std::thread& t : threads) t.join();

  // Besides the generated files: the format reference and the autoplay bot's report.
  std::set<std::string> expected{"roles.json", "FORMAT.md", "REPORT.md"};
  EXPECT_EQ(ReadFile(kLevels / "roles.json"), RolesFile().bytes);
  std::map<std::string, int> counts;
  for (size_t k = 0; k < names.size(); ++k) {
    SCOPED_TRACE(names[k]);
    for (const GeneratedFile& f : files[k]) {
      expected.insert(f.name);
      EXPECT_TRUE(ReadFile(kLevels / f.name) == f.bytes) << f.name << " differs from the committed file";
    }
    const LevelPlan plan = MakeLevelPlan(static_cast<int>(k));
    // Relies on the level scene being the first file generated for a level.
    const LevelCheckReport r = CheckLevelScene(Json::parse(files[k][0].bytes), plan.quest);
    for (const std::string& p : r.problems) ADD_FAILURE() << p;
    EXPECT_TRUE(r.key);
    counts[r.cameraType] += 1;
    // Adds one per level that has any pieces, not the number of pieces; the tallies below work the
    // same way.
    counts["pieces"] += r.pieces > 0;
    counts["coins"] += r.coins > 0;
    counts["hidden"] += r.hiddenSprites > 0;
    counts["quest"] += r.crystals > 0;
  }
  // The reverse check: a file left behind by a renamed or dropped level fails here, as no
  // generated name accounts for it.
  for (const auto& entry : fs::directory_iterator(kLevels))
    EXPECT_TRUE(expected.count(entry.path().filename().string())) << "stray file " << entry.path();
  // A camera type that never occurred reads as 0 from the map and so fails its minimum.
  EXPECT_GE(counts["ScaleToFit"], 10);
  EXPECT_GE(counts["MoveToFitFluid"], 10);
  EXPECT_GE(counts["pieces"], 15);
  EXPECT_GE(counts["coins"], 10);
  EXPECT_GE(counts["hidden"], 10);
  EXPECT_EQ(counts["quest"], 15);
}

}  // namespace
}  // namespace levelgen
