/*
 * Builds one LevelMap from a level's scene file and its graph file, read in that order into the
 * same object. The readers throw Fault at the first thing they cannot accept; ReadChild adds the
 * child's name, ReadFile adds the file's name and converts the JSON library's exceptions, and
 * LoadLevelMap turns the Fault into a failed result. Within the scene the root is read before its
 * children, because the reach of a collectible depends on the root's scale.
 */
#include "level/autoplay/level_map.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace fm::autoplay {
namespace {

using nlohmann::json;

// Points of the outline a circle collider stands for.
constexpr int kCircleOutlinePoints = 32;

// A reading fault at a place in one file; turned into the failure message at the boundary.
struct Fault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw Fault("cannot open the file");
  // With exceptions switched off, bad text gives a discarded value, which becomes a Fault with a
  // short message of its own.
  json value = json::parse(in, nullptr, false);
  if (value.is_discarded()) throw Fault("not valid JSON");
  return value;
}

void ExpectFormat(const json& file, const char* format) {
  // The object test must come first, since value() throws on anything that is not an object.
  if (!file.is_object() || file.value("format", "") != format) throw Fault(std::string("format is not \"") + format + "\"");
  if (file.value("version", 0) != 1) throw Fault("unknown version");
}

Vector2 ReadVector2(const json& value) {
  // Further elements are ignored, so a position written as [0, 20, 0] reads as (0, 20).
  if (!value.is_array() || value.size() < 2) throw Fault("a point must be [x, y]");
  return {value.at(0).get<float>(), value.at(1).get<float>()};
}

Vector3 ReadVector3(const json& value) {
  if (!value.is_array() || value.size() < 3) throw Fault("a vector must be [x, y, z]");
  return {value.at(0).get<float>(), value.at(1).get<float>(), value.at(2).get<float>()};
}

// The fallback covers only a missing key; a value that is present but malformed is still refused.
Vector2 ReadXY(const json& object, const char* key, Vector2 fallback) {
  return object.contains(key) ? ReadVector2(object.at(key)) : fallback;
}

// An object's local placement under its parent: position, turn about z, scale.
struct Placement {
  Vector2 position{0.0f};
  float rotation = 0.0f;
  Vector2 scale{1.0f};

  // Scales first, then turns, then shifts. With position (-40, 0), no turn and scale 1, the local
  // point (-5, -5) lands at (-45, -5).
  Vector2 Apply(Vector2 local) const { return position + Rotated(local * scale, rotation); }
};

Placement ReadPlacement(const json& object) {
  Placement placement;
  placement.position = ReadXY(object, "position", {0.0f, 0.0f});
  // Only the turn about z is kept, as the level is handled in its plane.
  if (object.contains("rotation")) placement.rotation = ReadVector3(object.at("rotation")).z;
  if (object.contains("scale")) placement.scale = ReadVector2(object.at("scale"));
  return placement;
}

// Returns the first component of the type, or null if there is none. The pointer leads into the
// parsed document and is valid only while that document lives.
const json* FindComponent(const json& object, std::string_view type) {
  if (!object.contains("components")) return nullptr;
  for (const json& component : object.at("components"))
    if (component.value("type", "") == type) return &component;
  return nullptr;
}

std::vector<Path> ReadPaths(const json& collider) {
  const Vector2 offset = ReadXY(collider, "offset", {0.0f, 0.0f});
  std::vector<Path> paths;
  // A collider without "paths" makes at() throw the library's own exception, which ReadFile turns
  // into a Fault.
  for (const json& points : collider.at("paths")) {
    Path& path = paths.emplace_back();
    for (const json& point : points) path.push_back(ReadVector2(point) + offset);
  }
  return paths;
}

// The outline of an object's 2D collider in its own space: polygon paths, a box or a circle.
std::vector<Path> ReadColliderOutline(const json& object) {
  // The order decides when an object has several colliders: polygon, then box, then circle.
  if (const json* polygon = FindComponent(object, "PolygonCollider2D")) return ReadPaths(*polygon);
  if (const json* box = FindComponent(object, "BoxCollider2D")) {
    const Vector2 half = ReadXY(*box, "size", {1.0f, 1.0f}) * 0.5f;
    const Vector2 c = ReadXY(*box, "offset", {0.0f, 0.0f});
    // Corners run counter-clockwise from the lower left: size [10, 10] without an offset gives
    // (-5, -5), (5, -5), (5, 5), (-5, 5).
    return {{c + Vector2(-half.x, -half.y), c + Vector2(half.x, -half.y), c + Vector2(half.x, half.y),
             c + Vector2(-half.x, half.y)}};
  }
  if (const json* circle = FindComponent(object, "CircleCollider2D")) {
    const float radius = circle->value("radius", 0.5f);
    const Vector2 c = ReadXY(*circle, "offset", {0.0f, 0.0f});
    Path path;
    // Points are 360 / 32 = 11.25 degrees apart, the last at 348.75, so the first is not repeated;
    // the outline closes by itself.
    for (int i = 0; i < kCircleOutlinePoints; ++i)
      path.push_back(c + Rotated({radius, 0.0f}, 360.0f * static_cast<float>(i) / kCircleOutlinePoints));
    return {path};
  }
  throw Fault("no 2D collider");
}

