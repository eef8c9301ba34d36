/*
 * Drives scene operations through a real engine, one frame at a time, and checks handles, the
 * scene list and a journal of component hooks. The frame counts matter: a successful load needs
 * two frames, while an unload or a load that fails in its builder needs one, and queued operations
 * add up. Most expectations therefore pair a number of steps with the state the queue should have
 * reached.
 */
#include "engine/core/scene_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/core_test_support.h"
#include "engine/core/object_queries.h"
#include "engine/core/scene.h"

namespace fm {
namespace {

using ::testing::ElementsAre;
using testing::EngineTest;
using testing::Recorder;

class SceneManagerTest : public EngineTest {
 protected:
  // Created before SetUp runs, so it is scene 0 and the active scene in each test.
  Scene& master = SceneManager::CreateScene("MasterScene");

  void SetUp() override {
    // The builder runs only when a load reaches its first stage, so registering it creates
    // nothing.
    SceneManager::RegisterScene("vatu06", [this](Scene& scene) {
      GameObject& root = GameObject::Create("level");
      root.AddComponent<Recorder>(journal, "level");
      GameObject& hidden = GameObject::Create("hidden", &root.transform());
      hidden.AddComponent<Recorder>(journal, "hidden");
      // Deactivated while the scene is still being built, so this object has had no hooks and
      // should get none on activation either.
      hidden.SetActive(false);
      // The master scene is active during the build, yet a parentless object must land in the
      // scene under construction.
      EXPECT_EQ(&root.scene(), &scene);
      return Status::Ok();
    });
  }
};

TEST_F(SceneManagerTest, AdditiveLoadSpansTwoFramesWithProgress) {
  AsyncOperation load = SceneManager::LoadSceneAsync("vatu06");
  int completions = 0;
  load.OnCompleted([&] { ++completions; });
  EXPECT_EQ(load.progress(), 0.0f);
  // The request alone adds no scene; the list grows in the next scene step.
  EXPECT_EQ(SceneManager::sceneCount(), 1);

  engine.Step();
  EXPECT_FLOAT_EQ(load.progress(), 0.9f);
  EXPECT_FALSE(load.isDone());
  ASSERT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_FALSE(SceneManager::GetSceneAt(1).isLoaded());
  EXPECT_TRUE(journal.empty());  // objects of a scene being built get no hooks
  EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);

