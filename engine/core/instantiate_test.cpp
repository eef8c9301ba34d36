/*
 * Checks tree copying through the public Instantiate overloads: placement, component values,
 * reference remapping, activation and components that cannot be copied. A shared fixture builds a
 * small template with one child, plus two objects outside it, so that each kind of reference
 * occurs. The last test leaves copying aside and checks the order and activity rules of the child
 * and parent component lookups.
 */
#include "engine/core/instantiate.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/core_test_support.h"

namespace fm {
namespace {

using ::testing::ElementsAre;
using testing::EngineTest;
using testing::Recorder;

// A component with references inside and outside its own tree.
class Coin : public Behaviour {
 public:
  int value = 0;
  Ref<Transform> sparkle;              // inside the template
  Ref<GameObject> counter;             // outside: kept
  std::vector<Ref<Coin>> neighbours;   // inside and outside mixed
};

// The unique_ptr member deletes the implicit copy constructor, which makes the type impossible to
// clone.
class NotCopyable : public Behaviour {
 public:
  std::unique_ptr<int> data = std::make_unique<int>(1);
};

// The members are initialised in declaration order after the EngineTest base, so original exists
// before sparkle is parented to it. The counter and the other coin stay outside the copied tree.
class InstantiateTest : public EngineTest {
 protected:
  GameObject& counter = GameObject::Create("counter");
  GameObject& original = GameObject::Create("coin");
  GameObject& sparkle = GameObject::Create("sparkle", &original.transform());
  Coin& coin = original.AddComponent<Coin>();
  Coin& other = GameObject::Create("other coin").AddComponent<Coin>();

