// The game controller: start-up and the load sequence, the state machine, completion and its
// coin rule, rotation, the next-level choice, the post-load roles, and the completion sequence
// with its spin, flicker and final fades, on small fixture levels.
#include "level/game.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/core_test_support.h"
#include "fluid/solver/fluid_records.h"
#include "engine/core/debug.h"
#include "engine/core/random.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/input/key_code.h"
#include "engine/input/scripted_input.h"
#include "level/game_test_support.h"
#include "fluid/fluid_vectors.h"
#include "level/check_points.h"  // after the liquid: it only declares the particle record
#include "level/hidden_coin.h"
#include "level/key.h"
#include "level/level_object.h"
#include "level/rotate_object.h"
#include "level/star.h"

namespace fm {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using GameState = Game::GameState;
using testing::EventNames;
using testing::ReadEvents;

class GameFlowTest : public testing::GameTest {
 protected:
  // Particles every 5 units along the chamber wall of the gamebox fixture: enough to strike
  // out every checkpoint cell of the level.
  void CoverTheWalls() {
    // Clears the emitter's particles first, so that only the ones placed here count towards the
    // reach.
    fluid->RemoveAllParticles();
    const Vector2 centre = Vector2(LevelRoot().transform().position());
    // t takes 16 values, from -38 to 37, and each adds one particle per wall: 64 in all, well
    // under the capacity of 200.
    for (float t = -38.0f; t <= 38.0f; t += 5.0f) {
      AddParticles({centre + Vector2(t, -38.0f), centre + Vector2(t, 38.0f), centre + Vector2(-38.0f, t),
                    centre + Vector2(38.0f, t)});
    }
  }

  // Starts play with the smallest drag.
  void StartPlaying() {
    // A turn of zero degrees still counts as the first drag, so play starts while the level keeps
    // its pose. A failed assertion here leaves only this helper, not the test that called it.
    game->RotateLevel(0.0f, false);
    ASSERT_EQ(game->CurrentState, GameState::LevelIsPlaying);
  }

