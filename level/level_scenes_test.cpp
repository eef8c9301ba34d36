// Level scenes by name through the scene manager: a load in any letter case builds the level
// file's tree, and an unknown name or a refused file makes the load fail with the reason logged.
#include "level/level_scenes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/core_test_support.h"
#include "engine/core/object_queries.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "kit/test_temp_dir.h"
#include "level/level_test_components.h"

namespace fm {
namespace {

using ::testing::HasSubstr;
using testing::TestCrystal;

const std::filesystem::path kTestData = FM_LEVEL_TESTDATA;

// Gives each test the test components, a loader over the test data folder and one scene that is
// already open.
class LevelScenesTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    testing::RegisterTestComponents();
    RegisterLevelScenes(kTestData, testing::LoadTestPicture);
  }

  // Created with the fixture, before SetUp runs, and counted by the scene count checked after the
  // failed loads.
  Scene& master = SceneManager::CreateScene("MasterScene");
};

TEST_F(LevelScenesTest, LoadsALevelFileByNameInAnyCase) {
  AsyncOperation load = SceneManager::LoadSceneAsync("TOWER");
  // LoadSceneAsync only starts the load; it is carried out while frames run.
  engine.RunFrames(2);
  ASSERT_TRUE(load.isDone());
  ASSERT_TRUE(load.status().ok()) << load.status().message();
  Scene* tower = SceneManager::GetSceneByName("TOWER");
  ASSERT_NE(tower, nullptr);
  EXPECT_TRUE(tower->isLoaded());
  ASSERT_EQ(tower->rootCount(), 1);
  // The scene keeps the spelling it was asked for, "TOWER", while the root object has the
  // lower-case name "tower".
  EXPECT_EQ(tower->GetRoot(0).name(), "tower");
  const TestCrystal* crystal = GameObject::Find("Crystal1")->GetComponent<TestCrystal>();
  // countAtAwake starts at -1 and toCollectCount at 1, so a 3 here shows that the field was filled
  // before Awake ran.
  EXPECT_EQ(crystal->countAtAwake, 3) << "woken with its fields once the scene is loaded";
  EXPECT_TRUE(crystal->ringAtAwake);
}

TEST_F(LevelScenesTest, UnknownNamesAndRefusedFilesFailTheLoadWithTheReasonLogged) {
  // Must exist before the loads start, so that it captures the line each failure logs.
  testing::LogCapture log;
  AsyncOperation unknown = SceneManager::LoadSceneAsync("vatu999");
  AsyncOperation faulty = SceneManager::LoadSceneAsync("Faulty");
  engine.RunFrames(3);

  ASSERT_TRUE(unknown.isDone());
  EXPECT_FALSE(unknown.status().ok());
  EXPECT_THAT(unknown.status().message(), HasSubstr("no level file for \"vatu999\" in " + kTestData.string()));
  ASSERT_TRUE(faulty.isDone());
  EXPECT_FALSE(faulty.status().ok());
  // The message leads from the file through the object path and the component field to the reason,
  // so the faulty spot can be found from the log alone.
  EXPECT_THAT(faulty.status().message(),
              HasSubstr("faulty.json: faulty/Crystal2: TestCrystal.collectProgress: no object at \"Crystal1/Ring\""));
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_THAT(log.lines[0], HasSubstr("cannot load scene 'vatu999': no level file"));
  EXPECT_THAT(log.lines[1], HasSubstr("cannot load scene 'Faulty': "));
  // A failed load must not leave its own scene behind, nor, as checked next, any crystal from the
  // refused file.
  EXPECT_EQ(SceneManager::sceneCount(), 1) << "only the master scene is left";
  EXPECT_TRUE(FindObjectsOfType<TestCrystal>(true).empty());
}

TEST(FindLevelSceneFileTest, FindsTheFileInAnyCasePreferringTheExactSpelling) {
  kit::TestTempDir dir;
  dir.Write("vatu06.json", "{}");
  // Needs a file system that tells letter case apart; elsewhere this write would land in the file
  // above and the capital spelling would not be found.
  dir.Write("VATU06.json", "{}");
  dir.Write("vatu11.JSON", "{}");
  dir.Write("vatu15.json.bak", "{}");
  dir.Write("notes.txt", "");
  // A directory with a fitting name, to show that only regular files count.
  std::filesystem::create_directories(dir.Path() / "vatu02.json");

  struct Case {
    const char* name;
    const char* file;  // null: not found
  };
  // "Vatu06" matches neither spelling exactly and so gets the first in sorted order. "../vatu06"
  // is compared as a whole with the file stems and never joined to the folder, so it cannot reach
  // outside it.
  const Case cases[] = {
      {"vatu06", "vatu06.json"}, {"VATU06", "VATU06.json"}, {"Vatu06", "VATU06.json"},
      {"vatu11", "vatu11.JSON"}, {"vatu15", nullptr},       {"vatu02", nullptr},
      {"../vatu06", nullptr},    {"", nullptr},
  };
  for (const Case& c : cases) {
    kit::Result<std::filesystem::path> found = FindLevelSceneFile(dir.Path(), c.name);
    if (c.file == nullptr) {
      EXPECT_FALSE(found.IsOk()) << c.name;
    } else {
      ASSERT_TRUE(found.IsOk()) << c.name << ": " << found.Error();
      EXPECT_EQ(found.Value().filename(), c.file) << c.name;
    }
  }
  // An unreadable folder has its own message, distinct from that of a name without a file.
  EXPECT_THAT(FindLevelSceneFile(dir.Path() / "absent", "vatu06").Error(), HasSubstr("cannot be read"));
}

}  // namespace
}  // namespace fm
