/*
 * Checks which behaviour hears a press and in which frame, by comparing a text journal with the
 * expected lines. Each Area registers itself in Awake and writes a line for every pointer event it
 * receives. ScriptedInput supplies the presses, and stepping the engine applies them and
 * dispatches to the areas.
 */
#include "engine/input/pointer_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/scripted_input.h"

namespace fm {
namespace {

using Journal = std::vector<std::string>;

// A drag area: accepts presses with x below `edge` and notes what it receives.
class Area : public Behaviour, public IPointerHandler {
 public:
  Area(Journal& journal, std::string name, float edge) : journal_(journal), name_(std::move(name)), edge_(edge) {}
  // Public so that a test can unregister the area while its behaviour lives on.
  PointerRegistration registration;

  void OnPointerDown(const PointerEventData& e) override { Note("down", e); }
  void OnPointerDrag(const PointerEventData& e) override { Note("drag", e); }
  void OnPointerUp(const PointerEventData& e) override { Note("up", e); }

 protected:
  void Awake() override {
    registration = PointerEvents::Register(*this, *this, [this](Vector2 p) { return p.x < edge_; });
  }

 private:
  // A line reads name, event, x, movement in x and frame number, as in "a drag 130 d30 @2".
  // Coordinates are cut to whole numbers.
  void Note(const char* what, const PointerEventData& e) {
    journal_.push_back(name_ + " " + what + " " + std::to_string(static_cast<int>(e.position.x)) + " d" +
                       std::to_string(static_cast<int>(e.delta.x)) + " @" + std::to_string(Time::frameCount()));
  }
  Journal& journal_;
  std::string name_;
  float edge_;
};

class PointerEventsTest : public ::testing::Test {
 protected:
  // Areas keep a reference to the journal, so it is declared before the engine and outlives it.
  Journal journal;
  Engine engine;
  ScriptedInput script;
};

TEST_F(PointerEventsTest, PressOnTheAreaThenDragEveryHeldFrameThenUp) {
  GameObject::Create("area").AddComponent<Area>(journal, "a", 500.0f);
  // The cursor starts at 0, which is frame count 1. The move therefore falls in frame 2 and the
  // release in frame 4, leaving frame 3 with no event but still a drag with zero delta.
  script.PressAt(Vector2(100.0f, 0.0f)).Wait().MoveTo(Vector2(130.0f, 0.0f)).Wait().Wait().Release();
  engine.RunFrames(6);
  EXPECT_EQ(journal, (Journal{"a down 100 d0 @1", "a drag 130 d30 @2", "a drag 130 d0 @3", "a up 130 d0 @4"}));
}

TEST_F(PointerEventsTest, TheFirstRegisteredAreaThatAcceptsThePressGetsIt) {
  GameObject::Create("narrow").AddComponent<Area>(journal, "narrow", 50.0f);
  GameObject::Create("wide").AddComponent<Area>(journal, "wide", 500.0f);
  // Both areas accept x = 20, and the narrow one registered first. Only the wide one accepts 300,
  // and neither accepts 900.
  script.PressAt(Vector2(20.0f, 0.0f)).Release().Wait(2).PressAt(Vector2(300.0f, 0.0f)).Release().Wait().PressAt(
      Vector2(900.0f, 0.0f));
  engine.RunFrames(6);
  // A press released within its frame is heard as down and up in that frame.
  EXPECT_EQ(journal, (Journal{"narrow down 20 d0 @1", "narrow up 20 d0 @1", "wide down 300 d0 @3",
                              "wide up 300 d0 @3"}));
}

TEST_F(PointerEventsTest, InactiveOrDisabledAreasAreSkipped) {
  Area& disabled = GameObject::Create("disabled").AddComponent<Area>(journal, "disabled", 500.0f);
  GameObject& hidden = GameObject::Create("hidden");
  hidden.AddComponent<Area>(journal, "hidden", 500.0f);
  GameObject::Create("live").AddComponent<Area>(journal, "live", 500.0f);
  // Both areas would accept the press and come before "live" in order; the owner's state is
  // checked at the press itself.
  disabled.SetEnabled(false);
  hidden.SetActive(false);
  script.PressAt(Vector2(10.0f, 0.0f)).Release();
  engine.RunFrames(2);
  EXPECT_EQ(journal, (Journal{"live down 10 d0 @1", "live up 10 d0 @1"}));
}

TEST_F(PointerEventsTest, DestroyedAreaHearsNothingMore) {
  GameObject& object = GameObject::Create("area");
  object.AddComponent<Area>(journal, "a", 500.0f);
  // Steps of 10 put the moves in frames 2 to 4 and the release in frame 5. The object goes at the
  // end of frame 3, so the last move and the release reach nobody.
  script.Drag(Vector2(10.0f, 0.0f), Vector2(40.0f, 0.0f), 3);
  engine.RunFrames(2);
  Destroy(&object);  // takes effect at the end of the next frame
  engine.RunFrames(4);
  EXPECT_EQ(journal, (Journal{"a down 10 d0 @1", "a drag 20 d10 @2", "a drag 30 d10 @3"}));
}

TEST_F(PointerEventsTest, RemovedRegistrationHearsNothing) {
  Area& area = GameObject::Create("area").AddComponent<Area>(journal, "a", 500.0f);
  area.registration.Remove();
  EXPECT_FALSE(area.registration.registered());
  script.PressAt(Vector2(10.0f, 0.0f)).Release();
  engine.RunFrames(2);
  EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace fm
