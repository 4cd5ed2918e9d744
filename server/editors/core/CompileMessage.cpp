#include "editors/core/CompileMessage.h"

#include <charconv>
#include <vector>

#include "editors/core/TextSplitting.h"

namespace qrv::editors {

int NamedLineOf(std::string_view linePart) {
    int line = 0;
    const auto [end, error] = std::from_chars(linePart.data(), linePart.data() + linePart.size(), line);
    if (linePart.empty() || error != std::errc() || end != linePart.data() + linePart.size()) return 0;
    return line > 0 ? line : 0;
}

int MarkerLineOf(std::string_view linePart) {
    const int line = NamedLineOf(linePart);
    return line > 0 ? line - 1 : 0;
}

TCompileMessage ParseCompileMessage(std::string_view message) {
    const std::vector<std::string> parts = SplitAtColons(message);
    if (parts.size() != 3 && parts.size() != 4) return {0, 0, std::nullopt};
    const size_t line = parts.size() - 2;
    return {NamedLineOf(parts[line]), MarkerLineOf(parts[line]), parts[line + 1]};
}

std::string CompileErrorLine(const std::function<std::string(const char*)>& translate, int line,
                             std::string_view text) {
    std::string shown = translate("Ошибка компиляции");
    if (line > 0) shown += " " + translate("в строке") + " " + std::to_string(line) + ":";
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return shown + " " + std::string(text);
}

}  // namespace qrv::editors
