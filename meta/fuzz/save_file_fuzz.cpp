// libFuzzer entry point for the save-file reader: any input must be refused cleanly or load
// into a store that saves and loads back unchanged. Seed it with the fixtures' .gd files.
#include <cstddef>
#include <cstdint>
#include <span>

#include "meta/save_file.h"
#include "meta/save_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto loaded = fm::ParseSaveFile(std::span<const std::uint8_t>(data, size));
  if (!loaded.ok()) {
    if (loaded.error().message.empty() || loaded.error().offset.value_or(size + 1) > size) __builtin_trap();
    return 0;
  }
  const auto again = fm::ParseSaveFile(fm::SerializeSaveFile(loaded.value()));
  if (!again.ok() || fm::FormatSaveText(again.value()) != fm::FormatSaveText(loaded.value())) __builtin_trap();
  return 0;
}
