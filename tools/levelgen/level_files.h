// The files of the catalogue: per level the scene, its pictures and the graph sidecar;
// once, the roles file. Generating writes nothing; the caller decides where bytes go.
#pragma once

#include <string>
#include <vector>

#include "tools/levelgen/level.h"

namespace levelgen {

/// One generated file: its name in assets/levels/ and its bytes.
struct GeneratedFile {
  std::string name;
  std::string bytes;
};

/// The files of a built level.
std::vector<GeneratedFile> LevelFiles(const Level& level);
/// Builds the level at this play-order position and returns its files.
std::vector<GeneratedFile> GenerateLevelFiles(int position);
/// The quest and gift level lists for the remote configuration.
GeneratedFile RolesFile();
/// Whether a file name is one the generator owns (so a stale one may be removed).
bool IsGeneratedName(const std::string& name);

}  // namespace levelgen
