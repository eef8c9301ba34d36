/*
 * Checks when routines resume, and when their frames are freed, by running a real engine frame by
 * frame. Most timing tests compare a journal of "frame:label" lines, where marks from Update,
 * LateUpdate and two stage hooks show between which steps a routine went on. The lifetime tests
 * use counters instead: guards inside coroutine frames count destructions, and flags or tick
 * counts show how far a body got. Routines started before the first Step run their opening part in
 * frame 0.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/core_test_support.h"
#include "engine/core/time.h"

namespace fm {
namespace {

using ::testing::ElementsAre;
using testing::EngineTest;
using testing::Journal;

// Writes "frame:label", so tests can see in which frame and step something happened.
void Mark(Journal& journal, const std::string& label) {
  journal.push_back(std::to_string(Time::frameCount()) + ":" + label);
}

class RoutineHost : public Behaviour {
 public:
  explicit RoutineHost(Journal& journal) : journal_(&journal) {}

  // The qualified call is needed because this member hides the free function of the same name.
  void Mark(const std::string& label) { ::fm::Mark(*journal_, label); }

 protected:
  void Update() override { Mark("update"); }
  void LateUpdate() override { Mark("late"); }

 private:
  Journal* journal_;
};

// Counts destroyed frames: a local of this type dies when its routine's frame is freed.
struct FrameGuard {
  int* destroyed;
  ~FrameGuard() { ++*destroyed; }
};

class CoroutineTest : public EngineTest {
 protected:
  // The base class has already built the journal and the engine when these initialisers run; among
  // themselves they rely on declaration order, as host needs object.
  GameObject& object = GameObject::Create("host");
  RoutineHost& host = object.AddComponent<RoutineHost>(journal);
  FrameHook tweens = engine.AddFrameStage(FrameStage::Tweens, [this] { Mark(journal, "tweens"); });
  FrameHook ui = engine.AddFrameStage(FrameStage::UI, [this] { Mark(journal, "ui"); });

  // Drops the marks of the hooks, keeping the routine's.
  std::vector<std::string> RoutineMarks() const {
    std::vector<std::string> marks;
    for (const auto& line : journal) {
      // Routine labels in these tests start with "r" and the hook labels do not, so ":r" selects
      // the routine's lines.
      if (line.find(":r") != std::string::npos) marks.push_back(line);
    }
    return marks;
  }
};

TEST_F(CoroutineTest, NextFrameResumesAfterUpdateOfTheNextFrame) {
  auto routine = [](RoutineHost& h) -> Coroutine {
    h.Mark("r-start");
    co_await NextFrame{};
    h.Mark("r-next");
    co_await NextFrame{};
    h.Mark("r-next");
  };
  // After this step the routine starts in frame 1, so its first wait ends in frame 2. Its
  // "1:r-start" mark is cleared with the rest.
  engine.Step();
  host.StartCoroutine(routine(host));
  journal.clear();
  engine.RunFrames(2);
  EXPECT_THAT(journal, ElementsAre("2:update", "2:r-next", "2:tweens", "2:late", "2:ui", "3:update", "3:r-next",
                                   "3:tweens", "3:late", "3:ui"));
}

TEST_F(CoroutineTest, SecondsRoundUpToWholeFramesOfGameTime) {
  auto routine = [](RoutineHost& h, float seconds) -> Coroutine {
    co_await Seconds{seconds};
    // Four characters of "0.070000" give the label "0.07".
    h.Mark("r-" + std::to_string(seconds).substr(0, 4));
  };
  host.StartCoroutine(routine(host, 0.07f));  // frame 0, before any frame ran
  host.StartCoroutine(routine(host, 0.5f));
  // Started last but marked first, since it needs just one frame.
  host.StartCoroutine(routine(host, 0.0f));
  engine.RunFrames(40);
  // 0.07 s is 4.2 frames: the routine goes on in the fifth; 0.5 s is exactly 30 frames.
  EXPECT_THAT(RoutineMarks(), ElementsAre("1:r-0.00", "5:r-0.07", "30:r-0.50"));
}

TEST_F(CoroutineTest, EndOfFrameResumesAfterTheUiOfTheSameFrame) {
  auto routine = [](RoutineHost& h) -> Coroutine {
    co_await EndOfFrame{};
    h.Mark("r-end");
    co_await EndOfFrame{};
    h.Mark("r-end");
  };
  // Starting from the Tweens stage places the first wait in the middle of frame 2, so it ends in
  // that same frame. The second wait is made during the end-of-frame step and therefore lasts
  // until frame 3.
  FrameHook starter = engine.AddFrameStage(FrameStage::Tweens, [&] {
    if (Time::frameCount() == 2) host.StartCoroutine(routine(host));
  });
  engine.RunFrames(3);
  // Frame 1 left four marks: update, tweens, late and ui.
  journal.erase(journal.begin(), journal.begin() + 4);  // frame 1
  EXPECT_THAT(journal, ElementsAre("2:update", "2:tweens", "2:late", "2:ui", "2:r-end", "3:update", "3:tweens",
                                   "3:late", "3:ui", "3:r-end"));
}

TEST_F(CoroutineTest, UntilResumesInTheFirstRoutineStepWhereThePredicateHolds) {
  bool ready = false;
  auto routine = [](RoutineHost& h, bool& flag) -> Coroutine {
    co_await Until{[&flag] { return flag; }};
    h.Mark("r-ready");
    co_await Until{[] { return true; }};  // already true: no wait
    h.Mark("r-again");
  };
  host.StartCoroutine(routine(host, ready));
  engine.RunFrames(3);
  EXPECT_TRUE(RoutineMarks().empty());
  // Frames 1 to 3 found the flag false, so the next step, frame 4, is the first that can resume
  // the routine.
  ready = true;
  engine.Step();
  EXPECT_THAT(RoutineMarks(), ElementsAre("4:r-ready", "4:r-again"));
}

TEST_F(CoroutineTest, AwaitingARoutineRunsItToItsEndFirst) {
  auto inner = [](RoutineHost& h) -> Coroutine {
    h.Mark("r-inner-start");
    co_await NextFrame{};
    h.Mark("r-inner-end");
  };
  // The captured reference lives in the lambda object, not in the coroutine frame; both lambdas
  // last until the test ends, after the routine has finished.
  auto outer = [&inner](RoutineHost& h) -> Coroutine {
    h.Mark("r-outer-start");
    co_await inner(h);
    h.Mark("r-outer-after");
    // Calling the function only creates a suspended frame; "r-inner-start" is written at the
    // co_await below.
    Coroutine finished = inner(h);
    co_await finished;
    co_await finished;  // a finished routine does not wait
    h.Mark("r-outer-end");
  };
  host.StartCoroutine(outer(host));
  engine.RunFrames(3);
  // In frame 1 the first inner routine ends, the outer one goes on and the second inner one
  // starts, all within one resume.
  EXPECT_THAT(RoutineMarks(), ElementsAre("0:r-outer-start", "0:r-inner-start", "1:r-inner-end", "1:r-outer-after",
                                          "1:r-inner-start", "2:r-inner-end", "2:r-outer-end"));
}

TEST_F(CoroutineTest, StoppedRoutinesFreeTheirFramesAndInnerRoutines) {
  int freed = 0;
  auto inner = [](int* counter) -> Coroutine {
    FrameGuard guard{counter};
    // The loop never ends, so the guards can only be destroyed by stopping the routine.
    for (;;) co_await NextFrame{};
  };
  auto outer = [&inner](int* counter) -> Coroutine {
    FrameGuard guard{counter};
    co_await inner(counter);
  };
  const CoroutineHandle first = host.StartCoroutine(outer(&freed));
  host.StartCoroutine(outer(&freed));
  engine.Step();
  EXPECT_TRUE(engine.IsCoroutineRunning(first));

  host.StopCoroutine(first);
  EXPECT_FALSE(engine.IsCoroutineRunning(first));
  // One guard in the outer frame and one in the inner frame make 2 for each stopped routine.
  EXPECT_EQ(freed, 2);
  host.StopAllCoroutines();
  EXPECT_EQ(freed, 4);
  EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST_F(CoroutineTest, RoutinesStopWithTheirObjectButNotWithTheBehaviour) {
  int ticks = 0;
  auto routine = [](int& counter) -> Coroutine {
    for (;;) {
      ++counter;
      co_await NextFrame{};
    }
  };
  const CoroutineHandle handle = host.StartCoroutine(routine(ticks));
  host.SetEnabled(false);
  engine.RunFrames(2);
  // One tick comes from the start itself and one from each of the two frames.
  EXPECT_EQ(ticks, 3);  // disabling does not stop it

  object.SetActive(false);
  EXPECT_FALSE(engine.IsCoroutineRunning(handle));
  object.SetActive(true);
  engine.RunFrames(2);
  EXPECT_EQ(ticks, 3);  // nor does reactivation bring it back

  object.SetActive(false);
  EXPECT_FALSE(host.StartCoroutine(routine(ticks)));  // refused on an inactive object
  // The refused routine's body never ran, because a new coroutine stays suspended until the
  // scheduler resumes it.
  EXPECT_EQ(ticks, 3);
}

TEST_F(CoroutineTest, DestroyingTheOwnerFromInsideTheRoutineEndsItAtItsNextWait) {
  bool afterDestroy = false;
  bool afterWait = false;
  auto routine = [&](GameObject& self) -> Coroutine {
    co_await NextFrame{};
    Destroy(&self);
    // Reached because a running routine is not cut off in the middle; only the wait that follows
    // is never resumed.
    afterDestroy = true;
    co_await NextFrame{};
    afterWait = true;
  };
  host.StartCoroutine(routine(object));
  engine.RunFrames(3);
  EXPECT_TRUE(afterDestroy);
  EXPECT_FALSE(afterWait);
  EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST_F(CoroutineTest, RoutinesStartedWhileTheOwnerIsDestroyedDoNotRun) {
  class LastWords : public Behaviour {
   public:
    bool* ranAfterDestroy = nullptr;

   protected:
    // The scheduler refuses a routine whose owner is being destroyed, so the body of Speak never
    // begins.
    void OnDestroy() override { started = StartCoroutine(Speak(ranAfterDestroy)); }

   private:
    static Coroutine Speak(bool* flag) {
      *flag = true;
      co_return;
    }
    CoroutineHandle started;
  };
  testing::LogCapture log;
  bool ran = false;
  object.AddComponent<LastWords>().ranAfterDestroy = &ran;
  DestroyImmediate(&object);
  EXPECT_FALSE(ran);
  // The single line is the scheduler's warning about the refused start.
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(CoroutineTest, EngineRoutinesRunWithoutAnOwner) {
  int steps = 0;
  auto routine = [](int& counter) -> Coroutine {
    for (int i = 0; i < 3; ++i) {
      ++counter;
      co_await NextFrame{};
    }
  };
  const CoroutineHandle handle = engine.StartCoroutine(routine(steps));
  // The host object does not own this routine, so destroying it must leave the count below
  // unaffected.
  DestroyImmediate(&object);
  engine.RunFrames(5);
  // The ticks fall at the start, in frame 1 and in frame 2; the loop ends in frame 3, well within
  // the five frames run.
  EXPECT_EQ(steps, 3);
  EXPECT_FALSE(engine.IsCoroutineRunning(handle));
}

// A plain TEST is used so that the engine can be destroyed inside the body and the counter read
// afterwards.
TEST(CoroutineShutdownTest, EngineShutdownFreesSuspendedRoutines) {
  int freed = 0;
  // Declared outside the inner scope, like the counter, so that both outlive the engine whose
  // shutdown may still write to them.
  Journal journal;
  {
    Engine engine;
    auto routine = [](int* counter) -> Coroutine {
      FrameGuard guard{counter};
      // The predicate never holds, so neither routine can finish by itself.
      co_await Until{[] { return false; }};
    };
    GameObject::Create("host").AddComponent<RoutineHost>(journal).StartCoroutine(routine(&freed));
    engine.StartCoroutine(routine(&freed));
    engine.Step();
  }
  // One frame belonged to the host's routine and one to the engine's own.
  EXPECT_EQ(freed, 2);
}

}  // namespace
}  // namespace fm
