/*
 * Turns a built level into named byte strings held in memory, and recognises such names later. A
 * play-order position becomes a plan, then a level, then its scene, graph and pictures. Picture
 * names come from the same functions the scene uses, so its sprite references match the files.
 */
#include "tools/levelgen/level_files.h"

#include "tools/levelgen/catalogue.h"
#include "tools/levelgen/level_builder.h"
#include "tools/levelgen/level_scene.h"
#include "tools/levelgen/picture.h"

namespace levelgen {
namespace {

std::string AsString(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

}  // namespace

std::vector<GeneratedFile> LevelFiles(const Level& level) {
  std::vector<GeneratedFile> files;
  files.push_back({level.plan.name + ".json", ToText(SceneJson(level))});
  files.push_back({level.plan.name + ".graph.json", ToText(GraphJson(level))});
  files.push_back({PictureName(level), AsString(EncodePng(MazePicture(level)))});
  for (size_t k = 0; k < level.pieces.size(); ++k)
    files.push_back({PiecePictureName(level, k), AsString(EncodePng(PiecePicture(level, k)))});
  return files;
}

std::vector<GeneratedFile> GenerateLevelFiles(int position) {
  return LevelFiles(BuildLevel(MakeLevelPlan(position)));
}

GeneratedFile RolesFile() { return {"roles.json", RolesJson()}; }

// One level name may be the start of another, so a failed suffix moves on to the next level
// instead of returning false. The size test demands at least one character between "_piece" and
// ".png", which together take 10.
bool IsGeneratedName(const std::string& name) {
  if (name == "roles.json") return true;
  for (const std::string& level : LevelNames()) {
    if (name.rfind(level, 0) != 0) continue;
    const std::string rest = name.substr(level.size());
    if (rest == ".json" || rest == ".graph.json" || rest == ".png") return true;
    if (rest.rfind("_piece", 0) == 0 && rest.size() > 10 && rest.substr(rest.size() - 4) == ".png") return true;
  }
  return false;
}

}  // namespace levelgen
