/*
 * Turns the command line into Options or a single error message. Each argument is split into name
 * and value, looked up in kFlags and stored by Apply, and the first problem ends the parse. Only
 * when all arguments are read does CheckCombination judge them together, so the order of the flags
 * does not matter to it. An empty error string means success throughout.
 */
#include "app/options.h"

#include <charconv>
#include <limits>
#include <vector>

namespace fm {

namespace {

// Reads a whole decimal number in [min, max]; no sign, spaces or trailing characters.
template <class T>
std::optional<T> ParseNumber(std::string_view text, T min, T max) {
  T value{};
  const char* end = text.data() + text.size();
  // from_chars accepts a minus for signed types, so without this test "-0" would pass as 0 where
  // the minimum is 0.
  if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
  auto [stop, error] = std::from_chars(text.data(), end, value);
  // Reading stops at the first character that is not a digit, so "12x" leaves stop short of end
  // and is refused. A number too large for T, such as 4294967296 for a 32-bit seed, sets error
  // instead of wrapping round.
  if (error != std::errc() || stop != end || value < min || value > max) return std::nullopt;
  return value;
}

enum class Flag { Headless, Frames, DataDir, Seed, Dev, Level, Levels, Autoplay, Help };

struct FlagInfo {
  std::string_view name;
  Flag flag;
  // When true, a value must follow, after '=' or as the next argument; when false, giving one with
  // '=' is an error.
  bool takesValue;
};

constexpr FlagInfo kFlags[] = {
    {"--headless", Flag::Headless, false}, {"--frames", Flag::Frames, true},  {"--data-dir", Flag::DataDir, true},
    {"--seed", Flag::Seed, true},          {"--dev", Flag::Dev, false},       {"--level", Flag::Level, true},
    {"--levels", Flag::Levels, true},      {"--autoplay", Flag::Autoplay, false}, {"--help", Flag::Help, false},
};

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Stores `value` for `flag`; returns an error message, empty on success.
std::string Apply(Options& options, const FlagInfo& info, std::string_view value) {
  auto invalid = [&](const char* expected) {
    return "invalid value " + Quoted(value) + " for " + std::string(info.name) + ": expected " + expected;
  };
  switch (info.flag) {
    case Flag::Headless:
      options.headless = true;
      break;
    case Flag::Dev:
      options.dev = true;
      break;
    case Flag::Autoplay:
      options.autoplay = true;
      break;
    case Flag::Help:
      options.help = true;
      break;
    case Flag::Frames:
      // The parse result goes straight into the option, so an empty optional here means bad input,
      // not an absent flag. When a flag is repeated, the last value stays.
      options.frames = ParseNumber<std::int64_t>(value, 0, std::numeric_limits<std::int64_t>::max());
      if (!options.frames) return invalid("a whole number of frames, 0 or more");
      break;
    case Flag::Seed:
      options.seed = ParseNumber<std::uint32_t>(value, 0, std::numeric_limits<std::uint32_t>::max());
      if (!options.seed) return invalid("a whole number from 0 to 4294967295");
      break;
    case Flag::Levels:
      // Zero is refused because main passes 0 to the soak run when the flag is absent.
      options.levels = ParseNumber<int>(value, 1, std::numeric_limits<int>::max());
      if (!options.levels) return invalid("a whole number of levels, 1 or more");
      break;
    case Flag::DataDir:
      // "--data-dir=" arrives here with an empty value. It is refused because an empty dataDir
      // stands for the player's own folder; an empty level likewise leaves the choice to the
      // catalogue.
      if (value.empty()) return invalid("a folder");
      options.dataDir = std::string(value);
      break;
    case Flag::Level:
      if (value.empty()) return invalid("a level name");
      options.level = std::string(value);
      break;
  }
  return {};
}

// Flags that make no sense together; an error message, empty when the combination is usable.
std::string CheckCombination(const Options& options) {
  // Tested before the early return below, which passes every other combination without the bot.
  if (options.levels && !options.autoplay) return "--levels needs --autoplay";
  if (!options.autoplay) return {};
  if (options.frames) return "--frames cannot be used with --autoplay: the bot plays whole levels";
  if (options.dataDir.empty()) return "--autoplay needs --data-dir DIR: the bot keeps its own save, not the player's";
  return {};
}

}  // namespace

ParsedOptions ParseOptions(std::span<const std::string_view> args) {
  ParsedOptions result;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    const std::size_t equals = arg.find('=');
    // Splits at the first '=' only, so a value may contain more of them: "--seed=7" gives "--seed"
    // and "7". Without '=', find returns npos and substr keeps the whole argument.
    const std::string_view name = arg.substr(0, equals);
    const FlagInfo* info = nullptr;
    for (const FlagInfo& candidate : kFlags) {
      // Whole names are compared, so "--level" and "--levels" cannot be taken for each other and
      // the table's order is free.
      if (candidate.name == name) info = &candidate;
    }
    if (info == nullptr) {
      result.error = "unknown option " + Quoted(arg);
      return result;
    }
    std::string_view value;
    if (equals != std::string_view::npos) {
      if (!info->takesValue) {
        result.error = std::string(info->name) + " takes no value";
        return result;
      }
      value = arg.substr(equals + 1);
    } else if (info->takesValue) {
      if (i + 1 >= args.size()) {
        result.error = std::string(info->name) + " needs a value";
        return result;
      }
      // Moves the loop's index past the value, so that the value is not read again as an option.
      value = args[++i];
    }
    if (std::string error = Apply(result.options, *info, value); !error.empty()) {
      result.error = std::move(error);
      return result;
    }
  }
  // With --help the combination is not judged, so "--levels 3 --help" still shows the usage text.
  // Errors in single flags have already returned above.
  if (!result.options.help) result.error = CheckCombination(result.options);
  return result;
}

ParsedOptions ParseOptions(int argc, const char* const* argv) {
  std::vector<std::string_view> args;
  // Skips argv[0], the program's name. The views point into argv, and Apply copies the text it
  // keeps into strings, so the result does not depend on args.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return ParseOptions(std::span<const std::string_view>(args));
}

// Written by hand, not made from kFlags: a new option needs a Flag value, a table row, a case in
// Apply and a line here.
std::string UsageText() {
  return "Usage: fluidmaze [options]\n"
         "\n"
         "  --headless        run without a window, 1/60 s per frame\n"
         "  --frames N        stop after N frames\n"
         "  --data-dir DIR    keep the save file and other data in DIR\n"
         "  --seed S          seed the random generator with S (0 to 4294967295)\n"
         "  --dev             development environment: extra logging and shortcuts\n"
         "  --level NAME      start at the level NAME\n"
         "  --autoplay        let the bot play from the save in --data-dir DIR, then check\n"
         "                    the save (to the catalogue's last level unless --levels K)\n"
         "  --levels K        with --autoplay: play K levels, then stop\n"
         "  --help            show this text\n";
}

}  // namespace fm