  // In degrees. Needs a loaded level: LoadedLevel is empty from LoadLevel until the next level is
  // set up.
  float LevelAngle() const { return game->LoadedLevel->transform().eulerAngles().z; }
};

// --- Start-up and the load sequence -------------------------------------------------------------

TEST_F(GameFlowTest, AFreshGameLoadsTheFirstLevelAndSetsItUp) {
  // The level file has to exist before StartGame, which loads it, and the log capture has to be in
  // place to see the level's name written.
  WriteLevel("vatu06");
  testing::LogCapture log;
  StartGame();
  ASSERT_EQ(game->CurrentState, GameState::LevelIsWaiting);
  EXPECT_EQ(game, Game::Instance());
  EXPECT_EQ(game->CurrentLevelInfo.name, "vatu06");
  EXPECT_EQ(game->CurrentLevelInfo.numberInGame, 1);
  EXPECT_THAT(log.lines, Contains("vatu06")) << "each load writes the level's name";
  ASSERT_TRUE(game->LoadedLevel);
  EXPECT_EQ(game->LoadedLevel->gameObject().name(), "vatu06");
  EXPECT_EQ(fluid->simulationPars.capacity, 200) << "the physics quality is Low";
  EXPECT_EQ(fluid->particlesCount, 200) << "the level's emitter filled the liquid";
  EXPECT_EQ(fluid->groundCollisionObject.get(), &LevelRoot().transform());
  EXPECT_EQ(game->checkPoints(), LevelRoot().GetComponent<CheckPoints>());
  EXPECT_EQ(LevelRoot().GetComponent<SpriteRenderer>()->sharedMaterial(), game->LevelSpriteMaterial);
  EXPECT_FLOAT_EQ(LevelFloat(Game::kUseMaskProperty), 1.0f);
  EXPECT_FLOAT_EQ(LevelFloat(Game::kIntensityProperty), 1.25f);
  EXPECT_FALSE(mainBloom->enabled());
  EXPECT_FALSE(lightBloom->enabled());
  EXPECT_FALSE(fastBloom->enabled());
  EXPECT_FLOAT_EQ(mainBloom->blurSize, 1.0f);
  EXPECT_TRUE(game->maskClearRequested()) << "the reached-area mask starts empty";
  EXPECT_FLOAT_EQ(fluid->simulationPars.h, 10.0f) << "the default skin's radius";
  EXPECT_EQ(Time::targetFrameRate(), 60);
  EXPECT_THAT(EventNames(ReadEvents(data.Path())), ElementsAre("level_started", "application_loaded"))
      << "application-loaded follows level-started, for the first level only";
  // Entry 0 is level_started, as the order checked above guarantees.
  EXPECT_EQ(ReadEvents(data.Path())[0].at("level"), 1);
}

TEST_F(GameFlowTest, ALevelSceneAlreadyOpenBesideTheMasterSceneIsSetUpInPlace) {
  WriteLevel("vatu11");
  StartKit();
  testing::LogCapture log;  // the level's emitter finds no liquid yet: it says so and emits nothing
  // Created first so that it is scene 0 and the level becomes scene 1, the layout the game expects
  // to find.
  SceneManager::CreateScene("MasterScene");
  (void)SceneManager::LoadSceneAsync("vatu11");
  // Lets the asynchronous load finish, so the level is already open when the game object comes to
  // life in the master scene.
  engine.RunFrames(2);
  ASSERT_EQ(SceneManager::sceneCount(), 2);
  ASSERT_TRUE(BuildMaster(SceneManager::GetSceneAt(0)));
  engine.RunFrames(1);
  EXPECT_EQ(game->CurrentState, GameState::LevelIsWaiting);
  EXPECT_FALSE(game->isLoadingLevel());
  EXPECT_EQ(game->LoadedLevel->gameObject().name(), "vatu11");
  EXPECT_EQ(game->CurrentLevelInfo.numberInGame, 2);
  EXPECT_TRUE(game->CurrentLevelInfo.GiftLevel) << "the record level selection shows";
}

TEST_F(GameFlowTest, LaterLevelsNeverSendApplicationLoaded) {
  WriteLevel("vatu06");
  WriteLevel("vatu11");
  StartGame();
  // Recording the first level as done is what makes LoadNextLevel choose vatu11.
  LevelManager::Instance().LevelSkipped(game->CurrentLevelInfo);
  game->LoadNextLevel();
  // The 30 is a limit on the frames run; if the state is not reached by then, the checks below
  // fail instead of the test hanging.
  RunUntil([&] { return game->CurrentState == GameState::LevelIsWaiting; }, 30);
  EXPECT_EQ(game->CurrentLevelInfo.name, "vatu11");
  EXPECT_EQ(game->CurrentLevelInfo.numberInGame, 2);
  EXPECT_THAT(EventNames(ReadEvents(data.Path())), ElementsAre("level_started", "application_loaded", "level_started"));
}

TEST_F(GameFlowTest, LoadingWithTwoLevelScenesOpenUnloadsBothNewestFirst) {
  WriteLevel("vatu06");
  WriteLevel("vatu11");
  StartGame();
  testing::Journal journal;
  // The recorders write to the shared journal when they are destroyed, which gives the order in
  // which the scenes go.
  LevelRoot().AddComponent<testing::Recorder>(journal, "vatu06");
  SceneManager::RegisterScene("extra", [&journal](Scene&) {
    GameObject::Create("extra").AddComponent<testing::Recorder>(journal, "extra");
    return Status::Ok();
  });
  (void)SceneManager::LoadSceneAsync("extra");
  engine.RunFrames(2);
  // Master scene, vatu06 and extra, in order of opening.
  ASSERT_EQ(SceneManager::sceneCount(), 3);

  game->LoadLevel("vatu11");
  // Checked before any frame runs: LoadLevel clears the level and changes the state at once, and
  // the unloading follows over later frames.
  EXPECT_FALSE(game->LoadedLevel) << "none while loading";
  EXPECT_EQ(game->CurrentState, GameState::LevelIsLoading);
  RunUntil([&] { return game->CurrentState == GameState::LevelIsWaiting; }, 30);
  ASSERT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(SceneManager::GetSceneAt(1).name(), "vatu11");
  std::vector<std::string> destroyed;
  for (const std::string& line : journal) {
    // The journal may hold other callbacks too; only the destruction order matters here.
    if (line.ends_with(".OnDestroy")) destroyed.push_back(line);
  }
  // extra was opened last, so it goes first.
  EXPECT_THAT(destroyed, ElementsAre("extra.OnDestroy", "vatu06.OnDestroy"));
}

TEST_F(GameFlowTest, AFaultyLevelFileIsLoggedAndSkippedForTheNextLevel) {
  // Well-formed JSON with a component type nobody registered, so the fault shows up when the level
  // is built, not when the text is parsed.
  levels.Write("vatu06.json", R"({"format": "fluidmaze-level", "version": 1, "name": "vatu06",
                                  "root": {"name": "vatu06", "components": [{"type": "NoSuchThing"}]}})");
  WriteLevel("vatu11");
  testing::LogCapture log;
  // A longer limit than usual, since one load has to fail before the next can succeed.
  StartGame(60);
  ASSERT_EQ(game->CurrentState, GameState::LevelIsWaiting);
  EXPECT_EQ(game->CurrentLevelInfo.name, "vatu11");
  EXPECT_TRUE(LevelManager::Instance().WasCompleted("vatu06")) << "recorded as skipped";
  EXPECT_THAT(log.lines, Contains(HasSubstr("unknown component type \"NoSuchThing\"")));
  EXPECT_THAT(log.lines, Contains("skipping level 'vatu06'"));
  // Stops the test here if there is no kit, as the next line dereferences it.
  ASSERT_NE(kit::Kit::Instance(), nullptr);
  EXPECT_FALSE(kit::Kit::Instance()->Ads().Screen().has_value()) << "no advert for a faulty level";
  EXPECT_THAT(EventNames(ReadEvents(data.Path())), ElementsAre("level_started", "application_loaded"))
      << "the first level that loads counts as the application's first";
}

