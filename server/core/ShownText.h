#pragma once
// Texts that carry a tag's value into a message line or a list cell are cut
// to a length stated here: a value may be megabytes long, and every line and
// cell of it would be copied, kept and laid out again on every refresh. The
// values themselves are never cut.
#include <cstddef>
#include <string>
#include <string_view>

namespace qrv {

// Bytes of a shown text, the mark of a cut one not counted.
inline constexpr size_t kShownTextBytes = 4096;

// The text itself when it fits; else its first kShownTextBytes bytes (never
// half a UTF-8 character) followed by "… (N bytes)", N its whole length.
std::string ShownText(std::string_view text);

}  // namespace qrv
