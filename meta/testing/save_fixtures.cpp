/*
 * Finds the save-file fixtures, compares text dumps and runs shell commands for the tests. The
 * oracle calls go through RunCommand, which passes input and output through files in a TempDir and
 * turns the shell's status into an exit code. Paths placed in a command line go through ShellQuote
 * first. DumpDifference splits both dumps into lines and falls back to comparing float values
 * where the text differs.
 */
#include "meta/testing/save_fixtures.h"

#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace fm::testing {

std::filesystem::path SaveFixtureDir() {
  // The shared folder sits beside the repository; FM_SHARED_DIR in the environment overrides it.
  const char* shared = std::getenv("FM_SHARED_DIR");
  // An empty variable counts as unset. The second FM_SHARED_DIR is a macro fixed at build time,
  // not the environment variable of the same name.
  return std::filesystem::path(shared && *shared ? shared : FM_SHARED_DIR) / "fixtures" / "save-format";
}

std::filesystem::path SaveFixture(const std::string& name) { return SaveFixtureDir() / name; }

std::vector<std::string> SaveFixtureNames() {
  std::vector<std::string> names;
  std::error_code ignored;
  // With the error code passed in, a missing folder gives an empty list instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(SaveFixtureDir(), ignored)) {
    const auto& path = entry.path();
    if (path.extension() != ".gd") continue;
    const std::string stem = path.stem().string();
    if (std::filesystem::exists(SaveFixture(stem + ".txt")) && std::filesystem::exists(SaveFixture(stem + ".dump"))) {
      names.push_back(stem);
    }
  }
  // Directory order is unspecified, so sorting keeps the list the same from run to run.
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

// A final line break adds no empty line: "a" and "a\n" both give one line, while "a\n\n" gives "a"
// and an empty one. DumpDifference relies on this and checks the final break separately.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// "f:KEY=VALUE" with the value parsed; false for other lines or unparsable values.
bool SplitFloatLine(const std::string& line, std::string& key, float& value) {
  if (line.rfind("f:", 0) != 0) return false;
  // The key's '=' signs are escaped, so the last '=' separates the value.
  const std::size_t equals = line.rfind('=');
  if (equals == std::string::npos) return false;
  // The key starts after "f:". In "f:Speed=1.5" the last '=' is at index 7, so the key is the 5
  // characters from index 2 and the number is "1.5".
  key = line.substr(2, equals - 2);
  const std::string number = line.substr(equals + 1);
  if (number == "NaN") {
    value = NAN;
  } else if (number == "Infinity" || number == "-Infinity") {
    value = number[0] == '-' ? -INFINITY : INFINITY;
  } else {
    char* end = nullptr;
    value = std::strtof(number.c_str(), &end);
    // The whole text has to be consumed, so "1.5x" is rejected and the caller falls back to the
    // exact comparison.
    if (end != number.c_str() + number.size()) return false;
  }
  return true;
}

}  // namespace

std::string DumpDifference(const std::string& actual, const std::string& expected) {
  const auto a = Lines(actual);
  const auto e = Lines(expected);
  for (std::size_t i = 0; i < std::max(a.size(), e.size()); ++i) {
    // The shorter dump is padded with a marker, so a surplus line in the other one is reported
    // with its line number.
    const std::string got = i < a.size() ? a[i] : "<nothing>";
    const std::string want = i < e.size() ? e[i] : "<nothing>";
    if (got == want) continue;
    std::string keyA, keyE;
    float valueA, valueE;
    // Reached only when the texts differ. NaN is unequal to itself, so two NaN values need their
    // own test to count as a match.
    if (SplitFloatLine(got, keyA, valueA) && SplitFloatLine(want, keyE, valueE) && keyA == keyE &&
        (valueA == valueE || (std::isnan(valueA) && std::isnan(valueE)))) {
      continue;
    }
    return "line " + std::to_string(i + 1) + ": got \"" + got + "\", expected \"" + want + "\"";
  }
  // Lines hides a final line break, so "a" against "a\n" passes the loop above and is told apart
  // only here.
  if (actual.size() != expected.size() && actual.size() > 0 && expected.size() > 0 &&
      (actual.back() == '\n') != (expected.back() == '\n')) {
    return "the final line break differs";
  }
  return {};
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

std::string ShellQuote(const std::string& text) {
  std::string out = "'";
  for (const char c : text) {
    if (c == '\'') {
      // Nothing can be escaped inside single quotes, so the quoting is closed, an escaped quote
      // added and the quoting reopened: it's becomes 'it'\''s'.
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

CommandResult RunCommand(const std::string& commandLine, const std::string& input) {
  // Has to outlive the command and both reads below, because its destructor deletes the three
  // files.
  TempDir scratch;
  const auto in = scratch.path() / "in";
  const auto out = scratch.path() / "out";
  const auto err = scratch.path() / "err";
  WriteBytes(in, std::vector<std::uint8_t>(input.begin(), input.end()));
  // The parentheses make the redirections cover the whole command line, even when it holds several
  // commands.
  const std::string full = "(" + commandLine + ") <" + ShellQuote(in.string()) + " >" + ShellQuote(out.string()) +
                           " 2>" + ShellQuote(err.string());
  CommandResult result;
  const int status = std::system(full.c_str());
  // system returns a wait status, not an exit code. A shell that could not be started or was ended
  // by a signal is reported as -1.
  result.exitCode = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadText(out);
  result.err = ReadText(err);
  return result;
}

std::optional<std::string> OracleUnavailableReason() {
  for (const char* tool : {"mono", "mcs"}) {
    if (RunCommand(std::string("command -v ") + tool).exitCode != 0) {
      return std::string(tool) + " is not installed (Debian package mono-devel); the reference implementation cannot run";
    }
  }
  return std::nullopt;
}

CommandResult RunOracle(const std::string& arguments, const std::string& input) {
  // The reference program is built once into the build tree, outside the read-only fixtures.
  const std::string exe = std::string(FM_ORACLE_CACHE_DIR) + "/nrbf-oracle.exe";
  // The assignment in front of sh sets the variable for that process only. The arguments are
  // appended unquoted so that the shell splits them, which leaves quoting a path inside them to
  // the caller.
  return RunCommand("NRBF_ORACLE_EXE=" + ShellQuote(exe) + " sh " + ShellQuote(SaveFixture("run-oracle.sh").string()) +
                        " " + arguments,
                    input);
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "fm-test-XXXXXX").string();
  // mkdtemp replaces the X characters in place, hence the writable string. On failure path_ stays
  // empty and the destructor removes nothing.
  if (mkdtemp(pattern.data())) path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

}  // namespace fm::testing
