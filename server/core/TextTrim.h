#pragma once
// Trimming of texts, one function for each set of characters a kind of
// text counts as blank.
#include <string_view>

namespace qrv {

// Bytes below 33: the blank and every control character (names, cells).
std::string_view TrimLeftControls(std::string_view text);
std::string_view TrimControls(std::string_view text);
// Blanks and tabs only (lines of the settings texts).
std::string_view TrimBlanksAndTabs(std::string_view text);
// The white space of the C locale: blank, tab, CR, LF, VT, FF.
std::string_view TrimWhiteSpace(std::string_view text);

}  // namespace qrv
