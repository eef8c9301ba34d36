// The level scene reader: a complex tree is built as written and writes back to the same file;
// every kind of fault in a file is refused with the file, object path and field named, and leaves
// nothing in the scene; the built tree wakes up only once it is complete; names of component
// types, enum values and levels ignore case.
#include "level/level_scene_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/core_test_support.h"
#include "engine/core/object_queries.h"
#include "engine/core/scene_manager.h"
#include "kit/test_temp_dir.h"
#include "level/level_layers.h"
#include "level/level_scene_writer.h"
#include "level/level_test_components.h"

namespace fm {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;
using testing::LoadTestPicture;
using testing::NameTestPicture;
using testing::TestCollider;
using testing::TestCrystal;
using testing::TestLook;
using testing::TestMove;
using testing::TestRing;
using testing::TestSprite;

// FM_LEVEL_TESTDATA must be defined at compile time as the folder that holds tower.json and
// MixedCase.json.
const std::filesystem::path kTestData = FM_LEVEL_TESTDATA;

// True when two JSON values are equal, numbers within a small tolerance (Euler angles come back
// from a quaternion).
bool NearlyEqual(const json& a, const json& b) {
  // Numbers are compared before the types are, because JSON keeps 2 and 2.0 as different number
  // types and the type check below would call them unequal. The tolerance is absolute: 90 and
  // 89.99999 differ by 0.00001 and pass, 90 and 89.999 do not.
  if (a.is_number() && b.is_number()) return std::fabs(a.get<double>() - b.get<double>()) < 1e-4;
  if (a.type() != b.type() || a.size() != b.size()) return false;
  if (a.is_array()) {
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!NearlyEqual(a[i], b[i])) return false;
    }
    return true;
  }
  if (a.is_object()) {
    // Looking up the keys of `a` in `b` is enough: the sizes are already equal, so `b` cannot hold
    // an extra key.
    for (const auto& [key, value] : a.items()) {
      if (!b.contains(key) || !NearlyEqual(value, b[key])) return false;
    }
    return true;
  }
  // Strings, booleans and null are left here and must match exactly.
  return a == b;
}

// Gives each test the registered test components and an empty scene to read into. GoogleTest makes
// a new fixture object per test, so no test sees objects that another one put in `level`.
class LevelSceneFileTest : public testing::EngineTest {
 protected:
  // Has to run before a file is read, since the parser looks component types up in the registry
  // and refuses those it does not find.
  void SetUp() override { testing::RegisterTestComponents(); }

  // Reads with the test picture loader, so sprite fields can be filled; tests that need another
  // loader, or none, call the reader directly.
  kit::Result<GameObject*> Read(const std::filesystem::path& file) {
    return ReadLevelSceneFile(file, level, LoadTestPicture);
  }

  Scene& level = SceneManager::CreateScene("Level");
};

