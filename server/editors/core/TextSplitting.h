#pragma once
// Splitting texts into lines as the editors read fold lists and compiler
// messages: a line ends at CR LF, CR or LF, and a line break at the very end
// adds no empty line.
#include <string>
#include <string_view>
#include <vector>

namespace qrv::editors {

std::vector<std::string> SplitIntoLines(std::string_view text);
// Every occurrence of the separator (exact, case-sensitive) ends a line, as
// line breaks already in the text do: "1,2," with "," gives two lines.
std::vector<std::string> SplitBySeparator(std::string_view text, std::string_view separator);
std::vector<std::string> SplitAtColons(std::string_view text);
// The lines joined with CR LF after every one, the last too.
std::string WithCrLfLines(std::string_view text);

}  // namespace qrv::editors
