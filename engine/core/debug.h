// The engine log. Messages go to stderr by default; tests can redirect them.
// Development mode (the --dev flag, or a debug build) enables extra logging and shortcuts.
#pragma once

#include <functional>
#include <string_view>

namespace fm {

/// Severity of a log line.
enum class LogLevel { Info, Warning, Error };

/// The engine log and the development-mode switch.
class Debug {
 public:
  /// Receives every log line; replaces the default stderr writer.
  using Sink = std::function<void(LogLevel, std::string_view)>;

  /// Logs an informational line.
  static void Log(std::string_view message);
  /// Logs a warning.
  static void LogWarning(std::string_view message);
  /// Logs an error.
  static void LogError(std::string_view message);
  /// Logs only in the development environment.
  static void DevLog(std::string_view message);

  /// True when running in the development environment.
  static bool isDevelopment();
  /// Switches the development environment on or off.
  static void SetDevelopment(bool on);

  /// Replaces the writer (an empty sink restores stderr); returns the previous one.
  static Sink SetSink(Sink sink);
};

}  // namespace fm