TEST_F(GameFlowTest, WhenNoLevelCanBeLoadedTheGameGivesUpAfterOneRound) {
  testing::LogCapture log;
  // No level file is written, so each load fails. The generous limit leaves time to try the whole
  // list once.
  StartGame(2000);
  EXPECT_EQ(game->CurrentState, GameState::LevelIsLoading);
  // The state stays at loading in both cases, so this flag is what tells giving up from still
  // trying.
  EXPECT_FALSE(game->isLoadingLevel());
  EXPECT_THAT(log.lines, Contains("no level could be loaded; giving up"));
}

// --- State machine and completion ---------------------------------------------------------------

TEST_F(GameFlowTest, ChangingToTheCurrentStateWithoutForceRunsNoEntryAction) {
  WriteLevel("vatu06");
  StartGame();
  game->ChangeGameState(GameState::LevelCompleted, true, false);
  // Counted after the first change, so that an entry action run by the second one would show as an
  // extra event.
  const auto eventsAfterFirst = ReadEvents(data.Path()).size();
  game->ChangeGameState(GameState::LevelCompleted, false, false);
  EXPECT_EQ(ReadEvents(data.Path()).size(), eventsAfterFirst) << "no second level-completed event";
  EXPECT_EQ(UserProgress::Instance().GetString("last_completed_level"), "vatu06");
  EXPECT_EQ(ReadEvents(data.Path()).back().at("event"), "level_completed");
  EXPECT_EQ(ReadEvents(data.Path()).back().at("score"), 0);
}

TEST_F(GameFlowTest, RotateLevelActsWhileWaitingOrPlayingOrWhenForced) {
  WriteLevel("vatu06");
  StartGame();
  struct Case {
    GameState state;
    bool force;
    bool turns;
    GameState after;
  };
  const Case cases[] = {
      {GameState::LevelIsWaiting, false, true, GameState::LevelIsPlaying},  // the first drag starts play
      {GameState::LevelIsPlaying, false, true, GameState::LevelIsPlaying},
      {GameState::LevelIsLoading, false, false, GameState::LevelIsLoading},
      {GameState::LevelCompleted, false, false, GameState::LevelCompleted},
      {GameState::LevelIsLoading, true, true, GameState::LevelIsLoading},
      {GameState::LevelCompleted, true, true, GameState::LevelCompleted},
  };
  // Leaves a single particle, which therefore has index 0 and can be moved back for each case.
  fluid->RemoveAllParticles();
  const Vector3 pivot = LevelRoot().transform().position();
  AddParticles({Vector2(pivot) + Vector2(10.0f, 0.0f)});
  for (const Case& c : cases) {
    // The trace number is ten times the state plus 1 when forced, so a failing row can be told
    // from the message.
    SCOPED_TRACE(static_cast<int>(c.state) * 10 + c.force);
    // Each case starts from the same pose, with the level upright and the particle 10 units to the
    // right of the pivot.
    LevelRoot().transform().SetRotation(QuaternionIdentity());
    fluid->MoveParticleTo(0, Vector2(pivot) + Vector2(10.0f, 0.0f));
    // Set directly rather than through ChangeGameState, so that no entry action, such as the
    // completion sequence, runs.
    game->CurrentState = c.state;
    game->RotateLevel(90.0f, c.force);
    EXPECT_EQ(game->CurrentState, c.after);
    EXPECT_NEAR(LevelAngle(), c.turns ? 90.0f : 0.0f, 1e-3f);
    const Vector2 particle = ToVector(fluid->particles[0].pos);
    // A quarter turn counter-clockwise takes the offset (10, 0) to (0, 10).
    const Vector2 expected = Vector2(pivot) + (c.turns ? Vector2(0.0f, 10.0f) : Vector2(10.0f, 0.0f));
    EXPECT_NEAR(particle.x, expected.x, 1e-3f);
    EXPECT_NEAR(particle.y, expected.y, 1e-3f) << "the liquid turns with the level about the same pivot";
  }
}

