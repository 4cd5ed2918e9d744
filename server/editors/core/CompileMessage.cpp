#include "editors/core/CompileMessage.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "editors/core/TextSplitting.h"

namespace qrv::editors {

int TextLineCount(std::string_view text) { return std::max<int>(1, int(SplitIntoLines(text).size())); }

int NamedLineOf(std::string_view linePart, int textLines) {
    int line = 0;
    const auto [end, error] = std::from_chars(linePart.data(), linePart.data() + linePart.size(), line);
    if (linePart.empty() || error != std::errc() || end != linePart.data() + linePart.size()) return 0;
    if (line <= 0) return 0;
    return std::min(line, std::max(textLines, 1));
}

int MarkerLineOf(std::string_view linePart, int textLines) {
    const int line = NamedLineOf(linePart, textLines);
    return line > 0 ? line - 1 : 0;
}

TCompileMessage ParseCompileMessage(std::string_view message, int textLines) {
    const std::vector<std::string> parts = SplitAtColons(message);
    if (parts.size() != 3 && parts.size() != 4) return {0, 0, std::nullopt};
    const size_t line = parts.size() - 2;
    return {NamedLineOf(parts[line], textLines), MarkerLineOf(parts[line], textLines), parts[line + 1]};
}

std::string CompileErrorLine(const std::function<std::string(const char*)>& translate, int line,
                             std::string_view text) {
    std::string shown = translate("Ошибка компиляции");
    if (line > 0) shown += " " + translate("в строке") + " " + std::to_string(line) + ":";
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return shown + " " + std::string(text);
}

}  // namespace qrv::editors