  engine.Step();
  EXPECT_TRUE(load.isDone());
  EXPECT_TRUE(load.status().ok());
  EXPECT_EQ(load.progress(), 1.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(SceneManager::GetSceneAt(1).isLoaded());
  // Activation comes early in the frame, so Start and both updates follow in that same frame. The
  // hidden child leaves no entry.
  EXPECT_THAT(journal, ElementsAre("level.Awake", "level.OnEnable", "level.Start", "level.Update", "level.LateUpdate"));
  EXPECT_EQ(SceneManager::GetActiveScene(), &master);
  EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
  // Passing true also counts the component on the inactive child.
  EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 2u);
}

TEST_F(SceneManagerTest, UnloadDestroysTheScenesObjectsOneFrameLater) {
  SceneManager::LoadSceneAsync("vatu06");
  engine.RunFrames(2);
  // A weak handle, so it can be tested after the unload has destroyed the scene.
  Ref<Scene> level = SceneManager::GetSceneByName("vatu06");
  ASSERT_TRUE(level);
  journal.clear();

  AsyncOperation unload = SceneManager::UnloadSceneAsync("vatu06");
  EXPECT_FALSE(unload.isDone());
  engine.Step();
  EXPECT_TRUE(unload.isDone());
  EXPECT_FALSE(level);
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  // The scene step comes before Update: the level gets no Update in its last frame.
  EXPECT_THAT(journal, ElementsAre("level.OnDisable", "level.OnDestroy"));
}

TEST_F(SceneManagerTest, OperationsRunOneAtATimeInRequestOrder) {
  SceneManager::RegisterScene("other", [](Scene&) {
    GameObject::Create("other");
    return Status::Ok();
  });
  AsyncOperation first = SceneManager::LoadSceneAsync("vatu06");
  AsyncOperation second = SceneManager::LoadSceneAsync("other");
  AsyncOperation unload = SceneManager::UnloadSceneAsync("vatu06");
  // Two loads and an unload take 2 + 2 + 1 = 5 frames; the checks fall after frames 2, 4 and 5.
  engine.RunFrames(2);
  EXPECT_TRUE(first.isDone());
  EXPECT_FALSE(second.isDone());
  engine.RunFrames(2);
  EXPECT_TRUE(second.isDone());
  EXPECT_FALSE(unload.isDone());
  engine.Step();
  EXPECT_TRUE(unload.isDone());
  ASSERT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(SceneManager::GetSceneAt(1).name(), "other");
}

TEST_F(SceneManagerTest, UnknownOrFailingScenesFinishWithAnError) {
  testing::LogCapture log;
  SceneManager::RegisterScene("broken", [](Scene&) {
    // This object exists when the builder reports its error, which lets the test check that a
    // failed load cleans up after itself.
    GameObject::Create("half built");
    return Status::Error("level file is damaged");
  });
  AsyncOperation missing = SceneManager::LoadSceneAsync("nowhere");
  AsyncOperation broken = SceneManager::LoadSceneAsync("broken");
  AsyncOperation unload = SceneManager::UnloadSceneAsync("nowhere");
  // Each of the three operations fails in its first stage, so three frames finish them.
  engine.RunFrames(3);
  EXPECT_TRUE(missing.isDone());
  EXPECT_FALSE(missing.status().ok());
  EXPECT_NE(missing.status().message().find("nowhere"), std::string::npos);
  EXPECT_TRUE(broken.isDone());
  EXPECT_NE(broken.status().message().find("damaged"), std::string::npos);
  EXPECT_TRUE(unload.isDone());
  EXPECT_FALSE(unload.status().ok());
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(GameObject::Find("half built"), nullptr);
  // One log line per failed operation; the builder's own message is logged with the scene name.
  EXPECT_EQ(log.lines.size(), 3u);
}

TEST_F(SceneManagerTest, SceneLoaderServesNamesWithoutABuilder) {
  std::vector<std::string> asked;
  SceneManager::SetSceneLoader([&](Scene& scene) {
    asked.push_back(scene.name());
    GameObject::Create(scene.name() + " root");
    return Status::Ok();
  });
  // No builder has this name, so the lookup falls back to the loader, which learns the name from
  // the scene.
  SceneManager::LoadSceneAsync("level_17");
  engine.RunFrames(2);
  EXPECT_THAT(asked, ElementsAre("level_17"));
  EXPECT_NE(GameObject::Find("level_17 root"), nullptr);
}

TEST_F(SceneManagerTest, SingleModeReplacesEveryOtherScene) {
  // Lands in the master scene, which the load removes in its second frame; the fixture's master
  // reference must not be used after that.
  Ref<GameObject> old = &GameObject::Create("loading screen");
  SceneManager::LoadSceneAsync("vatu06", LoadSceneMode::Single);
  engine.RunFrames(2);
  EXPECT_FALSE(old);
  ASSERT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(SceneManager::GetActiveScene(), &SceneManager::GetSceneAt(0));
  EXPECT_EQ(SceneManager::GetSceneAt(0).name(), "vatu06");
}

TEST_F(SceneManagerTest, RoutinesCanAwaitLoadsAndUnloads) {
  std::vector<int> doneFrames;
  // The coroutine reads its captures through the lambda object, so the lambda needs a name and
  // must outlive the last frame run below.
  auto sequence = [&]() -> Coroutine {
    co_await SceneManager::LoadSceneAsync("vatu06");
    doneFrames.push_back(Time::frameCount());
    while (SceneManager::sceneCount() > 1) {
      co_await SceneManager::UnloadSceneAsync(SceneManager::GetSceneAt(SceneManager::sceneCount() - 1).name());
    }
    doneFrames.push_back(Time::frameCount());
  };
  engine.StartCoroutine(sequence());
  engine.RunFrames(5);
  // The load is built in frame 1 and done in frame 2, where the routine resumes and requests the
  // unload; that runs in frame 3 and leaves one scene, ending the loop.
  EXPECT_THAT(doneFrames, ElementsAre(2, 3));
}

TEST_F(SceneManagerTest, ObjectsMadeOutsideABuilderGoToTheActiveScene) {
  GameObject& object = GameObject::Create("free");
  EXPECT_EQ(&object.scene(), &master);
  Scene& other = SceneManager::CreateScene("Other");
  SceneManager::SetActiveScene(other);
  EXPECT_EQ(&GameObject::Create("second").scene(), &other);
  // A parent decides the scene: the child joins the master scene although the other one is active.
  GameObject& child = GameObject::Create("child", &object.transform());
  EXPECT_EQ(&child.scene(), &master);
  // Reparenting under an object of another scene moves the child into that scene.
  child.transform().SetParent(&GameObject::Create("in other").transform());
  EXPECT_EQ(&child.scene(), &other);
}

}  // namespace
}  // namespace fm
