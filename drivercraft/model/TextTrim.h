#pragma once
// Texts as the tool's forms take them: without the blanks and control
// characters at either end.
#include <string>
#include <string_view>

namespace qrv::drivercraft {

inline std::string TrimmedText(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
    return std::string(text);
}

}  // namespace qrv::drivercraft
