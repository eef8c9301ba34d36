/*
 * Turns JSON text or files into parsed values and replaces files on disk, returning failures as
 * messages that name the source. ReadJsonFile loads the whole file and passes it to ParseJson,
 * which uses Place to turn the parser's byte position into a line and column.
 */
#include "kit/json_file.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace kit {
namespace {

// Line and column (both from 1) of the byte at `offset` (from 0) in `text`.
std::string Place(std::string_view text, std::size_t offset) {
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

Result<nlohmann::json> ParseJson(std::string_view text, std::string_view source) {
  try {
    return Result<nlohmann::json>::Success(nlohmann::json::parse(text));
  } catch (const nlohmann::json::parse_error& error) {
    // The parser counts bytes from 1 and points just past the offending one.
    std::size_t offset = error.byte > 0 ? error.byte - 1 : 0;
    std::string what = error.what();
    // Keep the parser's own explanation, dropping its "[json.exception...] parse error at ..." prefix.
    if (std::size_t colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
    return Result<nlohmann::json>::Failure(std::string(source) + ": not valid JSON at " +
                                           Place(text, offset) + ": " + what);
  }
}

Result<nlohmann::json> ReadJsonFile(const std::filesystem::path& path) {
  // Binary mode keeps line endings untranslated, so reported offsets match the bytes on disk.
  std::ifstream in(path, std::ios::binary);
  if (!in) return Result<nlohmann::json>::Failure(path.string() + ": cannot be opened");
  std::ostringstream text;
  // An empty file sets the fail bit on `text`, not on `in`; ParseJson then receives an empty
  // string and reports invalid JSON.
  text << in.rdbuf();
  if (in.bad()) return Result<nlohmann::json>::Failure(path.string() + ": cannot be read");
  return ParseJson(text.str(), path.string());
}

Status WriteFileAtomically(const std::filesystem::path& path, std::string_view contents) {
  // The temporary file sits beside the target ("a.json" gives "a.json.tmp"), so the rename stays
  // within one folder, which must already exist.
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  {
    // The enclosing scope closes the stream before the rename, since Windows may refuse to rename
    // an open file.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return Status::Failure(temporary.string() + ": cannot be created");
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    out.flush();
    if (!out) {
      out.close();
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return Status::Failure(temporary.string() + ": cannot be written");
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    // A separate error code keeps `error` intact for the message below.
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return Status::Failure(path.string() + ": cannot be replaced: " + error.message());
  }
  return StatusOk();
}

}  // namespace kit
