#pragma once
// Comparison of UTF-8 texts without regard to letter case, for the letters
// the server's names are made of: Latin A to Z and the Cyrillic letters of
// the Windows-1251 code page.
#include <string_view>

namespace win {

bool TextEqualsNoCase(std::string_view a, std::string_view b);

}  // namespace win
