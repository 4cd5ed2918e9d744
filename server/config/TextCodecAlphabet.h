#pragma once
// The 64 characters of the 6-bit text codec of scripts and passwords, in
// their fixed order. Every writer and reader of these texts in every program
// (the server and the protocol design tool) uses this one table.
#include <array>
#include <string_view>

namespace qrv::codec {

inline constexpr std::string_view kTextCodecAlphabet =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_";
static_assert(kTextCodecAlphabet.size() == 64);

// The padded form writes the value 0 as this character; it is not in the table.
inline constexpr char kTextCodecPad = '=';

// Position of a character in the table, or -1.
constexpr int TextCodecPosition(char c) {
    const size_t pos = kTextCodecAlphabet.find(c);
    return pos == std::string_view::npos ? -1 : int(pos);
}

}  // namespace qrv::codec
