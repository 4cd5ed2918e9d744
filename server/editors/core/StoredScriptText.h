#pragma once
// A script as element property lists and import templates keep it: the
// encoded text, optionally followed by "{:::}" and the signed line numbers
// of its fold headers (+n open, -n closed), joined by ",".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qrv::editors {

inline constexpr std::string_view kFoldStateMarker = "{:::}";

struct TStoredScript {
    std::string Text;  // decoded, UTF-8
    // Empty without a list, and also when an item of the list is no
    // integer: the script then opens with every fold closed.
    std::vector<int32_t> FoldStates;
};

// The encoded part, without the marker and what follows it.
std::string_view EncodedPartOf(std::string_view stored);
// Decodes the text; one ending in a lone CR gets its LF.
TStoredScript ReadStoredScript(std::string_view stored);
// The text with CR LF appended when it does not end with LF, encoded, and
// the fold states behind the marker when there are any.
std::string WriteStoredScript(std::string text, const std::vector<int32_t>& foldStates);

}  // namespace qrv::editors
