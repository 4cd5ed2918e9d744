#include "win/DottedAddress.h"

namespace win {

std::optional<uint32_t> ParseDottedAddress(std::string_view text) {
    uint32_t address = 0;
    auto* bytes = reinterpret_cast<unsigned char*>(&address);
    size_t at = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (at >= text.size() || text[at] != '.') return std::nullopt;
            ++at;
        }
        unsigned value = 0;
        size_t digits = 0;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 4; ++at, ++digits)
            value = value * 10 + unsigned(text[at] - '0');
        if (digits == 0 || digits > 3 || value > 255) return std::nullopt;
        bytes[part] = static_cast<unsigned char>(value);
    }
    if (at != text.size()) return std::nullopt;
    return address;
}

}  // namespace win
