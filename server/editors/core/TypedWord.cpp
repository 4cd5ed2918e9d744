#include "editors/core/TypedWord.h"

#include <algorithm>

namespace qrv::editors {

namespace {

void AppendUtf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out += char(ch);
    } else if (ch < 0x800) {
        out += char(0xC0 | (ch >> 6));
        out += char(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += char(0xE0 | (ch >> 12));
        out += char(0x80 | ((ch >> 6) & 0x3F));
        out += char(0x80 | (ch & 0x3F));
    } else {
        out += char(0xF0 | (ch >> 18));
        out += char(0x80 | ((ch >> 12) & 0x3F));
        out += char(0x80 | ((ch >> 6) & 0x3F));
        out += char(0x80 | (ch & 0x3F));
    }
}

}  // namespace

bool TTypedWord::Append(char32_t ch) {
    if (length_ >= kCapacity) Clear();
    AppendUtf8(text_, ch);
    ++length_;
    return IsCompletionPrefix(text_);
}

void TTypedWord::Clear() {
    text_.clear();
    length_ = 0;
}

bool IsCompletionPrefix(std::string_view word) {
    return std::find(kCompletionPrefixes.begin(), kCompletionPrefixes.end(), word) != kCompletionPrefixes.end();
}

}  // namespace qrv::editors
