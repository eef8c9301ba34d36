/*
 * GoogleTest checks of the path from a JSON layout to live interface objects. The text is read
 * into a tree of UiNode records, the tree is built into game objects under a canvas, and action
 * names are then bound to functions. The parse test and the build test share one sample layout, so
 * a change to it affects both. The error tests feed in small broken layouts and look for the file
 * and the place in the message. The include test writes real files to a temporary directory.
 */
#include "engine/ui/ui_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_test_support.h"

namespace fm {
namespace {

// The tests reach the children by index (0 Title, 1 Play, 2 Confetti) and by name, so reordering
// or renaming them breaks the checks below.
constexpr const char* kLayout = R"({
  "name": "Root", "stretch": true,
  "children": [
    {"name": "Title", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 80],
     "text": {"text": "HELLO", "fontSize": 40, "color": [1, 0.5, 0, 1], "alignment": "upperCenter"}},
    {"name": "Play", "position": [0, -100], "size": [200, 80], "scale": 1.5,
     "image": {"sprite": "button", "type": "filled", "fillAmount": 0.5},
     "button": {"onClick": "Menu.OnPlay"},
     "canvasGroup": {"alpha": 0.5},
     "animator": {"defaultState": "pop", "states": [
       {"name": "pop", "length": 0.2, "tracks": [{"property": "scale", "keys": [[0, 0], [0.2, 1]]}],
        "events": [[0.2, "popped"]]}]}},
    {"name": "Confetti", "active": false, "particles": {"looping": false, "burstCount": 40}}
  ]
})";

TEST(UiLayoutParse, ReadsEveryPart) {
  UiNode root;
  const Status status = ParseUiLayout(kLayout, "menu.json", root);
  ASSERT_TRUE(status.ok()) << status.message();
  // ASSERT rather than EXPECT, because it ends the test here; the lines below index children 0 to
  // 2 and would read out of bounds in a shorter list.
  ASSERT_EQ(root.children.size(), 3u);
  // The layout gives Root no anchors or size, so these two values come from "stretch" alone:
  // anchors up to (1, 1) and no size of its own beyond them.
  EXPECT_EQ(root.anchorMax, Vector2(1.0f));
  EXPECT_EQ(root.sizeDelta, Vector2(0.0f));
  const UiNode& title = root.children[0];
  ASSERT_TRUE(title.text.has_value());
  EXPECT_EQ(title.text->text, "HELLO");
  EXPECT_EQ(title.text->alignment, TextAnchor::UpperCenter);
  const UiNode& play = root.children[1];
  // One number in the layout fills all three axes: 1.5 becomes (1.5, 1.5, 1.5). The animator's key
  // value 1 spreads the same way.
  EXPECT_EQ(play.scale, Vector3(1.5f));
  EXPECT_EQ(play.image->type, Image::Type::Filled);
  EXPECT_EQ(play.button->onClick, "Menu.OnPlay");
  ASSERT_EQ(play.animatorStates.size(), 1u);
  EXPECT_EQ(play.animatorStates[0].clip.tracks[0].keys[1].value, Vector3(1.0f));
  EXPECT_FALSE(root.children[2].active);
  EXPECT_EQ(root.children[2].particles->burstCount, 40);
}

// One broken layout. The name becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores.
struct BadCase {
  const char* name;
  const char* text;
  const char* message;  // a part of the expected message
};

class UiLayoutErrors : public ::testing::TestWithParam<BadCase> {};

