// autoplay_harness: a DEVELOPMENT HARNESS that plays levels with the bot's strategy and drag
// planner against the real liquid solver and collider queries, without the game. It is for
// tuning the strategy; the game itself is played by `autoplay`.
//
//   autoplay_harness --level vatu06 --level vatu11 [--max-seconds 180] [--report out.json]
//   autoplay_harness --all --jobs 8 --report out.json --markdown out.md
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "level/autoplay/autoplay_report.h"
#include "level/autoplay/autoplay_strategy.h"
#include "level/autoplay/drag_planner.h"
#include "tools/autoplay/harness/liquid_harness.h"
#include "tools/autoplay/harness/snapshot.h"
#include "tools/autoplay/harness/touch_input_replica.h"
#include "level/autoplay/level_map.h"

namespace {

using namespace fm::autoplay;

// ParseArguments fills this in, including command, the arguments joined again by spaces so that
// the Markdown report can show how the run was started.
struct Options {
  std::string levelsDir = std::string(FM_ASSETS_DIR) + "/levels";
  std::vector<std::string> levels;
  bool all = false;
  float maxSeconds = 180.0f;
  std::string report;
  std::string markdown;
  int jobs = 1;
  bool verbose = false;
  std::string snapshots;  // folder for pictures of the play
  int snapshotEvery = 60;
  fm::autoplay::harness::HarnessOptions level;
  std::string command;
};

// Plays one level until it completes or its time runs out, at 60 frames a second: 180 seconds
// allow 10800 frames. The strategy, planner and touch replica keep state between frames, so they
// are made anew for a level.
LevelResult PlayLevel(const LevelMap& map, const Options& options) {
  harness::LiquidHarness game(map, options.level);
  AutoplayStrategy strategy(map);
  DragPlanner planner(game.centerOfScreen());
  harness::TouchInputReplica touch(game.centerOfScreen());
  const int maxFrames = static_cast<int>(options.maxSeconds * 60.0f);
  while (!game.completed() && game.frames() < maxFrames) {
    // Built before Step, so the strategy decides on the state left by the previous frame, or by
    // the constructor in the first one.
    const Observation seen{game.pose(), game.particlePositions(), game.wantedItems(), game.questLevel(), &game};
    const Action action = strategy.Decide(seen);
    // The wanted rotation is not applied directly. It becomes a pointer command, and the level
    // turns by whatever the touch replica makes of that, which need not be the same angle.
    const PointerCommand pointer = planner.Plan(action.rotation, game.view());
    const float turn = touch.Apply(pointer, game.view());
    // RotateLevel also marks the play as begun, and a level without a quest cannot complete before
    // that, so a zero turn must not reach it.
    if (turn != 0.0f) game.RotateLevel(turn);
    // Taken after the turn but before the step, so the first picture is of frame 0. The parser
    // keeps snapshotEvery at 1 or more, which the remainder needs.
    if (!options.snapshots.empty() && game.frames() % options.snapshotEvery == 0) {
      char file[64];
      std::snprintf(file, sizeof file, "/%s_%05d.png", map.name.c_str(), game.frames());
      harness::WriteSnapshot(options.snapshots + file, map, strategy, seen);
    }
    game.Step();
    if (options.verbose && game.frames() % 60 == 0)
      std::fprintf(stderr, "%s %4d s: progress %3d%%, angle %7.1f -> %7.1f, stalls %d\n", map.name.c_str(),
                   game.frames() / 60, game.progress(), game.pose().rotation, strategy.targetAngle(), strategy.stalls());
  }
  LevelResult result;
  result.name = map.name;
  result.completed = game.completed();
  result.frames = game.frames();
  result.seconds = static_cast<float>(game.frames()) / 60.0f;
  result.progress = game.progress();
  result.lost = game.CountLost();
  result.coins = game.coinsCollected();
  result.keys = game.keysCollected();
  result.crystals = game.crystalsCollected();
  return result;
}

// A level that fails to load yields a result with only its name set, so the other levels still run
// and the report still lists it.
LevelResult PlayByName(const std::string& name, const Options& options) {
  auto map = LoadLevelMap(options.levelsDir, name);
  if (!map.IsOk()) {
    std::fprintf(stderr, "%s\n", map.Error().c_str());
    return {name};
  }
  return PlayLevel(map.Value(), options);
}

// The keys must match those read by FromJson, since results cross from child to parent in this
// form.
nlohmann::json ToJson(const LevelResult& r) {
  return {{"name", r.name},     {"completed", r.completed}, {"frames", r.frames}, {"seconds", r.seconds},
          {"progress", r.progress}, {"lost", r.lost},       {"coins", r.coins},   {"keys", r.keys},
          {"crystals", r.crystals}};
}

// The values fill LevelResult by position, so their order must follow its fields. A missing key
// throws.
LevelResult FromJson(const nlohmann::json& j) {
  return {j.at("name"), j.at("completed"), j.at("frames"), j.at("seconds"), j.at("progress"),
          j.at("lost"), j.at("coins"),     j.at("keys"),   j.at("crystals")};
}

void PrintResult(const LevelResult& r) {
  std::printf("%-10s %s %6.1f s progress %3d%% lost %d coins %d keys %d crystals %d\n", r.name.c_str(),
              r.passed() ? "ok  " : "FAIL", r.seconds, r.progress, r.lost, r.coins, r.keys, r.crystals);
  // Lets results show as they arrive even when the output goes to a file or a pipe, which would
  // otherwise be buffered.
  std::fflush(stdout);
}

// Plays the levels in `jobs` child processes (the solver keeps process-wide state); each child
// plays every jobs-th level and sends its results back as JSON lines.
std::vector<LevelResult> PlayAll(const std::vector<std::string>& names, const Options& options) {
  // Sized in advance because results arrive grouped by child, not in the order of names; the index
  // sent with a result puts it back in its place.
  std::vector<LevelResult> results(names.size());
  std::vector<FILE*> pipes;
  std::vector<pid_t> children;
  for (int job = 0; job < options.jobs; ++job) {
    int fds[2];
    if (pipe(fds) != 0) std::abort();
    // One job still forks, so the solver never runs in the parent.
    const pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      FILE* out = fdopen(fds[1], "w");
      // With 3 jobs and 8 names, child 1 plays levels 1, 4 and 7. A child whose number is past the
      // last name plays nothing.
      for (std::size_t i = static_cast<std::size_t>(job); i < names.size(); i += static_cast<std::size_t>(options.jobs)) {
        const LevelResult r = PlayByName(names[i], options);
        // dump() without an indent writes no line breaks, so one result is one line for the
        // parent's fgets. The flush sends it at once instead of at the child's end.
        std::fprintf(out, "%zu %s\n", i, ToJson(r).dump().c_str());
        std::fflush(out);
      }
      std::fclose(out);
      // Unlike exit, this runs no exit handlers and does not flush stdio buffers copied from the
      // parent, which could print its pending output twice.
      _exit(0);
    }
    // Must happen before the next fork. A write end still open here or inherited by a later child
    // would keep the parent's read loop from seeing the end of the file.
    close(fds[1]);
    pipes.push_back(fdopen(fds[0], "r"));
    children.push_back(child);
  }
  // Children are read one after another, so the lines of a later child wait in its pipe and are
  // printed once the earlier ones have finished.
  for (FILE* in : pipes) {
    char line[4096];
    while (std::fgets(line, sizeof line, in) != nullptr) {
      char* rest = nullptr;
      // strtoul leaves rest just after the index; the JSON parser skips the space that follows.
      const std::size_t i = std::strtoul(line, &rest, 10);
      results[i] = FromJson(nlohmann::json::parse(rest));
      PrintResult(results[i]);
    }
    std::fclose(in);
  }
  // Only after the pipes are drained: a child blocked on a full pipe would never exit, and waiting
  // for it first would hang.
  for (const pid_t child : children) waitpid(child, nullptr, 0);
  return results;
}

