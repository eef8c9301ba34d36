/*
 * Drives the special collider registry both directly and through engine frames with a liquid
 * attached. The journal colliders write their start, hit and end calls into one shared journal, so
 * its contents show who was called and in which order. Registration must precede the frame under
 * test, and the journal keeps growing until a test clears it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/core_test_support.h"
#include "fluid/fluid_test_support.h"

namespace fm {
namespace {

using ::testing::ElementsAre;
using testing::FluidTest;
using testing::JournalCollider;
using testing::TestController;

constexpr int kCoinLayer = kCollectablesLayer;
constexpr int kOtherLayer = 12;

class SpecialCollidersTest : public FluidTest {
 protected:
  // Without gravity the particles stay where a test puts them, so which discs they touch follows
  // from the starting coordinates.
  SpecialCollidersTest() {
    fluid.SetController(&controller);
    fluid.simulationPars.gravity = {0.0f, 0.0f};
  }

  // A trigger disc with a journal collider on its object.
  JournalCollider& AddCoin(const char* label, Vector2 center, int layer = kCoinLayer, bool oncePerStep = true) {
    CircleCollider2D& circle = AddTrigger(center, 1.0f, layer);
    circle.SetIsTrigger(false);  // registration makes it a trigger
    return circle.gameObject().AddComponent<JournalCollider>(journal, label, oncePerStep);
  }

  testing::Journal journal;
  TestController controller;
};

// Of three implementers two are registered: the crystal counts although its parent is inactive,
// while "lost" has no collider and yields the single log line. The crystal answers false to the
// once-per-step question, so its layer appears in the first mask only.
TEST_F(SpecialCollidersTest, InitRegistersEveryImplementerActiveOrNotWithTheirLayers) {
  JournalCollider& coin = AddCoin("coin", {0.0f, 0.0f});
  GameObject& quest = GameObject::Create("quest");
  quest.SetActive(false);
  GameObject& crystal = GameObject::Create("crystal", &quest.transform());
  crystal.SetLayer(kOtherLayer);
  auto& crystalCollider = crystal.AddComponent<CircleCollider2D>();
  crystal.AddComponent<JournalCollider>(journal, "crystal", false);
  GameObject::Create("lost").AddComponent<JournalCollider>(journal, "lost");
  fm::testing::LogCapture log;

  controller.InitSpecialColliders();
  EXPECT_EQ(controller.specialColliderCount(), 2);
  EXPECT_EQ(controller.SpecialCollidersAllLayersMask, LayerMask::LayerBit(kCoinLayer) | LayerMask::LayerBit(kOtherLayer));
  EXPECT_EQ(controller.SpecialCollidersOncePerStepLayersMask, LayerMask::LayerBit(kCoinLayer));
  EXPECT_TRUE(coin.GetComponent<Collider2D>()->isTrigger());
  EXPECT_TRUE(crystalCollider.isTrigger());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_THAT(log.lines[0], ::testing::HasSubstr("'lost'"));

  controller.OnStartSpecialCollissions();
  EXPECT_THAT(journal, ElementsAre("coin.start", "crystal.start"));

  AddCoin("next", {5.0f, 0.0f});
  controller.InitSpecialColliders();
  EXPECT_EQ(controller.specialColliderCount(), 3) << "rebuilt, not added to";
}

// Particle 1 at x = 60 touches nothing, so no "hit 1" appears. Particle 2 at x = 29 is exactly one
// radius from the centre of b. Hits come in particle order, between the start and end calls of all
// colliders.
TEST_F(SpecialCollidersTest, EachPassIsABracketAndAFrameHasTwo) {
  AddCoin("a", {0.0f, 0.0f});
  AddCoin("b", {30.0f, 0.0f});
  controller.InitSpecialColliders();
  fluid.AddParticle({0.5f, 0.0f}, {}, 0);
  fluid.AddParticle({60.0f, 0.0f}, {}, 0);
  fluid.AddParticle({29.0f, 0.0f}, {}, 0);

  engine.Step();
  EXPECT_THAT(journal, ElementsAre("a.start", "b.start", "a.hit 0", "b.hit 2", "a.end", "b.end",  //
                                   "a.start", "b.start", "a.hit 0", "b.hit 2", "a.end", "b.end"));

  journal.clear();
  // With the second iteration off, a frame makes one collider pass and so writes one bracket.
  fluid._use2Iterations = false;
  engine.Step();
  EXPECT_THAT(journal, ElementsAre("a.start", "b.start", "a.hit 0", "b.hit 2", "a.end", "b.end"));
}

// The stray disc lies on a layer the liquid queries anyway, so the particle does meet it, but the
// registry has no entry for it.
TEST_F(SpecialCollidersTest, UnregisteredTriggerIsFoundButIgnored) {
  AddCoin("far", {50.0f, 0.0f});
  controller.InitSpecialColliders();
  CircleCollider2D& stray = AddTrigger({0.0f, 0.0f}, 1.0f, kCollidersLayer);
  fluid.AddParticle({0.5f, 0.0f}, {}, 0);

  engine.Step();
  EXPECT_EQ(fluid.particles[0].pos.x, 0.5f) << "a trigger pushes nothing";
  EXPECT_THAT(journal, ElementsAre("far.start", "far.end", "far.start", "far.end"));
  // A direct call ends at the failed lookup, leaving the four entries of the two earlier brackets.
  controller.OnSpecialCollission(0, &stray);
  EXPECT_EQ(journal.size(), 4u);
}

// Late registration leaves the masks alone. The first disc's layer is in no queried mask, so
// particle 0 goes unreported; the second shares the layer of the coin found by Init, and the third
// lies on the wall layer. All still get their start and end calls, which do not depend on layers.
TEST_F(SpecialCollidersTest, LateRegistrationIsReportedOnlyOnAQueriedLayer) {
  AddCoin("coin", {50.0f, 0.0f});
  controller.InitSpecialColliders();
  struct Late {
    const char* label;
    int layer;
    Vector2 at;
  };
  for (const Late& late : {Late{"unqueried", kOtherLayer, {0.0f, 0.0f}}, Late{"coinLayer", kCoinLayer, {0.0f, 20.0f}},
                           Late{"wallLayer", kCollidersLayer, {0.0f, 40.0f}}}) {
    JournalCollider& added = AddCoin(late.label, late.at, late.layer);
    controller.AddSpecialCollider(added.GetComponent<Collider2D>(), &added);
    fluid.AddParticle(late.at, {}, 0);
  }
  fluid._use2Iterations = false;

  engine.Step();
  EXPECT_THAT(journal, ElementsAre("coin.start", "unqueried.start", "coinLayer.start", "wallLayer.start",
                                   "coinLayer.hit 1", "wallLayer.hit 2",  //
                                   "coin.end", "unqueried.end", "coinLayer.end", "wallLayer.end"));
}

TEST_F(SpecialCollidersTest, ParticleOnTwoTriggersIsReportedToBothInResultOrder) {
  JournalCollider& first = AddCoin("first", {0.0f, 0.0f});
  JournalCollider& second = AddCoin("second", {1.5f, 0.0f});
  // Registered in the other order: reports follow the query's order, brackets the registry's.
  controller.AddSpecialCollider(second.GetComponent<Collider2D>(), &second);
  controller.AddSpecialCollider(first.GetComponent<Collider2D>(), &first);
  // Init is not called here, so the mask has to be set by hand for the liquid to query this layer.
  controller.SpecialCollidersAllLayersMask = LayerMask::LayerBit(kCoinLayer);
  // At x = 0.75 the particle is inside both discs, whose centres are 0 and 1.5 and whose radius is
  // 1.
  fluid.AddParticle({0.75f, 0.0f}, {}, 0);
  fluid._use2Iterations = false;

  engine.Step();
  EXPECT_THAT(journal, ElementsAre("second.start", "first.start", "first.hit 0", "second.hit 0", "second.end",
                                   "first.end"));
  EXPECT_EQ(first.lastHit, first.GetComponent<Collider2D>());
}

TEST_F(SpecialCollidersTest, ReplacingAColliderKeepsItsPlaceAndEachRegistrationCounts) {
  JournalCollider& a = AddCoin("a", {0.0f, 0.0f});
  JournalCollider& b = AddCoin("b", {10.0f, 0.0f});
  Collider2D* first = a.GetComponent<Collider2D>();
  Collider2D* second = b.GetComponent<Collider2D>();
  controller.AddSpecialCollider(first, &a);
  controller.AddSpecialCollider(second, &b);
  // Entry 0 now belongs to b as well, so b is started twice and a not at all.
  controller.AddSpecialCollider(first, &b);

  controller.OnStartSpecialCollissions();
  // The registry passes the particle index through unchecked, so no particle 4 needs to exist.
  controller.OnSpecialCollission(4, first);
  EXPECT_THAT(journal, ElementsAre("b.start", "b.start", "b.hit 4"));
}

// Covers two kinds of loss: the coin goes with its whole object, while the key loses only its
// collider and its implementer lives on. Both entries remain in the registry.
TEST_F(SpecialCollidersTest, DestroyedImplementersAndCollidersAreSkipped) {
  JournalCollider& coin = AddCoin("coin", {0.0f, 0.0f});
  JournalCollider& key = AddCoin("key", {10.0f, 0.0f});
  controller.InitSpecialColliders();
  Collider2D* keyCollider = key.GetComponent<Collider2D>();
  Destroy(&coin.gameObject());
  Destroy(keyCollider);
  engine.Step();  // destroys at the frame's end
  // Destruction waits for the end of the frame, so calls journalled during that frame must not
  // count.
  journal.clear();

  fluid.AddParticle({10.0f, 0.0f}, {}, 0);
  engine.Step();
  EXPECT_TRUE(journal.empty());
}

// The controller is an engine object as well as a registry, which lets the liquid notice its
// destruction. The last step checks that a frame also runs with no controller.
TEST_F(SpecialCollidersTest, DestroyedControllerIsDropped) {
  GameObject& game = GameObject::Create("Game");
  struct GameLike : Behaviour, SpecialColliders {};
  auto& controllerObject = game.AddComponent<GameLike>();
  fluid.SetController(&controllerObject);
  EXPECT_EQ(fluid.controller(), &controllerObject);
  Destroy(&game);
  engine.Step();
  EXPECT_EQ(fluid.controller(), nullptr);
  engine.Step();
}

}  // namespace
}  // namespace fm
