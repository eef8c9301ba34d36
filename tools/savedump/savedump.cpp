// savedump: the save file as text, and back.
//
//   savedump FILE            prints every entry of the save file FILE, one a line:
//                            "i:KEY=VALUE" (ints), then "f:KEY=VALUE" (floats), then
//                            "s:KEY=VALUE" (strings), each sorted by key; backslash escapes
//                            \\ \n \r \t \= keep every entry on one line
//   savedump --write FILE    reads lines of that form from standard input and writes them
//                            as the save file FILE ("#" lines are comments; "!clear" empties
//                            the store, "!intern" writes equal strings once)
//
// Exit status: 0 on success, 1 when a file or the input cannot be read or written (the
// reason goes to standard error), 2 on wrong usage.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "meta/atomic_file.h"
#include "meta/save_file.h"
#include "meta/save_text.h"

namespace {

constexpr const char* kUsage =
    "usage: savedump FILE            print the entries of a save file\n"
    "       savedump --write FILE    write a save file from entry lines on standard input\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "savedump: %s\n", message.c_str());
  return 1;
}

int Dump(const std::string& path) {
  const auto loaded = fm::ReadSaveFile(path);
  if (!loaded) return Fail(path + ": " + loaded.error().Describe());
  const std::string text = fm::FormatSaveText(loaded.value());
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    return Fail("cannot write to standard output");
  }
  return 0;
}

int Write(const std::string& path) {
  const std::string input{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  if (std::cin.bad()) return Fail("cannot read standard input");
  const auto parsed = fm::ParseSaveText(input);
  if (!parsed) return Fail("standard input: " + parsed.error().message);
  fm::SaveFileOptions options;
  options.shareEqualStrings = parsed.value().shareEqualStrings;
  const auto bytes = fm::SerializeSaveFile(parsed.value().data, options);
  if (const auto error = fm::WriteFileAtomically(path, bytes)) return Fail(*error);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view first = argc > 1 ? argv[1] : "";
  if (argc == 2 && (first == "--help" || first == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 2 && !first.starts_with("-")) return Dump(argv[1]);
  if (argc == 3 && first == "--write") return Write(argv[2]);
  std::fputs(kUsage, stderr);
  return 2;
}
