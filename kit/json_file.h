// The kit's loading boundary for JSON files and the one way it writes a file in the data folder.
#pragma once

#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

#include "kit/result.h"

namespace kit {

/// Parses `text` as JSON; a failure names `source` and the line and column of the fault.
Result<nlohmann::json> ParseJson(std::string_view text, std::string_view source);

/// Reads and parses the JSON file at `path`; a failure names the file.
Result<nlohmann::json> ReadJsonFile(const std::filesystem::path& path);

/// Replaces the file at `path` with `contents` through a temporary file and a rename, so an
/// interrupted write leaves the previous file as it was.
Status WriteFileAtomically(const std::filesystem::path& path, std::string_view contents);

}  // namespace kit
