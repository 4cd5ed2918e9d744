#include "editors/core/CompileMessage.h"

#include <charconv>
#include <vector>

#include "editors/core/TextSplitting.h"

namespace qrv::editors {

namespace {

int MarkerLineOf(std::string_view linePart) {
    int line = 0;
    const auto [end, error] = std::from_chars(linePart.data(), linePart.data() + linePart.size(), line);
    if (linePart.empty() || error != std::errc() || end != linePart.data() + linePart.size()) return 0;
    return line - 2 < 0 ? 0 : line - 2;
}

}  // namespace

TCompileMessage ParseCompileMessage(std::string_view message) {
    const std::vector<std::string> parts = SplitAtColons(message);
    if (parts.size() != 3 && parts.size() != 4) return {0, std::nullopt};
    const size_t line = parts.size() - 2;
    return {MarkerLineOf(parts[line]), parts[line + 1]};
}

}  // namespace qrv::editors