// Checks the built objects against values known to be in tower.json: placement, layers, each kind
// of field, and references that point up, down and across the tree.
TEST_F(LevelSceneFileTest, ComplexTreeIsBuiltAsWritten) {
  kit::Result<GameObject*> read = Read(kTestData / "tower.json");
  ASSERT_TRUE(read.IsOk()) << read.Error();
  GameObject& root = *read.Value();
  EXPECT_EQ(&root.scene(), &level);
  EXPECT_EQ(root.name(), "tower");
  EXPECT_EQ(root.layer(), kCollidersLayer);
  // An ASSERT rather than an EXPECT, like the null checks below: the lines that follow would
  // dereference missing objects if the test went on.
  ASSERT_EQ(root.transform().childCount(), 4);

  const TestSprite* sprite = root.GetComponent<TestSprite>();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->sprite.file, "tower.png");
  EXPECT_EQ(sprite->color, Vector4(1, 0.5f, 0.25f, 1));
  EXPECT_EQ(sprite->look, TestLook::Glow);
  EXPECT_EQ(sprite->sortingOrder, -2);
  const TestCollider* maze = root.GetComponent<TestCollider>();
  ASSERT_EQ(maze->paths.size(), 2u);
  // The third point of the second path, which shows that the nesting and the order of points both
  // survive.
  EXPECT_EQ(maze->paths[1][2], Vector2(3, 3.75f));

  Transform* crystal1 = root.transform().Find("Crystal1");
  ASSERT_NE(crystal1, nullptr);
  EXPECT_EQ(crystal1->localPosition(), Vector3(1.5f, 2, 0));
  EXPECT_NEAR(crystal1->localEulerAngles().z, 90.0f, 1e-3f);
  EXPECT_EQ(crystal1->localScale(), Vector3(2, 2, 1));
  EXPECT_EQ(crystal1->gameObject().layer(), kCollectablesLayer);
  const TestRing* ring = root.transform().Find("Crystal1/Ring")->gameObject().GetComponent<TestRing>();
  const TestCrystal* first = crystal1->gameObject().GetComponent<TestCrystal>();
  // Crystal1 refers to its own child, which the builder creates after Crystal1's components. This
  // only works because references are set in a second pass. The file names an object, and the
  // field ends up with the TestRing component on it.
  EXPECT_EQ(first->collectProgress.get(), ring);
  EXPECT_EQ(first->anchor.get(), &root) << "an empty path names the root";
  EXPECT_FLOAT_EQ(first->moveSpeed, 0.1f);

  const GameObject& crystal2 = root.transform().Find("Crystal2")->gameObject();
  EXPECT_FALSE(crystal2.activeSelf());
  // An inactive object gets its references like any other, here to the same ring as Crystal1, so
  // two components may share one target.
  EXPECT_EQ(crystal2.GetComponent<TestCrystal>()->collectProgress.get(), ring);
  EXPECT_EQ(crystal2.GetComponent<TestCrystal>()->anchor.get(), nullptr);

  const TestMove* move = root.transform().Find("Mover")->gameObject().GetComponent<TestMove>();
  EXPECT_EQ(move->points.back(), Vector3(3, 5, -1));
  EXPECT_EQ(move->label, "lift");
  EXPECT_FLOAT_EQ(move->accuracy(), 0.25f);
  const Transform* hand = root.transform().Find("Mover/Arm/Hand");
  ASSERT_NE(hand, nullptr);
  // The opposite direction to Crystal1: Hand refers to its parent by the full path from the root,
  // not by a path relative to itself.
  EXPECT_EQ(hand->gameObject().GetComponent<TestCrystal>()->anchor.get(),
            &root.transform().Find("Mover/Arm")->gameObject());
}

// Reads tower.json, writes the tree and compares the result with the file. Since NearlyEqual also
// compares sizes, a key that the writer drops or adds fails the test, not just a changed value.
TEST_F(LevelSceneFileTest, ComplexTreeWritesBackToTheSameFile) {
  kit::Result<GameObject*> read = Read(kTestData / "tower.json");
  ASSERT_TRUE(read.IsOk()) << read.Error();
  kit::Result<nlohmann::ordered_json> written = WriteLevelScene(*read.Value(), "tower", NameTestPicture);
  ASSERT_TRUE(written.IsOk()) << written.Error();

  std::ifstream in(kTestData / "tower.json");
  const json original = json::parse(in);
  // Goes through text to turn the ordered result into plain json, the type of `original`, so that
  // NearlyEqual can compare the two.
  const json copy = json::parse(written.Value().dump());
  EXPECT_TRUE(NearlyEqual(copy, original)) << written.Value().dump(2);
  // Plain json sorts its keys, so the comparison above says nothing about order; this looks at the
  // first key of the ordered result.
  EXPECT_EQ(written.Value().begin().key(), "format") << "keys in the file's order";
}

// Relies on TestCrystal noting what it saw when it woke up. If the root were active while being
// built, Awake could run before the count and the ring were set.
TEST_F(LevelSceneFileTest, TreeWakesUpOnlyOnceComplete) {
  ASSERT_TRUE(Read(kTestData / "tower.json").IsOk());
  const TestCrystal* first = GameObject::Find("Crystal1")->GetComponent<TestCrystal>();
  EXPECT_EQ(first->countAtAwake, 3) << "fields are set before Awake";
  EXPECT_TRUE(first->ringAtAwake) << "references are set before Awake";
  // The tree holds three crystals, on Crystal1, Crystal2 and Hand. The default search finds just
  // the active one; passing true adds the two that are inactive themselves or through a parent.
  EXPECT_EQ(FindObjectsOfType<TestCrystal>().size(), 1u) << "inactive objects stay asleep";
  EXPECT_EQ(FindObjectsOfType<TestCrystal>(true).size(), 3u);
}

