// The save file: one object graph ([MS-NRBF]) whose root is a "UserProgress" record holding
// three generic dictionaries (IntValues, FloatValues, StringValues), each written the way the
// platform's dictionary serialises itself: Version, Comparer, HashSize and, once it has ever
// held an entry, KeyValuePairs. This is the one loading boundary for save data.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "meta/read_result.h"
#include "meta/user_progress_data.h"

namespace fm {

/// The library name the game records for its UserProgress class.
inline constexpr std::string_view kGameLibraryName =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

/// Choices that change the bytes of a written save file but not its content.
struct SaveFileOptions {
  std::string libraryName{kGameLibraryName};  ///< The library recorded for UserProgress.
  bool shareEqualStrings = false;  ///< Write a repeated string once and refer back to it.
};

/// Reads save-file bytes; accepts any library name for UserProgress. Fails with the offset
/// of the first fault.
ReadResult<UserProgressData> ParseSaveFile(std::span<const std::uint8_t> bytes);

/// Reads the save file at `path`.
ReadResult<UserProgressData> ReadSaveFile(const std::filesystem::path& path);

/// Describes the first key or value that is not valid UTF-8 (such text cannot be saved), or none.
std::optional<std::string> FindUnsavableText(const UserProgressData& data);

/// Encodes a store as save-file bytes. Every key and value must be valid UTF-8
/// (see FindUnsavableText).
std::vector<std::uint8_t> SerializeSaveFile(const UserProgressData& data, const SaveFileOptions& options = {});

}  // namespace fm
