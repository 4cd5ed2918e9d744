#pragma once
// Comparisons of UTF-8 texts as the configuration code needs them.
#include <string_view>

namespace qrv::config {

// Equal character for character, letter case included.
inline bool TextEquals(std::string_view a, std::string_view b) { return a == b; }

// Equal without regard to letter case. Latin and Cyrillic letters fold,
// so key lookups behave like those of the Windows program on its texts.
bool TextEqualsNoCase(std::string_view a, std::string_view b);

}  // namespace qrv::config
