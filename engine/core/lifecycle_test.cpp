/*
 * Pins down when and in what order the engine calls behaviour hooks. Recorder components write
 * labelled entries to a journal, and each test compares it with the exact sequence expected after
 * creating, activating, reparenting, stepping or destroying objects. Many tests clear the journal
 * after setup, so that only the hooks under study remain. Awake and OnEnable come at once on
 * activation, while Start waits for a frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/core_test_support.h"
#include "engine/core/scene.h"

namespace fm {
namespace {

using ::testing::ElementsAre;
using testing::EngineTest;
using testing::Journal;
using testing::Recorder;

class LifecycleTest : public EngineTest {
 protected:
  Recorder& Add(GameObject& object, const char* label) { return object.AddComponent<Recorder>(journal, label); }
};

TEST_F(LifecycleTest, HooksRunInFrameOrderAndStartOnlyOnce) {
  GameObject& object = GameObject::Create("a");
  Add(object, "a");
  EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable"));

  engine.RunFrames(2);
  // Two frames give one Start but two Update and LateUpdate pairs.
  EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.Update",
                                   "a.LateUpdate"));

  journal.clear();
  DestroyImmediate(&object);
  EXPECT_THAT(journal, ElementsAre("a.OnDisable", "a.OnDestroy"));
}

// The order is that in which the components were added, not their objects: b comes first although
// its object was created second. Each phase finishes for all three before the next begins.
TEST_F(LifecycleTest, UpdatesFollowCreationOrder) {
  GameObject& first = GameObject::Create("first");
  GameObject& second = GameObject::Create("second");
  Add(second, "b");
  Add(first, "a");
  Add(second, "c");
  engine.Step();
  // Three components with two hooks each make the six entries dropped.
  journal.erase(journal.begin(), journal.begin() + 6);  // Awake/OnEnable of each
  EXPECT_THAT(journal, ElementsAre("b.Start", "a.Start", "c.Start", "b.Update", "a.Update", "c.Update",
                                   "b.LateUpdate", "a.LateUpdate", "c.LateUpdate"));
}

TEST_F(LifecycleTest, InactiveObjectsWaitForActivationBeforeAwake) {
  GameObject& parent = GameObject::Create("parent");
  parent.SetActive(false);
  GameObject& child = GameObject::Create("child", &parent.transform());
  Recorder& recorder = Add(child, "c");
  // The child's own flag stays true; the inactive parent alone keeps it from being active in the
  // hierarchy.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  engine.Step();
  EXPECT_TRUE(journal.empty());

  parent.SetActive(true);
  EXPECT_THAT(journal, ElementsAre("c.Awake", "c.OnEnable"));
  EXPECT_TRUE(recorder.isActiveAndEnabled());

  journal.clear();
  // Switched off and on before any frame has run Start: Awake is not repeated, and the pending
  // Start still comes in the next step.
  parent.SetActive(false);
  parent.SetActive(true);
  engine.Step();
  EXPECT_THAT(journal, ElementsAre("c.OnDisable", "c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"));
}

// Awake depends on the object being active, while the other hooks also need the behaviour enabled.
TEST_F(LifecycleTest, DisabledBehaviourAwakesButGetsNoOtherHooks) {
  GameObject& object = GameObject::Create("a");
  object.SetActive(false);
  Recorder& recorder = Add(object, "a");
  recorder.SetEnabled(false);
  object.SetActive(true);
  engine.Step();
  EXPECT_THAT(journal, ElementsAre("a.Awake"));

  recorder.SetEnabled(true);
  engine.Step();
  EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"));
}

TEST_F(LifecycleTest, BehaviourEnabledDuringUpdateStartsNextFrame) {
  GameObject& object = GameObject::Create("host");
  Recorder& host = Add(object, "host");
  GameObject& later = GameObject::Create("later");
  later.SetActive(false);
  Add(later, "later");
  engine.Step();
  journal.clear();

  // Activation inside Update runs Awake and OnEnable on the spot, but Start, Update and LateUpdate
  // wait for the next frame.
  host.onUpdate = [&] { later.SetActive(true); };
  engine.Step();
  EXPECT_THAT(journal, ElementsAre("host.Update", "later.Awake", "later.OnEnable", "host.LateUpdate"));

  journal.clear();
  // The callback fires again here, but activating an object that is already active adds no
  // entries.
  engine.Step();
  EXPECT_THAT(journal, ElementsAre("later.Start", "host.Update", "later.Update", "host.LateUpdate",
                                   "later.LateUpdate"));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  GameObject& object = GameObject::Create("host");
  Recorder& host = Add(object, "host");
  engine.Step();
  journal.clear();
  // The callback would add another component on every frame, so the test steps only once after
  // setting it.
  host.onUpdate = [&] { Add(object, "added"); };
  engine.Step();
  EXPECT_THAT(journal, ElementsAre("host.Update", "added.Awake", "added.OnEnable", "host.LateUpdate"));
}

TEST_F(LifecycleTest, DeactivationReachesEveryLiveBehaviourInTheSubtree) {
  GameObject& root = GameObject::Create("root");
  GameObject& child = GameObject::Create("child", &root.transform());
  GameObject& grandchild = GameObject::Create("grandchild", &child.transform());
  Add(root, "r");
  Add(child, "c");
  // Disabled before the deactivation, so it has no OnDisable left to receive when the root goes
  // inactive.
  Add(grandchild, "g").SetEnabled(false);
  journal.clear();

  root.SetActive(false);
  EXPECT_THAT(journal, ElementsAre("r.OnDisable", "c.OnDisable"));
  EXPECT_FALSE(grandchild.activeInHierarchy());
  EXPECT_TRUE(grandchild.activeSelf());
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveObjectDisables) {
  GameObject& hidden = GameObject::Create("hidden");
  hidden.SetActive(false);
  GameObject& object = GameObject::Create("object");
  Add(object, "o");
  journal.clear();
  // Moving under an inactive parent has the same effect as deactivation, and moving back to the
  // root undoes it without a second Awake.
  object.transform().SetParent(&hidden.transform());
  EXPECT_THAT(journal, ElementsAre("o.OnDisable"));
  object.transform().SetParent(nullptr);
  EXPECT_THAT(journal, ElementsAre("o.OnDisable", "o.OnEnable"));
}

TEST_F(LifecycleTest, ApplicationEventsReachLiveBehaviours) {
  GameObject& object = GameObject::Create("a");
  Add(object, "a");
  GameObject& off = GameObject::Create("off");
  Add(off, "off");
  off.SetActive(false);
  journal.clear();

  engine.SetApplicationPaused(true);
  // A repeated pause changes nothing, so a single Pause is recorded.
  engine.SetApplicationPaused(true);
  engine.SetApplicationPaused(false);
  engine.Quit();
  EXPECT_THAT(journal, ElementsAre("a.Pause", "a.Resume", "a.Quit"));
  EXPECT_TRUE(engine.quitRequested());
}

// Uses no fixture because the engine must be destroyed within the test. The journal and the Ref
// are declared outside the block so they outlive it and can be checked afterwards.
TEST(EngineShutdownTest, DisablesAndDestroysEveryObject) {
  Journal journal;
  Ref<GameObject> survivor;
  {
    Engine engine;
    GameObject& root = GameObject::Create("root");
    root.AddComponent<Recorder>(journal, "r");
    GameObject::Create("child", &root.transform()).AddComponent<Recorder>(journal, "c");
    survivor = &root;
    engine.Step();
    journal.clear();
  }
  // Every OnDisable comes before the first OnDestroy, so no behaviour is destroyed while another
  // is still enabled.
  EXPECT_THAT(journal, ElementsAre("r.OnDisable", "c.OnDisable", "r.OnDestroy", "c.OnDestroy"));
  // The Ref reads as null once its object is gone, because freeing the slot raises its generation.
  EXPECT_EQ(survivor, nullptr);
}

TEST_F(LifecycleTest, LayerAndFindByName) {
  GameObject& object = GameObject::Create("Content");
  object.SetLayer(31);
  EXPECT_EQ(object.layer(), 31);
  EXPECT_EQ(GameObject::Find("Content"), &object);
  object.SetActive(false);
  // Lookup by name passes over inactive objects.
  EXPECT_EQ(GameObject::Find("Content"), nullptr);
}

}  // namespace
}  // namespace fm
