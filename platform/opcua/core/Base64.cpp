/*
 * Converts bytes to padded base64 text and back, handling three bytes as four 6-bit characters
 * through a 24-bit number. Sextet is the inverse of kAlphabet, so the two must stay in step.
 */
#include "core/Base64.h"

namespace opcua {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string Base64Encode(const ByteString& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    // The bytes 4D 61 give n = 0x4D6100 and the sextets 19, 22 and 4, so the text is "TWE=".
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t n = uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= bytes[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
    }
    return out;
}

// Empty text decodes to an empty byte string, not to nullopt.
std::optional<ByteString> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    ByteString out;
    for (size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        // Padding counts only in the last group; an '=' elsewhere fails in Sextet.
        int pad = last ? (text[i + 3] == '=') + (text[i + 2] == '=') : 0;
        // Refuses a lone '=' in third place, as in "AB=C".
        if (pad == 1 && text[i + 2] == '=') return std::nullopt;
        uint32_t n = 0;
        for (int k = 0; k < 4 - pad; ++k) {
            int s = Sextet(text[i + k]);
            if (s < 0) return std::nullopt;
            n |= uint32_t(s) << (18 - 6 * k);
        }
        out.push_back(uint8_t(n >> 16));
        if (pad < 2) out.push_back(uint8_t(n >> 8));
        if (pad < 1) out.push_back(uint8_t(n));
    }
    return out;
}

}  // namespace opcua
