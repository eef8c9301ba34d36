#include "engine/platform/data_folder.h"

#include <SDL2/SDL_error.h>
#include <SDL2/SDL_filesystem.h>
#include <SDL2/SDL_stdinc.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/core/debug.h"

namespace fm {

namespace {

std::string& Folder() {
  static std::string folder;
  return folder;
}

// "dir/" and "dir//" become "dir"; "/" stays.
std::string WithoutTrailingSeparators(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

Status Create(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return Status::Error("cannot create the data folder '" + folder + "': " + error.message());
  if (!std::filesystem::is_directory(folder, error)) {
    return Status::Error("the data folder '" + folder + "' exists but is not a folder");
  }
  return Status::Ok();
}

Status DefaultFolder(std::string& folder) {
  // An empty or relative XDG_DATA_HOME must be ignored (the XDG rules), but SDL would
  // build a path from it; fall back to the documented default ourselves.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (xdg != nullptr && xdg[0] != '/' && home != nullptr && home[0] == '/') {
    folder = std::string(home) + "/.local/share/" + kDataFolderName;
    return Status::Ok();
  }
  std::unique_ptr<char, void (*)(void*)> path(SDL_GetPrefPath("", kDataFolderName), &SDL_free);
  if (!path) return Status::Error(std::string("cannot find the per-user data folder: ") + SDL_GetError());
  folder = WithoutTrailingSeparators(path.get());
  return Status::Ok();
}

}  // namespace

Status InitPersistentDataPath(std::string_view overrideFolder) {
  std::string folder;
  if (!overrideFolder.empty()) {
    folder = WithoutTrailingSeparators(std::string(overrideFolder));
  } else if (Status found = DefaultFolder(folder); !found) {
    return found;
  }
  if (Status created = Create(folder); !created) return created;
  Folder() = std::move(folder);
  return Status::Ok();
}

const std::string& PersistentDataPath() {
  std::string& folder = Folder();
  if (folder.empty()) {
    if (Status status = InitPersistentDataPath(); !status) {
      // Keep going with the working folder rather than losing every save.
      Debug::LogError(status.message() + "; using the current folder");
      folder = ".";
    }
  }
  return folder;
}

}  // namespace fm
