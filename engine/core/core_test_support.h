// Test helpers for the engine core: a fixture that runs an engine, and a behaviour
// that writes every hook it receives into a shared journal.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace fm::testing {

/// The hooks received, as "name.Hook" lines in call order.
using Journal = std::vector<std::string>;

/// A fixture with a fresh engine (seed 0, 1/60 s frames) for each test, and a journal
/// that outlives it (the engine's shutdown still writes to it).
class EngineTest : public ::testing::Test {
 protected:
  Journal journal;
  Engine engine;
};

/// Collects log lines instead of printing them while it exists.
class LogCapture {
 public:
  LogCapture() : previous_(Debug::SetSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); })) {}
  ~LogCapture() { Debug::SetSink(std::move(previous_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  /// The lines logged so far.
  std::vector<std::string> lines;

 private:
  Debug::Sink previous_;
};

/// A behaviour that records its hooks in a journal and can run an action in Update.
class Recorder : public Behaviour {
 public:
  Recorder() = default;
  Recorder(Journal& journal, std::string label) : journal_(&journal), label_(std::move(label)) {}

  /// Runs once in the next Update (then cleared).
  std::function<void()> onUpdate;

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    if (onUpdate) std::exchange(onUpdate, nullptr)();
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
  void OnApplicationQuit() override { Note("Quit"); }

 private:
  void Note(const char* hook) {
    if (journal_ != nullptr) journal_->push_back(label_ + "." + hook);
  }

  Journal* journal_ = nullptr;
  std::string label_;
};

}  // namespace fm::testing
