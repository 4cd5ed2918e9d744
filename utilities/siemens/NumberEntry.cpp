/*
 * Applies one key at a time to a copy of the entry and returns the new text and caret.
 */
#include "NumberEntry.h"

#include <algorithm>

namespace qrv::siemens {

TNumberEntry TypeIntoNumberEntry(TNumberEntry entry, char c, bool allowDecimal) {
    const bool accepted = c == '\b' || c == '-' || (c >= '0' && c <= '9') || (c == '.' && allowDecimal);
    // The first accepted key starts from an empty entry, which also clears initial; a Backspace
    // then just leaves it empty.
    if (entry.initial && accepted) entry = TNumberEntry();
    // Insert and erase need a caret inside the text.
    entry.caret = std::clamp(entry.caret, 0, int(entry.text.size()));
    if (c == '\b') {
        if (entry.caret > 0) entry.text.erase(size_t(--entry.caret), 1);
        return entry;
    }
    if (c == '-') {
        if (entry.text.find('-') != std::string::npos) return entry;
        entry.text = "-" + entry.text;
        // Blanks at both ends go too: "12 " becomes "-12", caret 3.
        const size_t first = entry.text.find_first_not_of(' ');
        entry.text = first == std::string::npos ? "" : entry.text.substr(first, entry.text.find_last_not_of(' ') - first + 1);
        entry.caret = int(entry.text.size());
        return entry;
    }
    const bool digit = c >= '0' && c <= '9';
    const bool point = c == '.' && allowDecimal && entry.text.find('.') == std::string::npos;
    if (!digit && !point) return entry;
    entry.text.insert(size_t(entry.caret++), 1, c);
    return entry;
}

std::string MinusToFront(std::string text) {
    // The search skips position 0, so "-5" stays while "12-3" becomes "-123".
    const size_t minus = text.find('-', 1);
    if (minus == std::string::npos) return text;
    text.erase(minus, 1);
    return "-" + text;
}

}  // namespace qrv::siemens