// Covers the names that may differ in case. Field names are not among them: the fault table below
// has "tocollectcount" refused, with a hint at the right spelling.
TEST_F(LevelSceneFileTest, NamesOfTypesEnumsAndLevelsIgnoreCase) {
  kit::Result<GameObject*> read = Read(kTestData / "MixedCase.json");
  ASSERT_TRUE(read.IsOk()) << read.Error();
  EXPECT_EQ(read.Value()->GetComponent<TestCrystal>()->toCollectCount, 2);
  EXPECT_EQ(read.Value()->GetComponent<TestSprite>()->look, TestLook::Pulse);
}

// A small valid file, mini.json, that each fault case below spoils in one place.
json MiniLevel() {
  // The fault cases reach into this tree by position. The root's TestCrystal has the integer,
  // float and reference fields; children[0] has a TestSprite with the enum, colour, bool and asset
  // fields; children[1] has a TestRing without fields and a TestCollider with paths. Moving any of
  // these breaks the cases that use them.
  return json::parse(R"({
    "format": "fluidmaze-level", "version": 1, "name": "mini",
    "root": {
      "name": "mini",
      "components": [{"type": "TestCrystal"}],
      "children": [
        {"name": "Child", "components": [{"type": "TestSprite", "sprite": "pic.png"}]},
        {"name": "Ring", "components": [{"type": "TestRing"}, {"type": "TestCollider"}]}
      ]
    }
  })");
}

