#include "level/moruna_app.h"

#include <utility>

#include "kit/kit.h"

namespace fm {
namespace {

struct AppPaths {
  std::filesystem::path assets = FM_ASSETS_DIR;
  std::filesystem::path data;
};

AppPaths& Paths() {
  static AppPaths paths;
  return paths;
}

}  // namespace

void MorunaApp::SetPaths(std::filesystem::path assets, std::filesystem::path data) {
  Paths() = {std::move(assets), std::move(data)};
}

void MorunaApp::init() {
  const AppPaths& paths = Paths();
  // The application key is the publisher's value and lives in the kit's settings file.
  kit::KitLog settingsLog;
  kit::KitSettings settings = kit::KitSettings::Load(paths.assets / "config" / "kit.json", settingsLog);
  kit::MorunaConfig config;
  config.appKey = settings.app_key;
  kit::Kit::Start(std::move(config), std::move(settings), {.assets = paths.assets, .data = paths.data});
}

}  // namespace fm
