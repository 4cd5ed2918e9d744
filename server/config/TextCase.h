#pragma once
// Comparisons of UTF-8 texts as the configuration code needs them.
#include <string_view>

#include "win/TextCase.h"

namespace qrv::config {

// Equal character for character, letter case included.
inline bool TextEquals(std::string_view a, std::string_view b) { return a == b; }

using win::TextEqualsNoCase;

}  // namespace qrv::config
