// Command-line options of the game executable.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace fm {

/// What the command line asked for.
struct Options {
  bool headless = false;                 // --headless: no window, fixed 1/60 s frames
  std::optional<std::int64_t> frames;    // --frames N: stop after N frames
  std::string dataDir;                   // --data-dir DIR: folder for the save file and logs
  std::optional<std::uint32_t> seed;     // --seed S: seed of the random generator
  bool dev = false;                      // --dev: development environment
  std::string level;                     // --level NAME: start at this level
  std::optional<int> levels;             // --levels K: play K levels (with --autoplay)
  bool autoplay = false;                 // --autoplay: the bot plays (to the catalogue's end without --levels)
  bool help = false;                     // --help: print usage and exit
};

/// Options, or the reason the command line was refused.
struct ParsedOptions {
  Options options;
  std::string error;  // empty when the command line is valid
  /// True when the command line is valid.
  bool ok() const { return error.empty(); }
};

/// Parses the arguments after the program name. Values follow their flag as the next
/// argument or after '=' (`--frames 60`, `--frames=60`); a repeated flag keeps its last value.
/// The bot's flags are refused unless usable together: --levels only with --autoplay, which
/// needs --data-dir and takes no --frames. With --help nothing else is checked.
ParsedOptions ParseOptions(std::span<const std::string_view> args);
/// Parses `argv[1..argc)`.
ParsedOptions ParseOptions(int argc, const char* const* argv);
/// The --help text.
std::string UsageText();

}  // namespace fm