CameraType ReadCameraType(const std::string& name) {
  if (name == "Fixed") return CameraType::Fixed;
  if (name == "ScaleToFit") return CameraType::ScaleToFit;
  if (name == "MoveToFitFluid") return CameraType::MoveToFitFluid;
  throw Fault("unknown cameraType \"" + name + "\"");
}

// A collectible child: its place and its trigger circle's reach in world units.
LevelItem ReadItem(const json& child, const Placement& placement, float rootScale) {
  const json* circle = FindComponent(child, "CircleCollider2D");
  if (circle == nullptr) throw Fault("no CircleCollider2D");
  // The position stays in level space while the radius goes to world units. The absolute value
  // keeps a mirrored object's radius positive: 4 with x scale -0.5 and root scale 2 gives 4.
  return {placement.position, circle->value("radius", 0.5f) * std::abs(placement.scale.x) * rootScale};
}

void ReadChild(const json& child, LevelMap& map, bool& haveEmitter) {
  // An inactive child is skipped before anything else in it is read, so its contents cannot make
  // the level fail.
  if (!child.value("active", true)) return;
  const std::string name = child.at("name").get<std::string>();
  try {
    const Placement placement = ReadPlacement(child);
    // Only the first active emitter is used. A later one falls through to the tests below and adds
    // no liquid outline.
    if (const json* emitter = FindComponent(child, "FluidEmitter"); emitter != nullptr && !haveEmitter) {
      haveEmitter = true;
      map.emitAsStart = emitter->value("emitAsStart", 600);
      for (Path path : ReadColliderOutline(child)) {
        // Emitter outlines are moved into level space here, whereas a moving piece keeps its paths
        // in its own space beside its placement.
        for (Vector2& point : path) point = placement.Apply(point);
        map.emitter.push_back(std::move(path));
      }
    } else if (FindComponent(child, "Crystal") != nullptr) {
      // Crystals are appended as the children come, so the order of children in the file is the
      // quest order.
      map.crystals.push_back(ReadItem(child, placement, map.rest.scale));
    } else if (FindComponent(child, "Star") != nullptr) {
      map.coins.push_back(ReadItem(child, placement, map.rest.scale));
    } else if (FindComponent(child, "HiddenCoin") != nullptr) {
      map.hiddenCoins.push_back(ReadItem(child, placement, map.rest.scale));
    } else if (FindComponent(child, "Key") != nullptr) {
      // The first key wins; later ones are not even read.
      if (!map.key) map.key = ReadItem(child, placement, map.rest.scale);
    } else if (FindComponent(child, "FluidCollider") != nullptr) {
      LevelPiece& piece = map.pieces.emplace_back();
      piece.name = name;
      piece.position = placement.position;
      piece.rotation = placement.rotation;
      piece.paths = ReadColliderOutline(child);
      if (const json* spin = FindComponent(child, "AlwaysRotate")) piece.spinSpeed = spin->value("rotationSpeed", 0.0f);
      if (const json* move = FindComponent(child, "Move")) {
        for (const json& point : move->at("points")) piece.waypoints.push_back(ReadVector3(point));
        for (const json& orient : move->at("orients")) piece.orients.push_back(ReadVector3(orient));
        piece.accuracy = move->value("accuracy", 0.1f);
        // Each waypoint needs the orient at the same index, so 3 points with 2 orients are
        // refused; spare orients are allowed.
        if (piece.orients.size() < piece.waypoints.size()) throw Fault("Move has fewer orients than points");
      }
    }
  } catch (const Fault& fault) {
    // Only Fault gets the child's name; the JSON library's exceptions pass on to ReadFile without
    // it.
    throw Fault(name + ": " + fault.what());
  }
}

