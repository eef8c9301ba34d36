// Replacing a file so that it is never left half written: the new content goes to a
// temporary file in the same folder, is flushed to the disk, and only then renamed over the
// old file. A failed or interrupted write leaves the previous file as it was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace fm {

/// Replaces (or creates) the file at `path` with `bytes`, creating its folder if needed.
/// Returns what went wrong, or none on success.
std::optional<std::string> WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace fm
