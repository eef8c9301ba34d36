/*
 * Exercises the frame loop through its visible effects: the order of steps, the removal of stage
 * callbacks, clock values and repeatability from a seed. The order test lets stage callbacks and
 * two behaviours write to one journal, so the sequence of entries is the sequence of steps. The
 * reproducibility test works without the fixture and builds its engines one after another, since
 * only one may exist at a time.
 */
#include "engine/core/engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/core_test_support.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

namespace fm {
namespace {

using ::testing::ElementsAre;
using testing::EngineTest;
using testing::Journal;

// Notes every step of the frame it takes part in.
class StageProbe : public Behaviour {
 public:
  explicit StageProbe(Journal& journal) : journal_(journal) {}
  Ref<GameObject> doomed;

 protected:
  void Start() override {
    journal_.push_back("start");
    StartCoroutine(Waits());
  }
  void Update() override {
    journal_.push_back("update");
    // Requested during Update of frame 1, yet the destroy entry must come last in that frame.
    if (Time::frameCount() == 1) Destroy(doomed.get());
  }
  void LateUpdate() override { journal_.push_back("late"); }

 private:
  // The first wait ends late in frame 1; the NextFrame wait begun there resumes in frame 2,
  // between Update and the tweens.
  Coroutine Waits() {
    co_await EndOfFrame{};
    journal_.push_back("end of frame");
    co_await NextFrame{};
    journal_.push_back("next frame");
  }
  Journal& journal_;
};

class Doomed : public Behaviour {
 public:
  explicit Doomed(Journal& journal) : journal_(journal) {}

 protected:
  void OnDestroy() override { journal_.push_back("destroy"); }

 private:
  Journal& journal_;
};

TEST_F(EngineTest, OneFrameRunsItsStepsInOrder) {
  FrameHook input = engine.AddFrameStage(FrameStage::Input, [&] { journal.push_back("input"); });
  FrameHook tweens = engine.AddFrameStage(FrameStage::Tweens, [&] { journal.push_back("tweens"); });
  FrameHook render = engine.AddFrameStage(FrameStage::Render, [&] { journal.push_back("render"); });
  FrameHook ui = engine.AddFrameStage(FrameStage::UI, [&] { journal.push_back("ui"); });
  GameObject& victim = GameObject::Create("victim");
  victim.AddComponent<Doomed>(journal);
  // Setting doomed after AddComponent returns is early enough, because it is first read in Update.
  GameObject::Create("probe").AddComponent<StageProbe>(journal).doomed = &victim;

  engine.RunFrames(2);
  EXPECT_THAT(journal, ElementsAre("input", "start", "update", "tweens", "late", "render", "ui", "end of frame",
                                   "destroy",  // frame 1
                                   "input", "update", "next frame", "tweens", "late", "render", "ui"));
}

TEST_F(EngineTest, RemovedHooksStopRunningEvenFromInsideTheirOwnStage) {
  int runs = 0;
  FrameHook hook;
  // The hook is declared beforehand so that the callback can capture it by reference and
  // unregister itself on its first run.
  hook = engine.AddFrameStage(FrameStage::Tweens, [&] {
    ++runs;
    hook.Remove();
  });
  engine.RunFrames(3);
  EXPECT_EQ(runs, 1);
  {
    FrameHook scoped = engine.AddFrameStage(FrameStage::UI, [&] { ++runs; });
    engine.Step();
  }
  // Leaving the block unregistered the scoped hook, so this frame adds no run and the total stays
  // at 1 + 1 = 2.
  engine.Step();
  EXPECT_EQ(runs, 2);
}

TEST_F(EngineTest, ClockAdvancesByTheFixedFrameTime) {
  engine.RunFrames(60);
  EXPECT_EQ(Time::frameCount(), 60);
  // Adding 1/60 sixty times accumulates rounding error, hence the tolerance.
  EXPECT_NEAR(Time::timeAsDouble(), 1.0, 1e-9);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 60.0f);
  Time::SetTimeScale(0.5f);
  engine.Step();
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f / 60.0f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 60.0f);
  Time::SetTargetFrameRate(60);
  EXPECT_EQ(Time::targetFrameRate(), 60);
}

TEST(EngineReproducibilityTest, SameSeedAndStepsGiveTheSameRun) {
  auto run = [](std::uint32_t seed) {
    // Construction seeds the shared generator, and the engine is gone when the lambda returns, so
    // the next run can create its own.
    Engine engine({.seed = seed});
    std::vector<int> draws;
    FrameHook hook = engine.AddFrameStage(FrameStage::Input, [&] { draws.push_back(Random::Range(0, 1000)); });
    engine.RunFrames(20);
    return draws;
  };
  EXPECT_EQ(run(42), run(42));
  EXPECT_NE(run(42), run(43));
}

}  // namespace
}  // namespace fm