void ReadScene(const json& scene, LevelMap& map) {
  ExpectFormat(scene, "fluidmaze-level");
  const json& root = scene.at("root");
  const Placement placement = ReadPlacement(root);
  map.rest = {placement.position, placement.rotation, placement.scale.x};
  // Refuses zero and negative scales; a negative one would make the collectibles' radii negative.
  if (!(map.rest.scale > 0.0f)) throw Fault("root: scale must be above 0");
  const json* level = FindComponent(root, "LevelObject");
  if (level == nullptr) throw Fault("root: no LevelObject");
  map.cameraType = ReadCameraType(level->value("cameraType", "Fixed"));
  const json* collider = FindComponent(root, "PolygonCollider2D");
  if (collider == nullptr) throw Fault("root: no PolygonCollider2D");
  map.paths = ReadPaths(*collider);
  // Only path 0, the slab, is checked here, since fewer than three points enclose no area.
  if (map.paths.empty() || map.paths[0].size() < 3) throw Fault("root: PolygonCollider2D: no outline");
  bool haveEmitter = false;
  if (root.contains("children"))
    for (const json& child : root.at("children")) ReadChild(child, map, haveEmitter);
  if (!haveEmitter) throw Fault("no FluidEmitter");
}

void ReadGraph(const json& graph, LevelMap& map) {
  ExpectFormat(graph, "fluidmaze-level-graph");
  // The sidecar's positions are world positions with the level at rest.
  const LevelPose rest{ReadVector2(graph.at("rootPosition")), 0.0f, graph.at("rootScale").get<float>()};
  // Positions, radii and widths are all brought to level space with this scale, so it must not be
  // zero. At scale 2 a width of 20 becomes 10.
  if (!(rest.scale > 0.0f)) throw Fault("rootScale must be above 0");
  // Maps the file's node ids, which may have gaps or any order, to positions in the node list;
  // edges and the start node are stored as those positions.
  std::map<int, int> indexOf;
  std::vector<ChannelNode> nodes;
  for (const json& node : graph.at("nodes")) {
    const int id = node.at("id").get<int>();
    // The size is taken before the node is added, so it is that node's index. emplace refuses an
    // id already present, which exposes duplicates.
    if (!indexOf.emplace(id, static_cast<int>(nodes.size())).second) throw Fault("node " + std::to_string(id) + " twice");
    nodes.push_back({node.value("kind", ""), rest.ToLevel(ReadVector2(node.at("pos"))),
                     node.value("radius", 0.0f) / rest.scale});
  }
  auto nodeIndex = [&indexOf](int id) {
    const auto found = indexOf.find(id);
    if (found == indexOf.end()) throw Fault("no node " + std::to_string(id));
    return found->second;
  };
  std::vector<ChannelEdge> edges;
  // Edges are read after all nodes, so an edge may name any node wherever it stands in the file.
  for (const json& edge : graph.at("edges")) {
    ChannelEdge& e = edges.emplace_back();
    e.a = nodeIndex(edge.at("a").get<int>());
    e.b = nodeIndex(edge.at("b").get<int>());
    e.width = edge.value("width", 0.0f) / rest.scale;
    if (edge.contains("line"))
      for (const json& point : edge.at("line")) e.line.push_back(rest.ToLevel(ReadVector2(point)));
  }
  // Checked before the start lookup, which would otherwise report a missing start node for an
  // empty graph.
  if (nodes.empty()) throw Fault("no nodes");
  // "start" is an id, not an index, and so is its default 0; it is translated like an edge's ends.
  map.startNode = nodeIndex(graph.value("start", 0));
  map.graph = ChannelGraph(std::move(nodes), std::move(edges));
}

template <class Read>
void ReadFile(const std::filesystem::path& file, LevelMap& map, Read read) {
  try {
    read(ReadJson(file), map);
  } catch (const Fault& fault) {
    throw Fault(file.filename().string() + ": " + fault.what());
  } catch (const json::exception& error) {
    throw Fault(file.filename().string() + ": " + error.what());
  }
}

}  // namespace

kit::Result<LevelMap> LoadLevelMap(const std::filesystem::path& folder, std::string_view name) {
  LevelMap map;
  map.name = std::string(name);
  try {
    ReadFile(folder / (map.name + ".json"), map, ReadScene);
    // Reached only when the scene was accepted, so a fault in the scene is reported ahead of one
    // in the graph.
    ReadFile(folder / (map.name + ".graph.json"), map, ReadGraph);
  } catch (const Fault& fault) {
    return kit::Result<LevelMap>::Failure(fault.what());
  }
  return kit::Result<LevelMap>::Success(std::move(map));
}

std::vector<std::string> ListLevels(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // Given the error code, a folder that cannot be opened yields no entries, and the list comes
  // back empty instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string file = entry.path().filename().string();
    constexpr std::string_view kGraph = ".graph.json";
    // The length test drops a file called just ".graph.json", which would leave an empty level
    // name.
    if (file.size() <= kGraph.size() || !file.ends_with(kGraph)) continue;
    const std::string name = file.substr(0, file.size() - kGraph.size());
    if (std::filesystem::exists(folder / (name + ".json"))) names.push_back(name);
  }
  // Directory iteration has no specified order, so sorting makes the list repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace fm::autoplay