// Each case takes a fresh MiniLevel, spoils it in one respect and expects a refusal. Most cases
// stop in the parser. The reference to "Child", which lacks a TestRing, gets through it, because
// the parser checks only that the path leads to an object; that case fails in the builder, with
// the tree already made.
TEST_F(LevelSceneFileTest, FaultyFilesAreRefusedWithTheirPlaceAndLeaveNothing) {
  // `fault` labels a failed expectation, `spoil` edits the valid file in place, and `message` is
  // the text the error must contain.
  struct Case {
    const char* fault;
    std::function<void(json&)> spoil;
    const char* message;
  };
  // Both helpers return references into the file they are given, so a case edits that file and not
  // a copy.
  json& (*root)(json&) = [](json& file) -> json& { return file["root"]; };
  json& (*child)(json&) = [](json& file) -> json& { return file["root"]["children"][0]; };
  // The expected texts begin at the bare file name, since the temporary folder in front of it is
  // not known beforehand; the loop checks that part separately.
  const Case cases[] = {
      {"top level not an object", [](json& f) { f = json::array(); }, "mini.json: expected a JSON object at the top level"},
      {"unknown top-level key", [](json& f) { f["extra"] = 1; }, "mini.json: unknown key \"extra\""},
      {"wrong format", [](json& f) { f["format"] = "level"; }, "mini.json: format: expected \"fluidmaze-level\""},
      {"version not 1", [](json& f) { f["version"] = 2; }, "mini.json: version: version 2 is not known"},
      {"version missing", [](json& f) { f.erase("version"); }, "mini.json: missing required field \"version\""},
      {"name of another file", [](json& f) { f["name"] = "other"; },
       "mini.json: name: \"other\" does not match the file name \"mini\""},
      {"root missing", [](json& f) { f.erase("root"); }, "mini.json: missing required field \"root\""},
      {"object name missing", [&](json& f) { child(f).erase("name"); },
       "mini.json: mini/children[0]: missing required field \"name\""},
      {"object name with a slash", [&](json& f) { child(f)["name"] = "a/b"; },
       "mini.json: mini/children[0]: name: must not hold '/'"},
      {"child not an object", [&](json& f) { root(f)["children"][0] = 5; },
       "mini.json: mini/children[0]: expected an object"},
      {"unknown object key", [&](json& f) { child(f)["postion"] = {0, 0, 0}; },
       "mini.json: mini/Child: unknown key \"postion\""},
      {"active not a bool", [&](json& f) { child(f)["active"] = 1; }, "mini.json: mini/Child: active: expected true or false"},
      {"position of two numbers", [&](json& f) { child(f)["position"] = {1, 2}; },
       "mini.json: mini/Child: position: expected [x, y, z]"},
      {"unknown layer", [&](json& f) { child(f)["layer"] = "Walls"; },
       "mini.json: mini/Child: layer: unknown layer \"Walls\" (known: Default, Colliders, Collectables)"},
      {"components not an array", [&](json& f) { root(f)["components"] = json::object(); },
       "mini.json: mini: components: expected an array of components"},
      {"component type missing", [&](json& f) { root(f)["components"][0].erase("type"); },
       "mini.json: mini: components[0]: missing required field \"type\""},
      {"unknown component type", [&](json& f) { root(f)["components"][0]["type"] = "Crystl"; },
       "mini.json: mini: components[0]: unknown component type \"Crystl\""},
      {"unknown field", [&](json& f) { root(f)["components"][0]["tocollectcount"] = 2; },
       "mini.json: mini: TestCrystal: unknown field \"tocollectcount\" (did you mean \"toCollectCount\"?)"},
      {"field of a component without fields", [&](json& f) { root(f)["children"][1]["components"][0]["size"] = 2; },
       "mini.json: mini/Ring: TestRing: unknown field \"size\" (this component has no fields)"},
      {"int given as a string", [&](json& f) { root(f)["components"][0]["toCollectCount"] = "3"; },
       "mini.json: mini: TestCrystal.toCollectCount: expected an integer"},
      {"int given as a fraction", [&](json& f) { root(f)["components"][0]["toCollectCount"] = 2.5; },
       "mini.json: mini: TestCrystal.toCollectCount: expected an integer"},
      {"int out of range", [&](json& f) { root(f)["components"][0]["toCollectCount"] = 3000000000u; },
       "mini.json: mini: TestCrystal.toCollectCount: integer out of the 32-bit range"},
      {"float given as a bool", [&](json& f) { root(f)["components"][0]["moveSpeed"] = true; },
       "mini.json: mini: TestCrystal.moveSpeed: expected a number"},
      {"float out of range", [&](json& f) { root(f)["components"][0]["moveSpeed"] = 1e300; },
       "mini.json: mini: TestCrystal.moveSpeed: number out of the float range"},
      {"unknown enum name", [&](json& f) { child(f)["components"][0]["look"] = "Shiny"; },
       "mini.json: mini/Child: TestSprite.look: \"Shiny\" is not one of \"Plain\", \"Glow\", \"Pulse\""},
      {"colour of three numbers", [&](json& f) { child(f)["components"][0]["color"] = {1, 1, 1}; },
       "mini.json: mini/Child: TestSprite.color: expected [r, g, b, a]"},
      {"bool given as a number", [&](json& f) { child(f)["components"][0]["enabled"] = 0; },
       "mini.json: mini/Child: TestSprite.enabled: expected true or false"},
      {"bad point in a path", [&](json& f) { root(f)["children"][1]["components"][1]["paths"] = json::parse("[[[0, 0]], [[0, 0], [1, 0], [1]]]"); },
       "mini.json: mini/Ring: TestCollider.paths: path 1: point 2: expected [x, y]"},
      {"reference to no object", [&](json& f) { root(f)["components"][0]["collectProgress"] = "Nowhere"; },
       "mini.json: mini: TestCrystal.collectProgress: no object at \"Nowhere\""},
      {"reference with a trailing slash", [&](json& f) { root(f)["components"][0]["collectProgress"] = "Ring/"; },
       "mini.json: mini: TestCrystal.collectProgress: no object at \"Ring/\""},
      {"reference to an object without the component", [&](json& f) { root(f)["components"][0]["collectProgress"] = "Child"; },
       "mini.json: mini: TestCrystal.collectProgress: \"Child\" has no TestRing component"},
      {"reference by an ambiguous path", [&](json& f) {
         // Child becomes a second "Ring" beside the real one. Only one of the two has a TestRing,
         // yet the path is still refused: the parser counts names and does not pick by component.
         root(f)["children"][0]["name"] = "Ring";
         root(f)["components"][0]["collectProgress"] = "Ring";
       },
       "mini.json: mini: TestCrystal.collectProgress: \"Ring\" is ambiguous: 2 objects under \"mini\" are named \"Ring\""},
      {"reference given as a number", [&](json& f) { root(f)["components"][0]["anchor"] = 42; },
       "mini.json: mini: TestCrystal.anchor: expected the path of an object from the root, or null"},
      {"asset that fails to load", [&](json& f) { child(f)["components"][0]["sprite"] = "missing.png"; },
       "mini.json: mini/Child: TestSprite.sprite: cannot load \"missing.png\": file not found"},
      {"asset given as a number", [&](json& f) { child(f)["components"][0]["sprite"] = 7; },
       "mini.json: mini/Child: TestSprite.sprite: expected an asset name"},
      {"objects nested too deep", [&](json& f) {
         // Each pass gives the current object a single child and steps into it. Child is at depth
         // 2, so 70 passes reach depth 72, well past the limit of 64. The case expects only the
         // end of the message, as the path before it is very long.
         json* node = &child(f);
         for (int i = 0; i < 70; ++i) node = &((*node)["children"] = json::array({{{"name", "n"}}}))[0];
       },
       "objects nested deeper than 64 levels"},
  };
  // All cases use the name mini.json, because the level name "mini" must match the file's base
  // name.
  kit::TestTempDir dir;
  for (const Case& c : cases) {
    json file = MiniLevel();
    c.spoil(file);
    kit::Result<GameObject*> read = Read(dir.Write("mini.json", file.dump(2)));
    // Ends the whole test at the first file that is wrongly accepted, since there is no error text
    // to look at then.
    ASSERT_FALSE(read.IsOk()) << c.fault;
    EXPECT_THAT(read.Error(), HasSubstr(c.message)) << c.fault;
    // Position 0 means that the message opens with the path of the folder, so the file is named in
    // full.
    EXPECT_EQ(read.Error().find(dir.Path().string()), 0u) << c.fault << ": the message starts with the file";
    // This matters most for the case that fails in the builder, where the finished tree has to be
    // destroyed again. Checking inside the loop also shows which case left something behind.
    EXPECT_EQ(level.rootCount(), 0) << c.fault << ": nothing is left in the scene";
  }
  // Searches inactive objects too, because a tree that was given up halfway would still have its
  // root switched off.
  EXPECT_TRUE(FindObjectsOfType<TestCrystal>(true).empty());
}

