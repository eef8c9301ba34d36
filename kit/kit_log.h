// Where the kit reports what it could not use: a damaged settings file, an unknown configuration
// field, a missing string. Nothing here is fatal; every report names the source and the problem.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

/// Collects the kit's problem reports and forwards each one to a sink (stderr by default).
class KitLog {
 public:
  /// Receives each report as it is made.
  using Sink = std::function<void(std::string_view message)>;

  /// A log that writes every report to stderr.
  KitLog();

  /// Records `message` and hands it to the sink.
  void Report(std::string message);
  /// Replaces the sink; an empty sink keeps reports silent (they are still recorded).
  void SetSink(Sink sink);
  /// Every report made so far, oldest first.
  const std::vector<std::string>& Messages() const { return messages_; }

 private:
  Sink sink_;
  std::vector<std::string> messages_;
};

}  // namespace kit
