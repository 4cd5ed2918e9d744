#pragma once
// Base64Decode: the bytes of a base64 text (standard alphabet). Decoding
// stops at the end, at the first "=" or at the first character outside the
// alphabet, so blanks and line breaks end it; a last group of n characters
// gives n - 1 bytes.
#include <string>
#include <string_view>

namespace qrv {

std::string Base64Decode(std::string_view text);

}  // namespace qrv
