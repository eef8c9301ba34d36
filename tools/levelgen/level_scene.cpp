/*
 * Converts a built level into two JSON documents: the scene the game loads and a graph sidecar.
 * Level data is in world units measured from the root. The scene divides it by the root scale,
 * because the root multiplies it back, whereas the graph keeps world units and adds the root
 * position. Both round their coordinates through the same helpers, and both depend on the order of
 * the level's lists for numbering.
 */
#include "tools/levelgen/level_scene.h"

#include <cmath>

namespace levelgen {
namespace {

// Builtin sprites are taken to be 64 pixels square: pixelsPerUnit = 64 / world size.
constexpr double kBuiltinPixels = 64;
// Sizes and radii are in world units. A 16-unit key gets 64 / 16 = 4 pixels per unit. The coin's
// trigger radius of 8 reaches beyond its drawn half-size of 6, while those of key and crystal stay
// just inside theirs.
constexpr double kKeySize = 16, kKeyRadius = 7;
constexpr double kCrystalSize = 20, kCrystalRadius = 9, kRingSize = 32;
constexpr double kCoinSize = 12, kCoinRadius = 8;
constexpr int kQuestContacts = 500;
constexpr double kItemDepth = -1;  // collectibles sit in front of the maze

Json Point(Vec2 p) { return Json::array({Rounded(p.x), Rounded(p.y)}); }
Json Point3(Vec2 p, double z) { return Json::array({Rounded(p.x), Rounded(p.y), z}); }

// Moves points to be relative to origin, undoes the root scale and rounds. Points that become
// equal to their predecessor after rounding are dropped, since they would form zero-length edges.
// The NaN start value equals nothing, so the first point is kept.
Json PathJson(const Path& path, double scale, Vec2 origin = {}) {
  Json out = Json::array();
  Vec2 last{NAN, NAN};
  for (Vec2 p : path) {
    const Vec2 local{Rounded((p.x - origin.x) / scale), Rounded((p.y - origin.y) / scale)};
    if (local == last) continue;
    out.push_back(Json::array({local.x, local.y}));
    last = local;
  }
  return out;
}

Json Sprite(const std::string& sprite, double pixelsPerUnit, int order) {
  Json c;
  c["type"] = "SpriteRenderer";
  c["sprite"] = sprite;
  // Scaling by 1000 around the rounding keeps three more decimals than coordinates get; an error
  // here would stretch the whole picture.
  c["pixelsPerUnit"] = Rounded(pixelsPerUnit * 1000) / 1000;
  c["color"] = Json::array({1, 1, 1, 1});
  c["sortingOrder"] = order;
  return c;
}

Json Trigger(double radius) {
  Json c;
  c["type"] = "CircleCollider2D";
  c["radius"] = radius;
  c["isTrigger"] = true;
  return c;
}

Json Component(const char* type) {
  Json c;
  c["type"] = type;
  return c;
}

// A child placed at a world-unit position; items keep their world size (local scale 1/s).
Json Child(const std::string& name, const char* layer, Vec2 pos, double z, double scale, bool worldSized) {
  // With scale 1.5, an item at x = 90 is written at 60 with local scale 0.667, so its radius of 7
  // is still about 7 in the world. Children that are not worldSized have outlines already divided
  // by the scale and need no counter-scale. The depth z is written as given.
  Json o;
  o["name"] = name;
  o["layer"] = layer;
  o["position"] = Point3(pos / scale, z);
  if (worldSized && scale != 1) {
    const double k = Rounded(1 / scale * 1000) / 1000;
    o["scale"] = Json::array({k, k, k});
  }
  o["components"] = Json::array();
  return o;
}

}  // namespace

std::string PictureName(const Level& level) { return level.plan.name + ".png"; }

std::string PiecePictureName(const Level& level, size_t k) {
  return level.plan.name + "_piece" + std::to_string(k + 1) + ".png";
}

Json SceneJson(const Level& level) {
  const double s = level.plan.scale;
  Json root;
  root["name"] = level.plan.name;
  root["active"] = true;
  root["layer"] = "Colliders";
  root["position"] = Json::array({kRootX, kRootY, 0});
  root["rotation"] = Json::array({0, 0, 0});
  root["scale"] = Json::array({Rounded(s), Rounded(s), Rounded(s)});
  Json levelObject = Component("LevelObject");
  levelObject["cameraType"] = CameraTypeName(level.plan.camera);
  Json collider = Component("PolygonCollider2D");
  collider["paths"] = Json::array();
  // Outlines are divided by s here, matching the root scale written above.
  for (const Path& p : level.geometry.paths) collider["paths"].push_back(PathJson(p, s));
  root["components"] = Json::array({levelObject, Sprite(PictureName(level), level.plan.pixelsPerUnit, 0), collider});

  Json children = Json::array();
  {
    // The bounding box starts from the first point, so the emitter outline must not be empty.
    Vec2 lo = level.emitter.front(), hi = lo;
    for (Vec2 p : level.emitter) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // The centre is rounded in local units and scaled back before use. The position written for
    // the emitter and the origin subtracted from its outline are then the same point, and rounding
    // cannot shift the region towards a wall.
    const Vec2 centre{Rounded((lo.x + hi.x) / 2 / s) * s, Rounded((lo.y + hi.y) / 2 / s) * s};
    Json emitter = Child("FluidEmitter", "Default", centre, 0, s, false);
    Json e = Component("FluidEmitter");
    e["emitAsStart"] = 600;
    Json region = Component("PolygonCollider2D");
    region["paths"] = Json::array({PathJson(level.emitter, s, centre)});
    region["isTrigger"] = true;
    emitter["components"] = Json::array({e, region});
    children.push_back(emitter);
  }
  if (level.key) {
    Json key = Child("Key", "Collectables", *level.key, kItemDepth, s, true);
    key["components"] = Json::array(
        {Sprite("builtin:key", kBuiltinPixels / kKeySize, 10), Trigger(kKeyRadius), Component("Key")});
    children.push_back(key);
  }
  for (size_t k = 0; k < level.crystals.size(); ++k) {
    const std::string name = "Crystal" + std::to_string(k + 1);
    Json crystal = Child(name, "Collectables", level.crystals[k], kItemDepth, s, true);
    Json c = Component("Crystal");
    c["toCollectCount"] = kQuestContacts;
    c["moveAmplitude"] = 2;
    c["moveSpeed"] = 2;
    // This path must match the crystal's own name and the child called Ring below; the level check
    // reports a crystal whose ring sprite is absent.
    c["collectProgress"] = name + "/Ring";
    crystal["components"] =
        Json::array({Sprite("builtin:crystal", kBuiltinPixels / kCrystalSize, 10), Trigger(kCrystalRadius), c});
    // The ring has no scale of its own: it inherits the crystal's counter-scale and so appears 32
    // world units wide. Sorting order 9 puts it just behind the crystal at 10.
    Json ring;
    ring["name"] = "Ring";
    ring["layer"] = "Collectables";
    ring["position"] = Json::array({0, 0, 0});
    ring["components"] = Json::array({Sprite("builtin:crystal_ring", kBuiltinPixels / kRingSize, 9)});
    crystal["children"] = Json::array({ring});
    children.push_back(crystal);
  }
  for (size_t k = 0; k < level.coins.size(); ++k) {
    Json coin = Child("Coin" + std::to_string(k + 1), "Collectables", level.coins[k], kItemDepth, s, true);
    Json star = Component("Star");
    star["colorID"] = 0;
    star["rotationSpeed"] = 90;
    star["moveAmplitude"] = 2;
    star["moveSpeed"] = 2;
    coin["components"] = Json::array({Sprite("builtin:coin", kBuiltinPixels / kCoinSize, 10), Trigger(kCoinRadius), star});
    children.push_back(coin);
  }
  for (size_t k = 0; k < level.hidden.size(); ++k) {
    const HiddenSpriteSpot& h = level.hidden[k];
    Json hidden = Child("HiddenSprite" + std::to_string(k + 1), "Default", h.pos, 0, s, true);
    // Order 1 draws it over the maze picture at 0 and under pieces at 5. Unlike the collectibles,
    // it has no trigger.
    hidden["components"] = Json::array({Sprite(h.sprite, kBuiltinPixels / h.size, 1), Component("HiddenSprite")});
    children.push_back(hidden);
  }
  for (size_t k = 0; k < level.pieces.size(); ++k) {
    const Piece& p = level.pieces[k];
    // Paddles and rotors share one count, which is also the number in the picture's name: a paddle
    // followed by a rotor gives Paddle1 and Rotor2, with pictures _piece1 and _piece2.
    Json piece = Child((p.paddle ? "Paddle" : "Rotor") + std::to_string(k + 1), "Colliders", p.centre, 0, s, false);
    if (p.paddle) piece["rotation"] = Json::array({0, 0, p.orientations.front()});
    Json shape = Component("PolygonCollider2D");
    // No origin is passed, because a piece's outline is already relative to its centre.
    shape["paths"] = Json::array({PathJson(p.outline, s)});
    Json motion;
    if (p.paddle) {
      motion = Component("Move");
      motion["points"] = Json::array();
      motion["orients"] = Json::array();
      for (size_t w = 0; w < p.waypoints.size(); ++w) {
        // Waypoints are written in world space, unlike the child's position: the root offset is
        // added and the scale is not divided out. A waypoint at (10, 0) becomes (10, 20). Each
        // waypoint needs an orientation at the same index.
        motion["points"].push_back(Point3(p.waypoints[w] + Vec2{kRootX, kRootY}, 0));
        motion["orients"].push_back(Json::array({0, 0, p.orientations[w]}));
      }
      motion["accuracy"] = 0.25;
    } else {
      motion = Component("AlwaysRotate");
      motion["rotationSpeed"] = p.speed;
      motion["rotationSpeedY"] = 0;
    }
    // Piece pictures use kPixelsPerUnit even where the plan gives the maze picture another
    // density, so they must be drawn at that density to fit their colliders.
    piece["components"] =
        Json::array({Sprite(PiecePictureName(level, k), kPixelsPerUnit, 5), shape, Component("FluidCollider"), motion});
    children.push_back(piece);
  }
  root["children"] = children;

  Json scene;
  scene["format"] = "fluidmaze-level";
  scene["version"] = 1;
  scene["name"] = level.plan.name;
  scene["root"] = root;
  return scene;
}

Json GraphJson(const Level& level) {
  const Vec2 root{kRootX, kRootY};
  // Adds only the root position, so the maze's centre becomes (0, 20); widths, radii and sweeps
  // need no conversion.
  auto world = [&](Vec2 p) { return Point(p + root); };
  Json g;
  g["format"] = "fluidmaze-level-graph";
  g["version"] = 1;
  g["name"] = level.plan.name;
  g["cameraType"] = CameraTypeName(level.plan.camera);
  g["style"] = MazeStyleName(level.plan.style);
  g["rootPosition"] = Point(root);
  g["rootScale"] = Rounded(level.plan.scale);
  g["start"] = level.startNode;
  g["nodes"] = Json::array();
  for (size_t k = 0; k < level.nodes.size(); ++k) {
    Json n;
    // The id is the node's index, so reordering nodes renumbers them.
    n["id"] = k;
    n["kind"] = level.nodes[k].kind;
    n["pos"] = world(level.nodes[k].pos);
    n["radius"] = Rounded(level.nodes[k].radius);
    g["nodes"].push_back(n);
  }
  g["edges"] = Json::array();
  for (const GraphEdge& e : level.edges) {
    Json j;
    j["a"] = e.a;
    j["b"] = e.b;
    j["width"] = Rounded(e.width);
    j["line"] = Json::array();
    for (Vec2 p : e.line) j["line"].push_back(world(p));
    g["edges"].push_back(j);
  }
  // Without a key the entry is still present, holding an empty Json value.
  g["key"] = level.key ? world(*level.key) : Json();
  g["crystals"] = Json::array();
  for (Vec2 c : level.crystals) g["crystals"].push_back(world(c));
  g["coins"] = Json::array();
  for (Vec2 c : level.coins) g["coins"].push_back(world(c));
  g["pieces"] = Json::array();
  for (const Piece& p : level.pieces) {
    Json j;
    j["kind"] = p.paddle ? "paddle" : "rotor";
    // The sidecar gives the pivot here, while the scene places the piece by p.centre.
    j["centre"] = world(p.pivot);
    j["sweep"] = Rounded(p.sweep);
    g["pieces"].push_back(j);
  }
  return g;
}

}  // namespace levelgen