// Covers failures that lie outside the content of a level: broken JSON, a file that is not there,
// and a loader that is absent or gives the wrong type.
TEST_F(LevelSceneFileTest, UnreadableTextsAreRefused) {
  kit::TestTempDir dir;
  // The stray brace is the eleventh character of the third line, after two spaces, the quoted key,
  // the colon and a space. Changing the text moves the position expected below.
  kit::Result<GameObject*> syntax = Read(dir.Write("mini.json", "{\n  \"format\": \"fluidmaze-level\",\n  \"name\": }\n"));
  ASSERT_FALSE(syntax.IsOk());
  EXPECT_THAT(syntax.Error(), HasSubstr("mini.json: not valid JSON: parse error at line 3, column 11"));

  kit::Result<GameObject*> missing = Read(dir.Path() / "absent.json");
  ASSERT_FALSE(missing.IsOk());
  EXPECT_THAT(missing.Error(), HasSubstr("absent.json: cannot be opened"));

  // Leaves out the loader, so the default empty one is used. The file does not have to exist here:
  // the path only supplies the name, the folder and the text for messages.
  kit::Result<GameObject*> noLoader = ReadLevelSceneText(MiniLevel().dump(), dir.Path() / "mini.json", level);
  ASSERT_FALSE(noLoader.IsOk());
  EXPECT_THAT(noLoader.Error(), HasSubstr("TestSprite.sprite: cannot load \"pic.png\": no asset loader was given"));

  // Reports success but holds an int. The parser must compare the type itself, before the value
  // gets near the sprite field.
  const AssetResolver wrongType = [](const AssetRequest&) { return kit::Result<std::any>::Success(42); };
  kit::Result<GameObject*> wrong = ReadLevelSceneText(MiniLevel().dump(), dir.Path() / "mini.json", level, wrongType);
  ASSERT_FALSE(wrong.IsOk());
  EXPECT_THAT(wrong.Error(), HasSubstr("the asset loader gave a int for \"pic.png\""));
  EXPECT_EQ(level.rootCount(), 0);
}

