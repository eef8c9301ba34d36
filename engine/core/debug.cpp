/*
 * Routes log calls through one writer, which hands the line to the installed sink or, without one,
 * prints it to stderr behind a severity prefix. The sink and the development flag share one
 * process-wide state that has no locking.
 */
#include "engine/core/debug.h"

#include <cstdio>
#include <utility>

namespace fm {

namespace {

struct LogState {
  Debug::Sink sink;
  bool development = false;
};

LogState& State() {
  static LogState state;
  return state;
}

void Write(LogLevel level, std::string_view message) {
  LogState& state = State();
  if (state.sink) {
    state.sink(level, message);
    return;
  }
  const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  // The precision argument bounds the read, since a string_view need not end in a null character.
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
}

}  // namespace

void Debug::Log(std::string_view message) { Write(LogLevel::Info, message); }

void Debug::LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }

void Debug::LogError(std::string_view message) { Write(LogLevel::Error, message); }

void Debug::DevLog(std::string_view message) {
  if (State().development) Write(LogLevel::Info, message);
}

bool Debug::isDevelopment() { return State().development; }

void Debug::SetDevelopment(bool on) { State().development = on; }

Debug::Sink Debug::SetSink(Sink sink) { return std::exchange(State().sink, std::move(sink)); }

}  // namespace fm