bool ParseArguments(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    options.command += (i > 1 ? " " : "") + arg;
    // Takes the next argument and moves i past it, so the loop does not read it as an option. When
    // none is left it returns an empty string, which makes --jobs fall back to 1.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) return {};
      options.command += std::string(" ") + argv[i + 1];
      return argv[++i];
    };
    if (arg == "--level") options.levels.push_back(value());
    else if (arg == "--all") options.all = true;
    else if (arg == "--max-seconds") options.maxSeconds = std::strtof(value().c_str(), nullptr);
    else if (arg == "--report") options.report = value();
    else if (arg == "--markdown") options.markdown = value();
    else if (arg == "--levels-dir") options.levelsDir = value();
    else if (arg == "--jobs") options.jobs = std::max(1, std::atoi(value().c_str()));
    else if (arg == "--verbose") options.verbose = true;
    else if (arg == "--snapshots") options.snapshots = value();
    else if (arg == "--snapshot-every") options.snapshotEvery = std::max(1, std::atoi(value().c_str()));
    else if (arg == "--coins") options.level.coinsLevel = true;
    else if (arg == "--no-quest") options.level.quest = false;
    else if (arg == "--seed") options.level.seed = static_cast<std::uint32_t>(std::strtoul(value().c_str(), nullptr, 10));
    else {
      std::fprintf(stderr, "unknown argument %s\n", arg.c_str());
      return false;
    }
  }
  // Without a level to play the parse also counts as failed, which leads main to print the usage.
  return options.all || !options.levels.empty();
}

}  // namespace

// Exits with 2 for bad arguments, 0 when AllPassed holds for the report and 1 otherwise. A report
// that cannot be written is only announced and does not change the code.
int main(int argc, char** argv) {
  Options options;
  if (!ParseArguments(argc, argv, options)) {
    std::fprintf(stderr, "usage: autoplay_harness (--level NAME)... | --all [--max-seconds S] [--jobs N] "
                         "[--coins] [--no-quest] [--seed N] [--report FILE.json] [--markdown FILE.md] [--verbose] [--snapshots DIR] [--snapshot-every N]\n");
    return 2;
  }
  std::vector<std::string> names = options.levels;
  // Replaces levels named by --level rather than adding to them.
  if (options.all) names = ListLevels(options.levelsDir);
  Report report;
  report.levels = PlayAll(names, options);
  if (!options.report.empty()) {
    const auto written = WriteTextFile(options.report, ReportJson(report));
    if (!written.IsOk()) std::fprintf(stderr, "%s\n", written.Error().c_str());
  }
  if (!options.markdown.empty()) {
    const auto written = WriteTextFile(options.markdown,
        ReportMarkdown(report, "Autoplay harness run", "build/release/tools/autoplay/autoplay_harness " + options.command,
                       "Played in the development harness (the liquid and the maze without the game)."));
    if (!written.IsOk()) std::fprintf(stderr, "%s\n", written.Error().c_str());
  }
  int passed = 0;
  // Sums the time played in the levels, not the time the run took, which is shorter or longer
  // depending on jobs and speed.
  double seconds = 0;
  for (const LevelResult& r : report.levels) {
    passed += r.passed() ? 1 : 0;
    seconds += r.seconds;
  }
  std::printf("%d of %zu passed, %.1f game seconds\n", passed, report.levels.size(), seconds);
  return AllPassed(report) ? 0 : 1;
}
