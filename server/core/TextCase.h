#pragma once
// Comparison of UTF-8 texts without regard to letter case, for the letters
// of the texts the server's names are made of: Latin A to Z and the
// Cyrillic letters of the Windows-1251 code page.
#include <string_view>

namespace qrv {

bool SameTextIgnoringCase(std::string_view a, std::string_view b);

}  // namespace qrv