TEST_F(GameFlowTest, ALevelWithoutCoinsCompletesAsSoonAsTheReachIsFull) {
  // Naming Coin1 leaves it out of the level; written without that argument, the same fixture has
  // one coin.
  WriteLevel("vatu06", "gamebox", {"Coin1"});
  StartGame();
  StartPlaying();
  // A few frames of play first, to show that partial reach does not complete the level.
  engine.RunFrames(3);
  EXPECT_EQ(game->CurrentState, GameState::LevelIsPlaying) << "the liquid rests at the bottom";
  EXPECT_LT(game->ProgressPercent(), 100);
  CoverTheWalls();
  const int frames = RunUntil([&] { return game->CurrentState == GameState::LevelCompleted; }, 5);
  EXPECT_EQ(game->CurrentState, GameState::LevelCompleted);
  EXPECT_LE(frames, 2) << "the frame after the checkpoints were struck out";
  EXPECT_EQ(game->ProgressPercent(), 100);
  EXPECT_TRUE(LevelManager::Instance().WasCompleted("vatu06"));
  EXPECT_FLOAT_EQ(LevelFloat(Game::kUseMaskProperty), 0.0f) << "drawn unmasked from completion on";
}

TEST_F(GameFlowTest, AMissingCoinHoldsTheProgressAt99UntilItIsCollected) {
  WriteLevel("vatu06");
  StartGame();
  StartPlaying();
  // The fixture's own coin, still uncollected, is what holds the level open.
  ASSERT_EQ(game->coins.size(), 1u);
  CoverTheWalls();
  engine.RunFrames(10);
  EXPECT_EQ(game->CurrentState, GameState::LevelIsPlaying);
  // The walls are fully covered, so without the coin rule this would read 100.
  EXPECT_EQ(game->ProgressPercent(), 99);
  // Only the flag is set, without playing the collection, because the completion rule looks at the
  // flag.
  game->coins[0]->Collected = true;
  engine.RunFrames(1);
  EXPECT_EQ(game->CurrentState, GameState::LevelCompleted) << "completed on the next frame";
}

TEST_F(GameFlowTest, TheCoinShareRoundsHalvesToEven) {
  WriteLevel("vatu06", "gamebox", {"Coin1"});
  StartGame();
  struct Case {
    int coins;
    int collected;
    bool completes;
  };
  // 199 of 200 is 99.5, which rounds to 100; 1 of 2 is 50; 7 of 8 is 87.5, which rounds to 88.
  const Case cases[] = {{200, 199, true}, {200, 198, false}, {2, 1, false}, {8, 7, false}, {1, 1, true}, {3, 3, true}};
  GameObject& holder = GameObject::Create("coins");
  // Children of an inactive object are inactive too, so these 200 coins take no part in the frames
  // below.
  holder.SetActive(false);
  std::vector<Star*> stars;
  for (int i = 0; i < 200; ++i) stars.push_back(&GameObject::Create("coin", &holder.transform()).AddComponent<Star>());
  CoverTheWalls();
  game->CurrentState = GameState::LevelIsPlaying;
  engine.RunFrames(1);
  // With the reach already full, the share of coins alone decides each case.
  ASSERT_EQ(game->checkPoints()->ProgressInPercents(), 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.collected) + " of " + std::to_string(c.coins));
    game->coins.clear();
    for (int i = 0; i < c.coins; ++i) {
      // The first c.collected coins are marked and the rest are cleared, because the same 200
      // stars are reused from case to case.
      stars[static_cast<std::size_t>(i)]->Collected = i < c.collected;
      game->coins.emplace_back(stars[static_cast<std::size_t>(i)]);
    }
    // A case that completes leaves the state at LevelCompleted, so play has to be restored for
    // each one.
    game->CurrentState = GameState::LevelIsPlaying;
    // Called directly, with no frame in between, so the result comes from this one check.
    game->CheckLevelCompleted();
    EXPECT_EQ(game->CurrentState == GameState::LevelCompleted, c.completes);
    EXPECT_EQ(game->ProgressPercent(), c.completes ? 100 : 99);
    // Completion starts a sequence of coroutines; left running, it would go on into the next case.
    game->StopAllCoroutines();
  }
}

TEST_F(GameFlowTest, AQuestLevelNeverCompletesByReach) {
  WriteLevel("vatu06", "gamebox", {"Coin1"});
  StartGame();
  StartPlaying();
  CoverTheWalls();
  // Set after loading, since setting up a level without crystals clears the flag, as
  // TheLevelsRoleDecidesItsKeyCoinsAndQuest shows.
  game->CurrentLevelInfo.QuestLevel = true;
  engine.RunFrames(10);
  EXPECT_EQ(game->CurrentState, GameState::LevelIsPlaying);
  EXPECT_EQ(game->ProgressPercent(), 0) << "not even measured";
}

