#include "core/SplitText.h"

namespace qrv {

namespace {

// The length of a separator or line break starting at `at`, 0 if none.
size_t BreakAt(std::string_view text, size_t at, std::string_view separator) {
    if (!separator.empty() && text.substr(at, separator.size()) == separator) return separator.size();
    if (text[at] == '\r') return at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
    return text[at] == '\n' ? 1 : 0;
}

}  // namespace

std::vector<std::string> SplitTextToList(std::string_view text, std::string_view separator) {
    std::vector<std::string> lines;
    size_t start = 0;
    size_t at = 0;
    while (at < text.size()) {
        const size_t width = BreakAt(text, at, separator);
        if (width == 0) {
            ++at;
            continue;
        }
        lines.emplace_back(text.substr(start, at - start));
        at += width;
        start = at;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

}  // namespace qrv
