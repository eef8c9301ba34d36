// The level check on small hand-made scenes: a sound one passes, and each fault it exists
// to catch is reported.
#include <gtest/gtest.h>

#include <functional>

#include "tools/levelgen/level_builder.h"
#include "tools/levelgen/level_check.h"
#include "tools/levelgen/polygon.h"

namespace levelgen {
namespace {

Json Points(const Path& p) {
  Json out = Json::array();
  for (Vec2 q : p) out.push_back(Json::array({q.x, q.y}));
  return out;
}

Path Box(Vec2 lo, Vec2 hi, bool clockwise) {
  Path p{{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
  if (clockwise) std::reverse(p.begin(), p.end());
  return p;
}

// A channel with round ends (square corners are slivers the liquid cannot fill).
Path Stadium(double halfLength, double halfWidth) {
  // Each end is a half circle of 13 points: the right one turns from -90 to 90 degrees, the left
  // one from 90 to 270, and the edges joining them are the straight sides. The final reversal
  // makes the hole run clockwise, opposite to the slab's outline. Stadium(106, 24) ends at x = 106
  // + 24 = 130 and is 48 wide.
  Path p;
  for (int k = 0; k <= 12; ++k) p.push_back(Vec2{halfLength, 0} + FromAngle(-1.5708 + 3.14159265 * k / 12) * halfWidth);
  for (int k = 0; k <= 12; ++k) p.push_back(Vec2{-halfLength, 0} + FromAngle(1.5708 + 3.14159265 * k / 12) * halfWidth);
  std::reverse(p.begin(), p.end());
  return p;
}

Json Comp(const char* type) {
  Json c;
  c["type"] = type;
  return c;
}

// A 300-unit slab with one straight channel 48 wide across it; the liquid starts at the left.
// The channel's ends are round: x from -130 to 130.
Json SoundScene() {
  Json root;
  root["name"] = "fixture";
  root["layer"] = "Colliders";
  root["position"] = Json::array({0, 20, 0});
  root["scale"] = Json::array({1, 1, 1});
  Json level = Comp("LevelObject");
  level["cameraType"] = "Fixed";
  Json collider = Comp("PolygonCollider2D");
  collider["paths"] = Json::array({Points(Box({-150, -150}, {150, 150}, false)),
                                   Points(Stadium(106, 24))});
  root["components"] = Json::array({level, collider});
  Json emitter;
  emitter["name"] = "FluidEmitter";
  emitter["position"] = Json::array({-60, 0, 0});
  Json region = Comp("PolygonCollider2D");
  // Placed at x = -60, the region covers x from -105 to -15 and y from -18 to 18. That keeps it in
  // the straight part of the channel, with 24 - 18 = 6 units to either wall.
  region["paths"] = Json::array({Points(Box({-45, -18}, {45, 18}, false))});  // 90 × 36 = 3240
  region["isTrigger"] = true;
  emitter["components"] = Json::array({Comp("FluidEmitter"), region});
  Json key;
  key["name"] = "Key";
  key["layer"] = "Collectables";
  key["position"] = Json::array({100, 0, -1});
  key["components"] = Json::array({Comp("Key")});
  // The cases find these by index, emitter at 0 and key at 1, so new children belong after them.
  root["children"] = Json::array({emitter, key});
  Json scene;
  scene["format"] = "fluidmaze-level";
  scene["root"] = root;
  return scene;
}

// Relies on the order in SoundScene: the collider is the second component, and in its paths the
// slab is entry 0 and the channel entry 1.
Json& Paths(Json& scene) { return scene["root"]["components"][1]["paths"]; }

TEST(CheckLevelScene, FindsEachFault) {
  struct Case {
    const char* name;
    std::function<void(Json&)> change;
    const char* problem;  // part of the expected message; empty when the scene passes
  };
  // Every case bends one thing in the sound scene. Raising the start region by 5 puts its top at y
  // = 23, one unit from the wall at 24. Stadium(118, 12) still ends at x = 130 but is only 24
  // wide. The key at y = 60 lies in solid slab. The four-point outline is a bow tie whose
  // diagonals cross at the origin.
  const Case cases[] = {
      {"sound scene", [](Json&) {}, ""},
      {"start region too small",
       [](Json& s) {
         s["root"]["children"][0]["components"][1]["paths"] = Json::array({Points(Box({-30, -15}, {30, 15}, false))});
       },
       "start region of 1800"},
      {"start region touching a wall",
       [](Json& s) { s["root"]["children"][0]["position"] = Json::array({-60, 5, 0}); },
       "within 3 units of a wall"},
      {"narrow channel",
       [](Json& s) { Paths(s)[1] = Points(Stadium(118, 12)); },
       "narrower than 30"},
      {"unreachable second channel",
       [](Json& s) {
         // A clockwise circle of radius 25 around (0, 95). Its lowest point is y = 70, so 46 units
         // of slab separate it from the channel, and at 50 across it is not also too narrow.
         Path pool;
         for (int k = 24; k > 0; --k) pool.push_back(Vec2{0, 95} + FromAngle(6.2831853 * k / 24) * 25);
         Paths(s).push_back(Points(pool));
       },
       "cannot be reached"},
      {"key in the wall",
       [](Json& s) { s["root"]["children"][1]["position"] = Json::array({100, 60, -1}); },
       "Key is not in a reachable channel spot"},
      {"self-crossing outline",
       [](Json& s) { Paths(s)[1] = Points({{-130, -24}, {130, 24}, {130, -24}, {-130, 24}}); },
       "not simple"},
      {"rotor that can seal the channel",
       [](Json& s) {
         // Standing upright, the 38-long bar leaves about 24 - 19 = 5 units to each wall, though
         // lying along the channel it leaves 22.
         Json rotor;
         rotor["name"] = "Rotor1";
         rotor["layer"] = "Colliders";
         rotor["position"] = Json::array({40, 0, 0});
         Json shape = Comp("PolygonCollider2D");
         shape["paths"] = Json::array({Points(Box({-19, -2}, {19, 2}, false))});
         rotor["components"] = Json::array({shape, Comp("FluidCollider"), Comp("AlwaysRotate")});
         s["root"]["children"].push_back(rotor);
       },
       "less than a channel's width free"},
      {"crystal without its ring",
       [](Json& s) {
         // The crystal sits in the middle of the channel, so its spot is sound; what it lacks is
         // the Ring child that collectProgress names.
         Json crystal;
         crystal["name"] = "Crystal1";
         Json c = Comp("Crystal");
         c["collectProgress"] = "Crystal1/Ring";
         crystal["position"] = Json::array({60, 0, -1});
         crystal["components"] = Json::array({c});
         s["root"]["children"].push_back(crystal);
       },
       "ring sprite"},
  };
  for (const Case& c : cases) {
    // A fresh scene per case keeps one change from leaking into the next.
    Json scene = SoundScene();
    c.change(scene);
    const LevelCheckReport report = CheckLevelScene(scene, false);
    std::string all;
    // Messages are joined and searched for a part, so a broken scene may report further problems
    // too; only the sound scene must report none.
    for (const std::string& p : report.problems) all += p + "; ";
    if (std::string(c.problem).empty()) {
      EXPECT_TRUE(report.problems.empty()) << c.name << ": " << all;
    } else {
      EXPECT_NE(all.find(c.problem), std::string::npos) << c.name << ": " << all;
    }
  }
}

// The sound scene has no crystals, which is a fault only because the quest flag is set here.
TEST(CheckLevelScene, QuestLevelsNeedThreeToFiveCrystals) {
  const LevelCheckReport report = CheckLevelScene(SoundScene(), true);
  bool found = false;
  for (const std::string& p : report.problems) found = found || p.find("3 to 5 crystals") != std::string::npos;
  EXPECT_TRUE(found);
}

// The farthest vertex must lie exactly 20 from the origin, so the outline is centred on the point
// it turns about.
TEST(RotorOutline, IsASimpleStarOfTheGivenReach) {
  for (int arms = 2; arms <= 4; ++arms) {
    const Path p = RotorOutline(arms, 20, 3.5);
    EXPECT_FALSE(FindCrossing({p}).has_value()) << arms;
    EXPECT_GT(TwiceSignedArea(p), 0) << arms;
    double reach = 0;
    for (Vec2 q : p) reach = std::max(reach, Length(q));
    EXPECT_NEAR(reach, 20, 1e-9) << arms;
  }
}

}  // namespace
}  // namespace levelgen
