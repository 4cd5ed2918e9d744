#include "config/ScriptTextCodec.h"

#include <cstdint>

#include "config/JsonDocument.h"
#include "config/TextCodecAlphabet.h"

namespace qrv::config {
namespace {

using codec::kTextCodecAlphabet;
using codec::kTextCodecPad;
using codec::TextCodecPosition;

char PaddedChar(unsigned value) { return value == 0 ? kTextCodecPad : kTextCodecAlphabet[value]; }

// Characters outside the table (the pad included) count as 0; the system
// decodes only texts its own encoder made.
unsigned PaddedValue(char c) {
    const int pos = TextCodecPosition(c);
    return pos < 0 ? 0 : unsigned(pos);
}

unsigned char ByteAt(std::string_view text, size_t index) {
    return index < text.size() ? static_cast<unsigned char>(text[index]) : 0;
}

std::string WithoutZeroBytes(const std::string& bytes) {
    std::string result;
    for (char c : bytes)
        if (c != '\0') result += c;
    return result;
}

}  // namespace

std::string EncodeOptBytes(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const unsigned b0 = ByteAt(bytes, i);
        const unsigned b1 = ByteAt(bytes, i + 1);
        const unsigned b2 = ByteAt(bytes, i + 2);
        out += PaddedChar(b0 >> 2);
        out += PaddedChar(((b0 & 0x03) << 4) | (b1 >> 4));
        out += PaddedChar(((b1 & 0x0F) << 2) | (b2 >> 6));
        out += PaddedChar(b2 & 0x3F);
    }
    return out;
}

std::string DecodeOptBytes(std::string_view chars) {
    std::string out;
    for (size_t i = 0; i < chars.size(); i += 4) {
        const unsigned a = PaddedValue(chars[i]);
        const unsigned b = i + 1 < chars.size() ? PaddedValue(chars[i + 1]) : 0;
        const unsigned c = i + 2 < chars.size() ? PaddedValue(chars[i + 2]) : 0;
        const unsigned d = i + 3 < chars.size() ? PaddedValue(chars[i + 3]) : 0;
        const unsigned char group[3] = {static_cast<unsigned char>(a * 4 + b / 16),
                                        static_cast<unsigned char>(b * 16 + c / 4),
                                        static_cast<unsigned char>((c % 4) * 64 + d)};
        for (unsigned char byte : group) {
            if (byte == 0) return out;
            out += static_cast<char>(byte);
        }
    }
    return out;
}

std::string EncodeOptText(std::string_view text) { return EncodeOptBytes(Utf8ToAnsi(text)); }

std::string DecodeOptText(std::string_view text) {
    return AnsiToUtf8(DecodeOptBytes(Utf8ToAnsi(text)));
}

std::string EncodeScriptText(std::string_view text) {
    const std::string bytes = Utf8ToAnsi(text);
    std::string out;
    out.reserve((bytes.size() * 8 + 5) / 6);
    uint32_t accumulator = 0;
    int bits = 0;
    for (char c : bytes) {
        accumulator = (accumulator << 8) | static_cast<unsigned char>(c);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += kTextCodecAlphabet[accumulator >> bits];
            accumulator &= (1u << bits) - 1;
        }
    }
    if (bits > 0) out += kTextCodecAlphabet[accumulator << (6 - bits)];
    return out;
}

std::string DecodeScriptText(std::string_view text) {
    std::string bytes;
    uint32_t accumulator = 0;
    int bits = 0;
    for (char c : text) {
        const int pos = TextCodecPosition(c);
        if (pos < 0) break;
        accumulator = (accumulator << 6) | unsigned(pos);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>((accumulator >> bits) & 0xFF);
            accumulator &= (1u << bits) - 1;
        }
    }
    return AnsiToUtf8(WithoutZeroBytes(bytes));
}

}  // namespace qrv::config
