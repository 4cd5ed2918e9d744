#include "core/Base64Decode.h"

#include <cstdint>

namespace qrv {

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SixBits(char c) {
    const size_t at = kAlphabet.find(c);
    return at == std::string_view::npos ? -1 : int(at);
}

void AppendGroup(std::string& out, const int (&c)[4], int bytes) {
    const uint8_t b[3] = {uint8_t((c[0] << 2) + ((c[1] & 0x30) >> 4)),
                          uint8_t(((c[1] & 0x0F) << 4) + ((c[2] & 0x3C) >> 2)),
                          uint8_t(((c[2] & 0x03) << 6) + c[3])};
    out.append(reinterpret_cast<const char*>(b), size_t(bytes));
}

}  // namespace

std::string Base64Decode(std::string_view text) {
    std::string out;
    int group[4] = {0, 0, 0, 0};
    int filled = 0;
    for (const char c : text) {
        const int value = SixBits(c);
        if (value < 0) break;
        group[filled++] = value;
        if (filled < 4) continue;
        AppendGroup(out, group, 3);
        filled = 0;
    }
    if (filled > 1) {
        for (int i = filled; i < 4; ++i) group[i] = 0;
        AppendGroup(out, group, filled - 1);
    }
    return out;
}

}  // namespace qrv
