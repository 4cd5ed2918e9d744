#pragma once
// The word being typed in a script editor: the characters since the last
// blank, tab or line end, at most 1024 of them, and whether it became one of
// the library prefixes after which a completion list is offered.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace qrv::editors {

inline constexpr std::array<std::string_view, 11> kCompletionPrefixes = {
    "server.", "modbus.", "sqlite3.", "table.", "string.", "math.",
    "io.",     "os.",     "bit.",     "time.",  "others."};

class TTypedWord {
public:
    static constexpr size_t kCapacity = 1024;

    // Appends a typed character (a code point); a full word is cleared
    // first, so the 1025th character starts a new word. True when the word
    // now equals a completion prefix.
    bool Append(char32_t ch);
    void Clear();
    // UTF-8.
    const std::string& Text() const { return text_; }
    size_t Length() const { return length_; }

private:
    std::string text_;
    size_t length_ = 0;
};

bool IsCompletionPrefix(std::string_view word);

}  // namespace qrv::editors
