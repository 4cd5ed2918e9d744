#pragma once
// The bytes of a command file and its text. A byte-order mark selects UTF-8
// or UTF-16 (either order); without one the file is Windows-1251. Inside,
// the text is UTF-8; it is written back with CR LF line ends, the last line
// too, in the encoding it came in (with its mark) or in Windows-1251.
#include <string>
#include <string_view>

namespace qrv::util {

enum class TTextEncoding { Windows1251, Utf8, Utf16LE, Utf16BE };

struct TDecodedText {
    std::string utf8;
    TTextEncoding encoding = TTextEncoding::Windows1251;
};

TDecodedText DecodeCommandFileText(std::string_view bytes);

// The text's lines (cut at CR, LF or CR LF) each ended by CR LF, encoded.
// Characters Windows-1251 lacks become "?" there.
std::string EncodeCommandFileText(std::string_view utf8, TTextEncoding encoding);

}  // namespace qrv::util