TEST_F(GameFlowTest, CollectedCoinsAreThoseTheirCollectionDeactivated) {
  WriteLevel("vatu06", "gamebox", {"Coin1"});
  StartGame();
  auto coinOn = [](bool active, bool collected) {
    GameObject& object = GameObject::Create("coin");
    // The component is added while the object is inactive and the wanted state is applied last, so
    // the flag is in place before the coin can wake.
    object.SetActive(false);
    Star& star = object.AddComponent<Star>();
    star.Collected = collected;
    object.SetActive(active);
    return &star;
  };
  // In order: collected and gone, collected but still animating, and not collected. Only the first
  // counts.
  game->coins = {coinOn(false, true), coinOn(true, true), coinOn(true, false)};
  GameObject& hidden = GameObject::Create("hidden");
  hidden.SetActive(false);
  // A hidden coin counts through being inactive, with no flag set here. Together with the first
  // star this makes 2.
  game->hiddenCoins = {&hidden.AddComponent<HiddenCoin>()};
  EXPECT_EQ(game->CountCollectedCoins(), 2) << "the coin still playing its animation does not count";
}

// --- The next level -----------------------------------------------------------------------------

// Level 1 is played; the kit allows its rate prompt at every query.
struct AdvertCase {
  // The level from which the rate screen may appear. Level 1 is played, so 2 leaves the
  // interstitial and 1 brings the rate screen.
  int rateusPopupLevel;
  bool interstitial;  // else the rate screen takes the advert's place
};

class NextLevelAdvertTest : public GameFlowTest, public ::testing::WithParamInterface<AdvertCase> {};

TEST_P(NextLevelAdvertTest, TheNextLevelLoadsAtOnceAfterAnInterstitialOrTheRateScreen) {
  kit::KitSettings settings = testing::TestKitSettings();
  settings.rate_prompt_every = 1;
  // The kit is started here, ahead of StartGame, so that it runs with these settings and this
  // remote value.
  StartKit(settings, R"({"rateus_popup_level": )" + std::to_string(GetParam().rateusPopupLevel) + "}");
  WriteLevel("vatu06");
  WriteLevel("vatu11");
  StartGame();
  game->LoadNextLevel();
  // Read straight after LoadNextLevel, with no frame run, as the point is that loading begins at
  // the same moment.
  const auto screen = kit::Kit::Instance()->Ads().Screen();
  ASSERT_EQ(screen.has_value(), GetParam().interstitial);
  if (screen) {
    EXPECT_EQ(screen->kind, kit::AdvertKind::Interstitial);
    EXPECT_EQ(screen->placement, "ad_interstitial_default");
    EXPECT_FALSE(screen->countingDown);
  }
  EXPECT_TRUE(game->isLoadingLevel()) << "loading does not wait for the advert or the rate screen";
}

// The suffix says where the played level lies against the threshold: Below shows the advert, From
// the rate screen.
INSTANTIATE_TEST_SUITE_P(RateLevel, NextLevelAdvertTest,
                         ::testing::Values(AdvertCase{2, true}, AdvertCase{1, false}),
                         [](const auto& info) { return info.param.interstitial ? "Below" : "From"; });

TEST_F(GameFlowTest, SkippingWithoutAnAdvertWorksOnlyInAnUnlockedBuild) {
  WriteLevel("vatu06");
  WriteLevel("vatu11");
  StartGame();
  // The build is not unlocked yet, so this call must leave both the loading and the progress
  // untouched.
  game->SkipLevelWithoutAd();
  EXPECT_FALSE(game->isLoadingLevel());
  EXPECT_FALSE(LevelManager::Instance().WasCompleted("vatu06"));
  Game::UnlockedBuild = true;
  game->SkipLevelWithoutAd();
  EXPECT_TRUE(LevelManager::Instance().WasCompleted("vatu06"));
  RunUntil([&] { return game->CurrentState == GameState::LevelIsWaiting; }, 30);
  EXPECT_EQ(game->CurrentLevelInfo.name, "vatu11");
}

TEST_F(GameFlowTest, TheRightArrowSkipsTheLevelOnlyInTheDevelopmentEnvironment) {
  WriteLevel("vatu06");
  WriteLevel("vatu11");
  StartGame();
  // The order matters: with development on, the key records the level as completed and starts a
  // load, so that case has to come last.
  for (bool development : {false, true}) {
    SCOPED_TRACE(development);
    Debug::SetDevelopment(development);
    // Declared inside the loop, so the scripted key press ends with each pass.
    ScriptedInput keys;
    keys.Key(KeyCode::RightArrow);
    engine.RunFrames(2);
    EXPECT_EQ(LevelManager::Instance().WasCompleted("vatu06"), development);
    EXPECT_EQ(game->isLoadingLevel(), development);
  }
  // The switch is global and would otherwise stay on for later tests.
  Debug::SetDevelopment(false);
}