// Besides the message, checks that a failed parse leaves the caller's node as it was: the name set
// beforehand must survive. The place reads as a path with children counted from 0, so
// "/children/1/active" is the second child's field.
TEST_P(UiLayoutErrors, NameTheFileAndThePlace) {
  UiNode root;
  root.name = "untouched";
  const Status status = ParseUiLayout(GetParam().text, "bad.json", root);
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.message().find("bad.json"), std::string::npos) << status.message();
  EXPECT_NE(status.message().find(GetParam().message), std::string::npos) << status.message();
  EXPECT_EQ(root.name, "untouched");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UiLayoutErrors,
    ::testing::Values(BadCase{"not_json", "{", "not valid JSON"},
                      BadCase{"unknown_field", R"({"nmae": "x"})", "/nmae: unknown field"},
                      BadCase{"bad_vector", R"({"size": [1]})", "/size: expected an array of 2 numbers"},
                      BadCase{"bad_colour", R"({"image": {"color": [2, 0, 0, 1]}})", "/image/color"},
                      BadCase{"bad_enum", R"({"text": {"alignment": "centre"}})", "/text/alignment: expected one of"},
                      BadCase{"deep_child", R"({"children": [{}, {"active": 1}]})", "/children/1/active"},
                      BadCase{"unknown_next", R"({"animator": {"states": [{"name": "a", "next": "b"}]}})",
                              "no state named \"b\""},
                      BadCase{"falling_keys",
                              R"({"animator": {"states": [{"name": "a", "length": 1, "tracks": [{"property": "alpha", "keys": [[0.5, 1], [0.2, 0]]}]}]}})",
                              "key times must rise"},
                      BadCase{"missing_include", R"({"include": "nowhere.json"})", "nowhere.json: cannot be opened"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UiLayoutFiles, IncludesResolveBesideTheFileAndCyclesFail) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "ui_layout_includes";
  std::filesystem::create_directories(dir);
  // Each temporary stream closes at the end of its statement, so the files are fully written
  // before the first load reads them.
  std::ofstream(dir / "main.json") << R"({"name": "Main", "children": [{"include": "part.json", "name": "Renamed"}]})";
  std::ofstream(dir / "part.json") << R"({"name": "Part", "size": [10, 20]})";
  std::ofstream(dir / "loop.json") << R"({"children": [{"include": "loop.json"}]})";
  UiNode root;
  ASSERT_TRUE(LoadUiLayout(dir / "main.json", root).ok());
  ASSERT_EQ(root.children.size(), 1u);
  // A field written beside "include" wins over the included file's, while fields not given there,
  // such as the size, come through from it.
  EXPECT_EQ(root.children[0].name, "Renamed");
  EXPECT_EQ(root.children[0].sizeDelta, Vector2(10.0f, 20.0f));
  // The file includes itself, so the load can end only through the nesting limit, which has to
  // come back as an error.
  const Status loop = LoadUiLayout(dir / "loop.json", root);
  ASSERT_FALSE(loop.ok());
  EXPECT_NE(loop.message().find("nest too deeply"), std::string::npos) << loop.message();
}

using UiLayoutBuild = testing::UiTest;

TEST_F(UiLayoutBuild, CarriesTheComponentsAndActions) {
  UiNode layout;
  ASSERT_TRUE(ParseUiLayout(kLayout, "menu.json", layout).ok());
  int sprites = 0;
  // Counts the requests for "button" and hands back no sprite; the Image component is still
  // expected on Play.
  UiBuild build = BuildUiLayout(layout, &root, {.sprites = [&](std::string_view name) {
    sprites += name == "button" ? 1 : 0;
    return std::shared_ptr<Sprite>();
  }});
  ASSERT_NE(build.root, nullptr);
  EXPECT_EQ(sprites, 1);
  Transform* play = build.root->transform().Find("Play");
  ASSERT_NE(play, nullptr);
  EXPECT_NE(play->gameObject().GetComponent<Image>(), nullptr);
  EXPECT_EQ(play->gameObject().GetComponent<CanvasGroup>()->alpha, 0.5f);
  EXPECT_EQ(play->gameObject().GetComponent<Animator>()->currentState(), "pop");
  Transform* confetti = build.root->transform().Find("Confetti");
  ASSERT_NE(confetti, nullptr);
  EXPECT_FALSE(confetti->gameObject().activeSelf());
  EXPECT_FALSE(confetti->gameObject().GetComponent<ParticleEffect>()->settings().looping);

  // A resolver that returns an empty function stands for an unknown action; the error has to name
  // that action.
  const Status unknown = build.BindActions([](std::string_view) { return std::function<void()>(); });
  EXPECT_FALSE(unknown.ok());
  EXPECT_NE(unknown.message().find("Menu.OnPlay"), std::string::npos);
  int plays = 0;
  // Binding again after the failed attempt must succeed. The bound function holds a reference to
  // plays, so the counter has to outlive the press below.
  ASSERT_TRUE(build.BindActions([&](std::string_view name) -> std::function<void()> {
                 if (name == "Menu.OnPlay") return [&plays] { ++plays; };
                 return {};
               }).ok());
  play->gameObject().GetComponent<Button>()->Press();
  EXPECT_EQ(plays, 1);
}

}  // namespace
}  // namespace fm
