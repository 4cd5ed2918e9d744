/*
 * Manages a growable, null-terminated text whose Length excludes the terminator and whose Capacity
 * is the buffer size. Edits that change the length go through Fit, which keeps the spare room
 * within a narrow band, so the buffer may move on growth and on shrinking alike.
 */
#include "USString.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMinSpare = 5;
constexpr int kMaxSpare = 9;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// True when p points into the buffer, so it dies with a reallocation.
bool Inside(const char* p, const char* buffer, int size) {
    return buffer && p >= buffer && p < buffer + size;
}

}  // namespace

USString::USString(int capacity) {
    SetClassName("USString");
    const int room = (capacity > 0 ? capacity : 0) + 1;
    Text = static_cast<char*>(std::calloc(size_t(room), 1));
    if (Text) Capacity = room;
}

USString::USString(const char* text) {
    SetClassName("USString");
    Assign(text);
}

USString::~USString() { std::free(Text); }

// Makes room for n characters plus 5 to 9 spare bytes, the terminator among them. It keeps up to n
// old characters but leaves Length to the caller.
bool USString::Fit(int n) {
    if (Text && Capacity >= n + kMinSpare && Capacity <= n + kMaxSpare) return true;
    // Rounds up to a multiple of 5: n = 3 gives 12 / 5 * 5 = 10, which is 7 spare bytes.
    const int capacity = (n + kMinSpare + 4) / 5 * 5;
    char* buffer = static_cast<char*>(std::malloc(size_t(capacity)));
    if (!buffer) return false;
    buffer[0] = '\0';
    const int kept = Length < n ? Length : n;
    if (Text && kept > 0) std::memcpy(buffer, Text, size_t(kept));
    buffer[kept] = '\0';
    std::free(Text);
    Text = buffer;
    Capacity = capacity;
    return true;
}

USString& USString::Append(const char* text) {
    if (!text) return *this;
    if (Inside(text, Text, Capacity)) {
        // Fit may free the buffer that text points into, so a part of the string itself is copied
        // first.
        USString copy(text);
        return Append(copy.Text);
    }
    const int added = int(std::strlen(text));
    // Without memory the old text stays whole.
    if (!Fit(Length + added)) return *this;
    std::memcpy(Text + Length, text, size_t(added) + 1);
    Length += added;
    return *this;
}

USString& USString::Assign(const char* text) {
    if (text && Inside(text, Text, Capacity)) {
        USString copy(text);
        return Assign(copy.Text);
    }
    const int n = text ? int(std::strlen(text)) : 0;
    // Emptied before Fit, so a reallocation copies none of the old text and a failure leaves an
    // empty string.
    Length = 0;
    if (Text) Text[0] = '\0';
    if (!Fit(n)) return *this;
    if (n > 0) std::memcpy(Text, text, size_t(n));
    // Clears the terminator and all the spare bytes behind it.
    std::memset(Text + n, 0, size_t(Capacity - n));
    Length = n;
    return *this;
}

USString& USString::Replace(char a, char b) {
    for (int i = 0; i < Length; ++i)
        if (Text[i] == a) Text[i] = b;
    return *this;
}

void USString::Keep(int from, int count) {
    // The ranges can overlap, hence memmove.
    if (from > 0 && count > 0) std::memmove(Text, Text + from, size_t(count));
    Length = count;
    Text[Length] = '\0';
    // May shrink the buffer. If that fails, the larger one stays valid, so the result is not
    // needed.
    Fit(Length);
}

USString& USString::TrimLeft() {
    int lead = 0;
    while (lead < Length && IsBlank(Text[lead])) ++lead;
    if (lead > 0) Keep(lead, Length - lead);
    return *this;
}

USString& USString::TrimRight() {
    int end = Length;
    while (end > 0 && IsBlank(Text[end - 1])) --end;
    if (end < Length) Keep(0, end);
    return *this;
}

USString& USString::Trim() {
    // Cutting the tail first leaves TrimLeft fewer characters to move.
    TrimRight();
    return TrimLeft();
}