TEST_F(GameFlowTest, LabelsComeFromTheKitInUpperCase) {
  StartKit();
  EXPECT_EQ(Game::GetLocalizedString("loc_level", "7"), "LEVEL 7");
  // A key with no text comes back as the key itself, in upper case like the rest.
  EXPECT_EQ(Game::GetLocalizedString("no_such_key"), "NO_SUCH_KEY");
}

// --- Post-load roles ----------------------------------------------------------------------------

TEST_F(GameFlowTest, TheLevelsRoleDecidesItsKeyCoinsAndQuest) {
  WriteLevel("vatu06");
  StartGame();
  struct Case {
    const char* name;
    bool key, coins, quest;
    bool keepsKey, generatesCoins;
  };
  const Case cases[] = {
      {"plain", false, false, false, false, false},
      {"key level", true, false, false, true, false},
      {"coins level never keeps its key", true, true, false, false, true},
      {"quest without crystals plays as a normal level", false, false, true, false, false},
      {"quest and coins", false, true, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy, so the roles set below reach only this load and not the level list.
    Game::LevelInfo info = LevelManager::Instance().GetLevelInfo("vatu06", 0);
    info.KeyLevel = c.key;
    info.CoinsLevel = c.coins;
    info.QuestLevel = c.quest;
    info.GiftLevel = false;
    (void)game->StartCoroutine(game->LoadLevel(info, false));
    RunUntil([&] { return game->CurrentState == GameState::LevelIsWaiting; }, 30);
    ASSERT_EQ(game->CurrentState, GameState::LevelIsWaiting);
    engine.RunFrames(1);  // destroyed objects go at the end of the frame
    EXPECT_EQ(LevelRoot().GetComponentInChildren<Key>() != nullptr, c.keepsKey);
    // False in the quest rows as well: the fixture has no crystals, so loading turns the quest
    // off.
    EXPECT_FALSE(game->CurrentLevelInfo.QuestLevel);
    // The fixture brings at most one coin of its own, so more than one means that coins were
    // generated.
    EXPECT_EQ(game->hiddenCoins.size() + game->coins.size() > 1, c.generatesCoins);
  }
}

// --- Completion sequence ------------------------------------------------------------------------

TEST_F(GameFlowTest, TheSpinTurnsAtLeastNinetyDegreesIntoTheRestingPose) {
  WriteLevel("vatu06");
  StartGame();
  struct Case {
    float start;
    float turn;  // counter-clockwise positive
  };
  // Below 90 degrees the level turns up to 360, from 90 on it turns back down to 0.
  const Case cases[] = {{45.0f, 315.0f}, {300.0f, -300.0f}, {90.0f, -90.0f}, {0.0f, 360.0f}, {89.0f, 271.0f}};
  // Set directly, so the full completion sequence does not start and the spin can be run alone.
  game->CurrentState = GameState::LevelCompleted;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    LevelRoot().transform().SetRotation(Euler(0.0f, 0.0f, c.start));
    float turned = 0.0f;
    float last = LevelAngle();
    bool oneWay = true;
    // Samples the angle once per frame and adds up the steps, since the final angle alone cannot
    // tell a turn of 315 degrees from one of -45.
    FrameHook watch = engine.AddFrameStage(FrameStage::UI, [&] {
      float step = LevelAngle() - last;
      // Angles wrap at 360: going from 359 to 1 reads as -358, and adding 360 gives the true step
      // of 2.
      if (step > 180.0f) step -= 360.0f;
      if (step < -180.0f) step += 360.0f;
      oneWay = oneWay && (c.turn > 0 ? step >= -1e-3f : step <= 1e-3f);
      turned += step;
      last = LevelAngle();
    });
    const CoroutineHandle spin = game->StartCoroutine(game->MoveRotateAndScaleLevelToCompleteState(1.5f));
    const int frames = RunUntil([&] { return !engine.IsCoroutineRunning(spin); }, 200);
    // The hook refers to locals of this pass, so it has to go before they do.
    watch.Remove();
    EXPECT_TRUE(oneWay);
    EXPECT_NEAR(turned, c.turn, 0.05f);
    // Treats an angle just under 360 like one just over 0: 359.98 becomes 0.48 - 0.5 = -0.02,
    // within the tolerance.
    EXPECT_NEAR(std::fmod(LevelAngle() + 0.5f, 360.0f) - 0.5f, 0.0f, 0.05f);
    // Ninety steps of 1/60 s, the first at once; the sum of the steps may fall short of 1.5 s
    // by a rounding error, which costs one more (empty) step.
    EXPECT_GE(frames, 90);
    EXPECT_LE(frames, 91);
  }
}

