#pragma once
// Splitting a joined text into lines, as a string list takes a text: every
// separator becomes a line break, and the text is then cut at CR, LF and
// CR LF. A final line break ends the last line without adding an empty one.
#include <string>
#include <string_view>
#include <vector>

namespace qrv {

// An empty separator splits only at the line breaks already in the text.
std::vector<std::string> SplitTextToList(std::string_view text, std::string_view separator);

}  // namespace qrv
