// Test helpers for the save-file fixtures and the independent reference implementation of
// the format that sits beside them (a small program run on Mono).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fm::testing {

/// The folder of save-file fixtures (in the shared folder beside the repository, or in
/// $FM_SHARED_DIR when set).
std::filesystem::path SaveFixtureDir();
/// A fixture's path by file name.
std::filesystem::path SaveFixture(const std::string& name);
/// The names (without extension) of the fixtures that have a .gd, a .txt and a .dump file.
std::vector<std::string> SaveFixtureNames();

/// Compares two dumps in the text form line by line: float lines by key and value (so
/// "3.4028235E+38" matches "3.40282347E+38"), all others exactly. Returns the first
/// difference, or an empty string when they match.
std::string DumpDifference(const std::string& actual, const std::string& expected);

/// A file's bytes (empty when it cannot be read).
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);
/// A file's text (empty when it cannot be read).
std::string ReadText(const std::filesystem::path& path);
/// Writes bytes to a file; false on failure.
bool WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

/// What a command printed and how it ended.
struct CommandResult {
  int exitCode = -1;
  std::string out;  ///< Standard output.
  std::string err;  ///< Standard error.
};
/// Runs a shell command line (built by the caller from quoted, fixed parts) with optional
/// standard input and captures its output.
CommandResult RunCommand(const std::string& commandLine, const std::string& input = "");
/// Quotes a path or argument for the shell.
std::string ShellQuote(const std::string& text);

/// Why the reference implementation cannot run here (mono or mcs missing), or none.
std::optional<std::string> OracleUnavailableReason();
/// Runs the reference implementation with the given arguments, e.g. "dump FILE".
CommandResult RunOracle(const std::string& arguments, const std::string& input = "");

/// A fresh temporary folder, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  /// The folder.
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace fm::testing