TEST_F(GameFlowTest, TheSpinScalesToOneExceptOnScaleToFitLevels) {
  WriteLevel("vatu06");
  StartGame();
  game->CurrentState = GameState::LevelIsPlaying;
  for (auto type : {LevelObject::CameraType::Fixed, LevelObject::CameraType::ScaleToFit}) {
    SCOPED_TRACE(static_cast<int>(type));
    game->LoadedLevel->cameraType = type;
    // The camera controller has to be told again, because the type was changed after the level was
    // loaded.
    cameraController->OnNewLevelLoaded(game->LoadedLevel.get());
    // Starts away from 1, so that reaching 1 and being left alone give different results.
    LevelRoot().transform().SetLocalScale(Vector3(2.0f));
    const CoroutineHandle spin = game->StartCoroutine(game->MoveRotateAndScaleLevelToCompleteState(1.5f));
    RunUntil([&] { return !engine.IsCoroutineRunning(spin); }, 200);
    EXPECT_EQ(LevelRoot().transform().localScale(),
              type == LevelObject::CameraType::ScaleToFit ? Vector3(2.0f) : Vector3(1.0f));
  }
}

TEST_F(GameFlowTest, TheFlickerAlternatesTheBlurThenWidensItAfterFourOrFiveFlicks) {
  WriteLevel("vatu06");
  StartGame();
  for (int flicks : {4, 5}) {
    SCOPED_TRACE(flicks);
    std::uint32_t seed = 1;
    // Looks for a seed whose first draw is the wanted number of flicks. The upper bound 6 is
    // excluded, so the draw is 4 or 5.
    while (true) {
      Random::InitState(seed);
      if (Random::Range(4, 6) == flicks) break;
      ++seed;
    }
    // The search used up the draw, so the generator is seeded again for FlickLevel to get the same
    // number first.
    Random::InitState(seed);
    std::vector<float> radii;
    FrameHook watch = engine.AddFrameStage(FrameStage::UI, [&] { radii.push_back(mainBloom->blurSize); });
    const CoroutineHandle flick = game->StartCoroutine(game->FlickLevel());
    // No frame has run yet: the coroutine does its first part, up to its first wait, as soon as it
    // is started.
    EXPECT_TRUE(mainBloom->enabled());
    EXPECT_FLOAT_EQ(LevelFloat(Game::kIntensityProperty), 1.0f);
    RunUntil([&] { return !engine.IsCoroutineRunning(flick); }, 200);
    watch.Remove();

    // Each wait ends on the first frame at or past its time: 0.07 s is 5 frames, 0.04 s is 3 and
    // 0.4 s is 24, so a flick takes 8 frames and the whole flicker 8 × flicks + 24.
    std::vector<float> expected;
    const int total = 8 * flicks + 24;
    for (int frame = 1; frame <= total; ++frame) {
      // For 4 flicks the total is 56: frames 1 to 31 alternate, with 2 on frames 1 to 4 and 1 on 5
      // to 7, frames 32 to 55 hold 1, and frame 56 widens to 3.
      if (frame == total) {
        expected.push_back(3.0f);
      } else if (frame >= 8 * flicks) {
        expected.push_back(1.0f);
      } else {
        expected.push_back(frame % 8 < 5 ? 2.0f : 1.0f);
      }
    }
    EXPECT_EQ(radii, expected);
    EXPECT_FLOAT_EQ(mainBloom->blurSize, 3.0f);
    EXPECT_TRUE(mainBloom->enabled());
    EXPECT_FALSE(lightBloom->enabled());
  }
}

TEST_F(GameFlowTest, APlainLevelSpinsWithItsLiquidAndThenPulsesBehindTheCompletedScreen) {
  WriteLevel("vatu06", "gamebox", {"Coin1"});
  StartGame();
  // Starts play and leaves the level at 45 degrees, from where the spin turns it up to 360.
  game->RotateLevel(45.0f, false);
  engine.RunFrames(5);
  int particlesDuringSpin = -1;
  FrameHook watch = engine.AddFrameStage(FrameStage::UI, [&] {
    // Takes one sample, on the first frame past 200 degrees, which is in the middle of the spin.
    // The -1 marks that none was taken.
    if (particlesDuringSpin < 0 && LevelAngle() > 200.0f) particlesDuringSpin = fluid->particlesCount;
  });
  game->ChangeGameState(GameState::LevelCompleted, false, false);
  const int frames = RunUntil([&] { return fluid->particlesCount == 0; }, 400);
  watch.Remove();
  EXPECT_EQ(particlesDuringSpin, 200) << "the liquid turns with the level";
  // The spin takes at least 89 frames and the shortest flicker 8 × 4 + 24 = 56; two frames are
  // allowed for the joins, giving 143.
  EXPECT_GE(frames, 89 + 56 - 2) << "removed only after the flicker";
  SpriteRenderer& sprite = *LevelRoot().GetComponent<SpriteRenderer>();
  engine.RunFrames(60);
  // Half a pulse after the liquid went the sprite is at its faintest, and 60 frames later it is
  // back to full.
  EXPECT_NEAR(sprite.color().a, 0.6f, 0.02f);
  engine.RunFrames(60);
  EXPECT_NEAR(sprite.color().a, 1.0f, 0.02f);

  // Leaving during the pulse loads the next level under the running tweens.
  WriteLevel("vatu11");
  game->LoadNextLevel();
  EXPECT_FLOAT_EQ(mainBloom->blurSize, 1.0f) << "back to the default radius before the level shows";
  RunUntil([&] { return game->CurrentState == GameState::LevelIsWaiting; }, 30);
  // As long as a whole pulse, so a tween still acting on the new level would show in its colour.
  engine.RunFrames(120);
  EXPECT_EQ(LevelRoot().GetComponent<SpriteRenderer>()->color(), Vector4(1.0f));
  EXPECT_FALSE(mainBloom->enabled());
}

