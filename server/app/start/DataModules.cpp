#include "app/start/DataModules.h"

namespace qrv::app {
namespace {

// "*.x(*.x)" names its mask twice; the dialog wants it once.
std::string_view SingleMask(std::string_view mask) {
    const size_t open = mask.find('(');
    if (open == std::string_view::npos || !mask.ends_with(')')) return mask;
    const std::string_view inner = mask.substr(open + 1, mask.size() - open - 2);
    return inner == mask.substr(0, open) ? inner : mask;
}

}  // namespace

std::string QtFileFilter(std::string_view filter) {
    std::string result;
    size_t start = 0;
    while (start < filter.size()) {
        const size_t bar = filter.find('|', start);
        const std::string_view text = filter.substr(start, bar - start);
        if (bar == std::string_view::npos) return result + (result.empty() ? "" : ";;") + std::string(text);
        const size_t end = filter.find('|', bar + 1);
        const std::string_view mask = filter.substr(bar + 1, end - bar - 1);
        if (!result.empty()) result += ";;";
        result += std::string(text) + " (" + std::string(SingleMask(mask)) + ")";
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return result;
}

}  // namespace qrv::app
