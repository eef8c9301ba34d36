/*
 * Checks when destroyed objects and components disappear, which hooks they receive on the way out,
 * and what is left of handles, child lists, queries and scene roots. Hook calls land in the
 * fixture's journal, and Ref handles show the outcome because they turn null instead of dangling.
 * Destroy is carried out by the last part of engine.Step(), while DestroyImmediate shows its
 * effect without a step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/core_test_support.h"
#include "engine/core/object_queries.h"
#include "engine/core/scene.h"

namespace fm {
namespace {

using ::testing::ElementsAre;
using testing::EngineTest;
using testing::Journal;
using testing::Recorder;

using DestroyTest = EngineTest;

TEST_F(DestroyTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  GameObject& object = GameObject::Create("doomed");
  Recorder& recorder = object.AddComponent<Recorder>(journal, "d");
  Ref<GameObject> handle = &object;
  Ref<Recorder> component = &recorder;
  // A first frame gets Start out of the way, so the journal cleared below holds only the frame
  // that destroys.
  engine.Step();
  journal.clear();

  recorder.onUpdate = [&] {
    Destroy(&object);
    EXPECT_TRUE(handle);  // still there for the rest of the frame
  };
  engine.Step();
  // LateUpdate still runs after the Destroy made in Update, and OnDisable comes before OnDestroy.
  EXPECT_THAT(journal, ElementsAre("d.Update", "d.LateUpdate", "d.OnDisable", "d.OnDestroy"));
  EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(component, nullptr);
  EXPECT_FALSE(component);
  EXPECT_EQ(handle.get(), nullptr);
}

TEST_F(DestroyTest, DelayedDestroyWaitsForItsTime) {
  Ref<GameObject> handle = &GameObject::Create("later");
  Destroy(handle.get(), 0.5f);
  // At 1/60 s per frame, 29 frames reach about 0.483 s, still short of the 0.5 s delay.
  engine.RunFrames(29);
  EXPECT_TRUE(handle);
  engine.Step();  // t = 30/60 s
  EXPECT_FALSE(handle);
}

TEST_F(DestroyTest, DestroyingAnObjectTakesItsSubtreeAndDetachesIt) {
  GameObject& parent = GameObject::Create("parent");
  GameObject& child = GameObject::Create("child", &parent.transform());
  GameObject& grandchild = GameObject::Create("grandchild", &child.transform());
  GameObject& sibling = GameObject::Create("sibling", &parent.transform());
  child.AddComponent<Recorder>(journal, "c");
  grandchild.AddComponent<Recorder>(journal, "g");
  Ref<GameObject> grandchildHandle = &grandchild;
  Ref<Transform> childTransform = &child.transform();
  journal.clear();

  Destroy(&child);
  engine.Step();
  // The doomed subtree gets a complete frame first, Start included. The destroy hooks then go
  // through the whole subtree one kind at a time: both OnDisable calls precede the first
  // OnDestroy, parent ahead of child.
  EXPECT_THAT(journal, ElementsAre("c.Start", "g.Start", "c.Update", "g.Update", "c.LateUpdate", "g.LateUpdate",
                                   "c.OnDisable", "g.OnDisable", "c.OnDestroy", "g.OnDestroy"));
  EXPECT_FALSE(grandchildHandle);
  EXPECT_FALSE(childTransform);
  ASSERT_EQ(parent.transform().childCount(), 1);
  EXPECT_EQ(parent.transform().GetChild(0), &sibling.transform());
}

TEST_F(DestroyTest, DestroyingAComponentLeavesTheObject) {
  GameObject& object = GameObject::Create("object");
  Recorder& recorder = object.AddComponent<Recorder>(journal, "r");
  Ref<Recorder> handle = &recorder;
  Destroy(&recorder);
  engine.Step();
  EXPECT_FALSE(handle);
  EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
  // The Transform counts as a component, so one remains.
  EXPECT_EQ(object.componentCount(), 1);
  EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(DestroyTest, TransformCannotBeDestroyedAlone) {
  GameObject& object = GameObject::Create("object");
  Ref<Transform> transform = &object.transform();
  // With DestroyImmediate the refusal can be checked without running a frame.
  DestroyImmediate(&object.transform());
  EXPECT_TRUE(transform);
}

TEST_F(DestroyTest, InactiveObjectsThatNeverAwokeGetNoDestroyHooks) {
  GameObject& object = GameObject::Create("sleeper");
  // Deactivating before the component is added keeps the Recorder from ever awaking.
  object.SetActive(false);
  object.AddComponent<Recorder>(journal, "s");
  DestroyImmediate(&object);
  EXPECT_TRUE(journal.empty());
}

TEST_F(DestroyTest, OnDestroyMayDestroyOthersInTheSameStep) {
  class Chain : public Behaviour {
   public:
    Ref<GameObject> next;

   protected:
    void OnDestroy() override { Destroy(next.get()); }
  };
  GameObject& first = GameObject::Create("first");
  Ref<GameObject> second = &GameObject::Create("second");
  first.AddComponent<Chain>().next = second;
  Destroy(&first);
  engine.Step();
  // One Step is enough: a destroy requested from OnDestroy is carried out in the same destroy
  // step, not a frame later.
  EXPECT_FALSE(second);
}

TEST_F(DestroyTest, HandlesCompareEqualWhenBothAbsentOrSameObject) {
  GameObject& a = GameObject::Create("a");
  Ref<GameObject> one = &a;
  Ref<GameObject> two = &a;
  Ref<Object> base = one;
  EXPECT_TRUE(one == two);
  EXPECT_TRUE(base == one);
  EXPECT_EQ(one->name(), "a");
  DestroyImmediate(&a);
  // Both handles now read as null, so they match each other and also a handle that never pointed
  // anywhere.
  EXPECT_TRUE(one == two);
  EXPECT_TRUE(one == Ref<GameObject>());
  // A new object in the freed slot is not mistaken for the old one.
  GameObject& b = GameObject::Create("b");
  EXPECT_FALSE(one);
  EXPECT_NE(one.get(), &b);
}

TEST_F(DestroyTest, DestroyedObjectsLeaveQueriesAndSceneRoots) {
  GameObject& object = GameObject::Create("object");
  object.AddComponent<Recorder>();
  // Fetched now, because the object reference dangles after the Step below.
  Scene& scene = object.scene();
  EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
  Destroy(&object);
  engine.Step();
  EXPECT_TRUE(FindObjectsOfType<Recorder>(true).empty());
  EXPECT_EQ(scene.rootCount(), 0);
}

}  // namespace
}  // namespace fm