// Records what the loader is asked for, then passes the request on so that the read still
// succeeds.
TEST_F(LevelSceneFileTest, AssetLoaderGetsTheNameTypeAndFolder) {
  kit::TestTempDir dir;
  std::vector<std::string> requests;
  const AssetResolver record = [&](const AssetRequest& request) {
    // Copies everything into a string, because the request holds only a view and references. The
    // last part is "1" when the requested type is TestPicture.
    requests.push_back(std::string(request.name) + " " + request.folder.string() + " " +
                       std::to_string(request.type == typeid(testing::TestPicture)));
    return LoadTestPicture(request);
  };
  ASSERT_TRUE(ReadLevelSceneFile(dir.Write("mini.json", MiniLevel().dump()), level, record).IsOk());
  // ElementsAre also checks the number of requests: the single sprite in the file leads to a
  // single call.
  EXPECT_THAT(requests, ::testing::ElementsAre("pic.png " + dir.Path().string() + " 1"));
}

// Runs without the fixture, as LevelAssetPath needs neither scene nor components, and the folder
// does not have to exist.
TEST(LevelAssetPathTest, NamesStayInsideTheLevelFolder) {
  const std::filesystem::path folder = "/game/levels";
  struct Case {
    const char* name;
    const char* path;  // null: refused
  };
  // The third and fifth names differ in where they end up: one ".." returns to the level folder
  // and is accepted, two leave it and are refused.
  const Case cases[] = {
      {"vatu06.png", "/game/levels/vatu06.png"},
      {"pictures/vatu06.png", "/game/levels/pictures/vatu06.png"},
      {"pictures/../vatu06.png", "/game/levels/vatu06.png"},
      {"../skins/a.png", nullptr},
      {"pictures/../../a.png", nullptr},
      {"/etc/passwd", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    kit::Result<std::filesystem::path> path = LevelAssetPath(folder, c.name);
    // A null path means that refusal is expected, so Value() is not read for those names.
    if (c.path == nullptr) {
      EXPECT_FALSE(path.IsOk()) << c.name;
    } else {
      ASSERT_TRUE(path.IsOk()) << c.name << ": " << path.Error();
      EXPECT_EQ(path.Value(), c.path);
    }
  }
}

// Takes one tree through four faults in turn. Each step removes or replaces the one before, so
// that the writer gets as far as the next.
TEST_F(LevelSceneFileTest, WriterRefusesTreesAFileCannotHold) {
  GameObject& root = GameObject::Create("root", level);
  GameObject& outside = GameObject::Create("outside", level);
  TestCrystal& crystal = root.AddComponent<TestCrystal>();
  // `outside` is in the same scene but is a root of its own, so no path from `root` can name it.
  crystal.anchor = &outside;
  EXPECT_THAT(WriteLevelScene(root, "root").Error(), HasSubstr("root: TestCrystal.anchor: refers to an object outside the tree"));

  // With two children called "Twin", the path fits both; the reader would refuse such a file as
  // ambiguous.
  GameObject& twin1 = GameObject::Create("Twin", &root.transform());
  GameObject::Create("Twin", &root.transform());
  crystal.anchor = &twin1;
  EXPECT_THAT(WriteLevelScene(root, "root").Error(), HasSubstr("the path to \"Twin\" is ambiguous"));

  // Clears the reference fault first; otherwise the missing asset namer would not be the problem
  // reported.
  crystal.anchor = nullptr;
  root.AddComponent<TestSprite>();
  EXPECT_THAT(WriteLevelScene(root, "root").Error(), HasSubstr("root: TestSprite.sprite: no asset namer was given"));
  // The namer is now given, which leaves the layer as the fault: a file stores layers by name, and
  // index 3 has none.
  root.SetLayer(3);
  EXPECT_THAT(WriteLevelScene(root, "root", NameTestPicture).Error(), HasSubstr("root: layer 3 has no name"));
}

}  // namespace
}  // namespace fm
