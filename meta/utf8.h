// UTF-8 checks shared by the save-file reader, writer and text form.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace fm {

/// Offset of the first byte that does not belong to a well-formed UTF-8 sequence (overlong
/// forms, surrogates and code points above U+10FFFF count as malformed), or none.
std::optional<std::size_t> FindInvalidUtf8(std::string_view text);

/// Compares two well-formed UTF-8 strings in the order of their UTF-16 code units, the
/// ordinal order the save file's original platform sorts strings in. Negative, 0 or positive.
int CompareUtf16Order(std::string_view a, std::string_view b);

}  // namespace fm
