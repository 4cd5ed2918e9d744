#include "drivers/TextFold.h"

#include "win/TextCodec.h"

namespace qrv::drivers {
namespace {

char16_t LowerLetter(char16_t c) {
    if (c >= u'A' && c <= u'Z') return char16_t(c + 32);
    if (c >= 0x0410 && c <= 0x042F) return char16_t(c + 32);  // А..Я
    if (c >= 0x0400 && c <= 0x040F) return char16_t(c + 80);  // Ѐ..Џ
    return c;
}

char16_t UpperLetter(char16_t c) {
    if (c >= u'a' && c <= u'z') return char16_t(c - 32);
    if (c >= 0x0430 && c <= 0x044F) return char16_t(c - 32);
    if (c >= 0x0450 && c <= 0x045F) return char16_t(c - 80);
    return c;
}

template <typename Map>
std::string Fold(std::string_view text, Map map) {
    std::u16string wide = win::Utf8ToUtf16(text);
    for (char16_t& c : wide) c = map(c);
    return win::Utf16ToUtf8(wide);
}

}  // namespace

std::string ToLowerText(std::string_view text) { return Fold(text, LowerLetter); }
std::string ToUpperText(std::string_view text) { return Fold(text, UpperLetter); }

std::string WithCapitalFirst(std::string_view text) {
    std::u16string wide = win::Utf8ToUtf16(text);
    if (!wide.empty()) wide[0] = UpperLetter(wide[0]);
    return win::Utf16ToUtf8(wide);
}

}  // namespace qrv::drivers