TEST_F(GameFlowTest, AQuestLevelDropsItsLiquidBeforeTheSpinAndFadesOut) {
  WriteLevel("vatu06", "gamebox", {"Coin1"});
  StartGame();
  // Set by hand after loading, because loading would clear it on a level without crystals.
  game->CurrentLevelInfo.QuestLevel = true;
  game->RotateLevel(45.0f, false);
  int particlesDuringSpin = -1;
  FrameHook watch = engine.AddFrameStage(FrameStage::UI, [&] {
    if (particlesDuringSpin < 0 && LevelAngle() > 200.0f) particlesDuringSpin = fluid->particlesCount;
  });
  game->ChangeGameState(GameState::LevelCompleted, true, false);
  SpriteRenderer& sprite = *LevelRoot().GetComponent<SpriteRenderer>();
  // Stops on the first frame of the fade, when the alpha first drops below 1.
  const int frames = RunUntil([&] { return sprite.color().a < 1.0f; }, 400);
  watch.Remove();
  EXPECT_EQ(particlesDuringSpin, 0) << "only the level turns";
  // The shortest flicker of 56 frames plus 89 for the spin, less one for the join: 144.
  EXPECT_GE(frames, 56 + 89 - 1) << "the fade starts after the flicker and the spin";
  engine.RunFrames(60);
  // Sixty frames are one second, half of the fade, so the alpha is near 0.5.
  EXPECT_NEAR(sprite.color().a, 0.5f, 0.05f) << "fading over 2 s";
  // Makes 130 frames in all, past the 120 that two seconds take.
  engine.RunFrames(70);
  EXPECT_NEAR(sprite.color().a, 0.0f, 1e-3f);
}

// --- Skins, motion script seam, quit ------------------------------------------------------------

TEST_F(GameFlowTest, ASkinSetsTheInteractionRadiusTenWhenItNamesNone) {
  WriteLevel("vatu06");
  StartGame();
  // Zero and negative radii both fall back to the default of 10; only a positive one is used as
  // given.
  for (auto [fluidH, expected] : {std::pair{0.0f, 10.0f}, {-3.0f, 10.0f}, {12.5f, 12.5f}}) {
    Skin skin;
    skin.fluidH = fluidH;
    game->ApplySkin(skin);
    EXPECT_FLOAT_EQ(fluid->simulationPars.h, expected);
  }
}

TEST_F(GameFlowTest, RotateObjectHandsItsRotationToTheLiquidsGround) {
  WriteLevel("vatu06");
  StartGame();
  GameObject& piece = GameObject::Create("turned", &LevelRoot().transform());
  // The level itself is not turned, so the 30 degrees can only come from this piece.
  piece.transform().SetRotation(Euler(0.0f, 0.0f, 30.0f));
  piece.AddComponent<RotateObject>();
  engine.RunFrames(1);
  EXPECT_NEAR(fluid->groundCollisionsRotation.z, 30.0f, 1e-3f);
}

TEST_F(GameFlowTest, QuittingInDevelopmentLeavesTheSharedMaterialUnmasked) {
  WriteLevel("vatu06");
  StartGame();
  // Makes sure the mask was on, so that the zero after quitting is a real change.
  ASSERT_FLOAT_EQ(LevelFloat(Game::kUseMaskProperty), 1.0f);
  // Development is switched on just around the quit, and off again before the check, because the
  // switch is global.
  Debug::SetDevelopment(true);
  engine.Quit();
  Debug::SetDevelopment(false);
  EXPECT_FLOAT_EQ(LevelFloat(Game::kUseMaskProperty), 0.0f);
}

TEST_F(GameFlowTest, QuittingOnADeviceChangesNothing) {
  WriteLevel("vatu06");
  StartGame();
  // The same quit as in the test above but without development, so the mask setting has to stay at
  // 1.
  engine.Quit();
  EXPECT_FLOAT_EQ(LevelFloat(Game::kUseMaskProperty), 1.0f);
}

}  // namespace
}  // namespace fm