  void SetUp() override {
    original.transform().SetLocalPosition({1, 2, 3});
    original.SetLayer(5);
    sparkle.transform().SetLocalScale({2, 2, 2});
    coin.value = 7;
    coin.sparkle = &sparkle.transform();
    coin.counter = &counter;
    // One reference to the coin itself and one to an outside coin, so a single vector needs both
    // remapping and keeping.
    coin.neighbours = {&coin, &other};
  }
};

TEST_F(InstantiateTest, CopiesTheTreeWithItsComponentsAndPlacement) {
  GameObject& parent = GameObject::Create("parent");
  parent.transform().SetPosition({10, 0, 0});
  GameObject& copy = Instantiate(original, &parent.transform());

  EXPECT_EQ(copy.name(), "coin(Clone)");
  EXPECT_EQ(copy.layer(), 5);
  EXPECT_EQ(copy.transform().parent(), &parent.transform());
  // The local position is kept under the new parent, so the copy stands at world (11, 2, 3), not
  // at the original's place.
  EXPECT_EQ(copy.transform().localPosition(), Vector3(1, 2, 3));
  ASSERT_EQ(copy.transform().childCount(), 1);
  Transform& copiedSparkle = *copy.transform().GetChild(0);
  EXPECT_EQ(copiedSparkle.name(), "sparkle");
  EXPECT_EQ(copiedSparkle.localScale(), Vector3(2, 2, 2));
  Coin* copiedCoin = copy.GetComponent<Coin>();
  ASSERT_NE(copiedCoin, nullptr);
  EXPECT_NE(copiedCoin, &coin);
  EXPECT_EQ(copiedCoin->value, 7);
  EXPECT_NE(copiedCoin->GetInstanceID(), coin.GetInstanceID());
}

TEST_F(InstantiateTest, ReferencesIntoTheTreePointAtTheCopies) {
  // The component overload copies the whole object and returns the component matching coin.
  Coin& copy = Instantiate(coin);
  Transform& copiedSparkle = *copy.transform().GetChild(0);
  EXPECT_EQ(copy.sparkle.get(), &copiedSparkle);
  EXPECT_EQ(copy.counter.get(), &counter);
  ASSERT_EQ(copy.neighbours.size(), 2u);
  EXPECT_EQ(copy.neighbours[0].get(), &copy);
  EXPECT_EQ(copy.neighbours[1].get(), &other);
  // The original is untouched.
  EXPECT_EQ(coin.sparkle.get(), &sparkle.transform());
  EXPECT_EQ(coin.neighbours[0].get(), &coin);
}

TEST_F(InstantiateTest, CopiesRunTheirLifecycleOnlyOnceBuiltAndKeepTheActiveFlag) {
  GameObject& templ = GameObject::Create("template");
  templ.AddComponent<Recorder>(journal, "t");
  GameObject::Create("part", &templ.transform()).AddComponent<Recorder>(journal, "p");
  // Deactivated after its recorders have already run their hooks, hence the clear that follows.
  templ.SetActive(false);
  journal.clear();

  GameObject& copy = Instantiate(templ, nullptr);
  EXPECT_FALSE(copy.activeSelf());
  EXPECT_TRUE(journal.empty());
  copy.SetActive(true);
  // Awake and OnEnable run as a pair for each component, parent before child.
  EXPECT_THAT(journal, ElementsAre("t.Awake", "t.OnEnable", "p.Awake", "p.OnEnable"));
}

TEST_F(InstantiateTest, WithoutAParentTheCopyTakesTheOriginalsWorldPlacement) {
  GameObject& parent = GameObject::Create("parent");
  parent.transform().SetPosition({5, 0, 0});
  // The local position set next is relative to the new parent, giving world x 5 + 1 = 6.
  sparkle.transform().SetParent(&parent.transform(), false);
  sparkle.transform().SetLocalPosition({1, 0, 0});
  GameObject& copy = Instantiate(sparkle);
  EXPECT_EQ(copy.transform().parent(), nullptr);
  EXPECT_EQ(copy.transform().position(), Vector3(6, 0, 0));

  GameObject& placed = Instantiate(sparkle, {0, 9, 0}, Euler(0, 0, 90));
  EXPECT_EQ(placed.transform().position(), Vector3(0, 9, 0));
  EXPECT_NEAR(placed.transform().eulerAngles().z, 90.0f, 1e-3f);
}

TEST_F(InstantiateTest, ComponentsThatCannotBeCopiedAreLeftOut) {
  testing::LogCapture log;
  original.AddComponent<NotCopyable>();
  GameObject& copy = Instantiate(original);
  EXPECT_EQ(copy.GetComponent<NotCopyable>(), nullptr);
  EXPECT_NE(copy.GetComponent<Coin>(), nullptr);
  ASSERT_EQ(log.lines.size(), 1u);
  // The message names the source object, and the other components are still copied.
  EXPECT_NE(log.lines[0].find("coin"), std::string::npos);
}

// The search goes depth first: sparkle is the first child, so deep, one level further down, comes
// before late on the second child.
TEST_F(InstantiateTest, ChildLookupsFollowChildOrder) {
  GameObject& second = GameObject::Create("second", &original.transform());
  Coin& deep = GameObject::Create("deep", &sparkle.transform()).AddComponent<Coin>();
  Coin& late = second.AddComponent<Coin>();
  std::vector<Coin*> all = original.GetComponentsInChildren<Coin>();
  EXPECT_THAT(all, ElementsAre(&coin, &deep, &late));
  second.SetActive(false);
  // The inactive child is skipped unless inactive objects are asked for.
  EXPECT_THAT(original.GetComponentsInChildren<Coin>(), ElementsAre(&coin, &deep));
  EXPECT_THAT(original.GetComponentsInChildren<Coin>(true), ElementsAre(&coin, &deep, &late));
  EXPECT_EQ(sparkle.GetComponentInChildren<Coin>(), &deep);
  // The upward search begins at the object itself; sparkle has no Coin, so the next lookup climbs
  // to original.
  EXPECT_EQ(deep.GetComponentInParent<Coin>(), &deep);
  EXPECT_EQ(sparkle.GetComponentInParent<Coin>(), &coin);
  // The starting object is held to the activity rule too.
  EXPECT_EQ(second.GetComponentInChildren<Coin>(), nullptr);
  EXPECT_EQ(second.GetComponentInChildren<Coin>(true), &late);
}

}  // namespace
}  // namespace fm
