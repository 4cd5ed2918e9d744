/*
 * Splits texts into lines and rebuilds them with uniform line ends. The separator split rewrites
 * each separator as a line break and then uses the line split, so both treat empty lines and a
 * final break alike.
 */
#include "editors/core/TextSplitting.h"

namespace qrv::editors {

std::vector<std::string> SplitIntoLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        // CR LF counts as one break, so "a\r\nb" gives two lines, while "a\n\nb" gives three with
        // an empty one between.
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

std::vector<std::string> SplitBySeparator(std::string_view text, std::string_view separator) {
    if (separator.empty()) return SplitIntoLines(text);
    std::string joined;
    joined.reserve(text.size());
    for (size_t start = 0;;) {
        const size_t found = text.find(separator, start);
        if (found == std::string_view::npos) {
            joined.append(text.substr(start));
            break;
        }
        joined.append(text.substr(start, found - start)).append("\r\n");
        start = found + separator.size();
    }
    return SplitIntoLines(joined);
}

std::vector<std::string> SplitAtColons(std::string_view text) { return SplitBySeparator(text, ":"); }

std::string WithCrLfLines(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    // Empty text has no lines and stays empty; "a" and "a\r\n" both become "a\r\n".
    for (const std::string& line : SplitIntoLines(text)) out.append(line).append("\r\n");
    return out;
}

}  // namespace qrv::editors
