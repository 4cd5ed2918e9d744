#include "core/TextCase.h"

#include <string>

#include "win/TextCodec.h"

namespace qrv {

namespace {

char16_t FoldCase(char16_t c) {
    if (c >= u'A' && c <= u'Z') return char16_t(c + 0x20);
    if (c >= 0x0410 && c <= 0x042F) return char16_t(c + 0x20);  // А..Я
    if (c >= 0x0400 && c <= 0x040F) return char16_t(c + 0x50);  // Ѐ..Џ, Ё among them
    if (c == 0x0490) return 0x0491;                              // Ґ
    return c;
}

}  // namespace

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
    if (a == b) return true;
    const std::u16string wa = win::Utf8ToUtf16(a);
    const std::u16string wb = win::Utf8ToUtf16(b);
    if (wa.size() != wb.size()) return false;
    for (size_t i = 0; i < wa.size(); ++i) {
        if (FoldCase(wa[i]) != FoldCase(wb[i])) return false;
    }
    return true;
}

}  // namespace qrv
