/*
 * Converts the bytes of a command file to UTF-8 text and back. Decoding chooses the encoding by
 * the leading byte-order mark alone, strips the mark and returns the encoding with the text, so
 * that the encoder can be given the same value later. The UTF-16 helpers join and split code units
 * by shifts, which keeps the result independent of the machine's own byte order.
 */
#include "CommandFileText.h"

#include "core/SplitText.h"
#include "win/TextCodec.h"

namespace qrv::util {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LEMark = "\xFF\xFE";
constexpr std::string_view kUtf16BEMark = "\xFE\xFF";

std::u16string Utf16Of(std::string_view bytes, bool bigEndian) {
    std::u16string text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        // The bytes 41 04 read as little-endian give 0x04 << 8 | 0x41, which is U+0441; read as
        // big-endian they would give U+4104.
        text += char16_t(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    // A last byte without a partner cannot form a code unit, so it shows up as the replacement
    // character instead of vanishing.
    if (bytes.size() % 2) text += u'\uFFFD';
    return text;
}

std::string BytesOf(std::u16string_view text, bool bigEndian) {
    std::string bytes;
    for (const char16_t c : text) {
        const char high = char(c >> 8), low = char(c & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

}  // namespace

TDecodedText DecodeCommandFileText(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Mark))
        return {win::Utf16ToUtf8(win::Utf8ToUtf16(bytes.substr(kUtf8Mark.size()))), TTextEncoding::Utf8};
    if (bytes.starts_with(kUtf16LEMark))
        return {win::Utf16ToUtf8(Utf16Of(bytes.substr(2), false)), TTextEncoding::Utf16LE};
    if (bytes.starts_with(kUtf16BEMark))
        return {win::Utf16ToUtf8(Utf16Of(bytes.substr(2), true)), TTextEncoding::Utf16BE};
    return {win::Windows1251ToUtf8(bytes), TTextEncoding::Windows1251};
}

std::string EncodeCommandFileText(std::string_view utf8, TTextEncoding encoding) {
    std::string lines;
    // Line ends are settled while the text is still UTF-8, so in the UTF-16 encodings CR and LF
    // are widened to two bytes each like other characters.
    for (const auto& line : SplitTextToList(utf8, {})) lines += line + "\r\n";
    switch (encoding) {
        case TTextEncoding::Utf8:
            return std::string(kUtf8Mark) + lines;
        case TTextEncoding::Utf16LE:
            return std::string(kUtf16LEMark) + BytesOf(win::Utf8ToUtf16(lines), false);
        case TTextEncoding::Utf16BE:
            return std::string(kUtf16BEMark) + BytesOf(win::Utf8ToUtf16(lines), true);
        case TTextEncoding::Windows1251:
            break;
    }
    return win::Utf8ToWindows1251(lines);
}

}  // namespace qrv::util
