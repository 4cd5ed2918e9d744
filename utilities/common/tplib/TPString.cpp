/*
 * Holds a C string in a heap buffer that is replaced whenever its size no longer suits the text.
 * Reserve picks the size and Take installs the new buffer, so the two are called together. Append
 * and the trims change the string in place and return it, while Mid, Left and Right return a new
 * string that the caller must delete.
 */
#include "TPString.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr int32_t kSpare = 5;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

int32_t Length(const char* text) { return text ? int32_t(std::strlen(text)) : 0; }

}  // namespace

TPString::TPString(int32_t capacity) {
    SetClassName("TPString");
    Take(Reserve(std::max(capacity, 0)), 0);
}

TPString::TPString(const char* text) {
    SetClassName("TPString");
    const int32_t n = Length(text);
    Take(Reserve(n), 0);
    if (n) std::memcpy(this->text, text, size_t(n) + 1);
}

TPString::~TPString() {
    std::free(text);
    text = nullptr;
    capacity = 0;
    length = 0;
}

char* TPString::Reserve(int32_t n) {
    length = n;
    // Null tells Take to keep the present buffer. A buffer that is too large is replaced as well,
    // so the string also shrinks.
    if (text && capacity >= n + kSpare && capacity <= n + kSpare + 4) return nullptr;
    // Rounds n + 5 up to a multiple of 5: a text of 7 characters gets 15 bytes.
    capacity = (n + kSpare + kSpare - 1) / kSpare * kSpare;
    char* fresh = static_cast<char*>(std::malloc(size_t(capacity)));
    if (!fresh) throw std::bad_alloc();
    fresh[0] = '\0';
    return fresh;
}

// The first keep bytes of the old text are carried over before it is freed; with 0 the new buffer
// starts empty.
void TPString::Take(char* fresh, int32_t keep) {
    if (!fresh) return;
    if (text && keep > 0) {
        std::memcpy(fresh, text, size_t(keep));
        fresh[keep] = '\0';
    }
    std::free(text);
    text = fresh;
}

int32_t TPString::TextLength() const { return int32_t(strnlen(text, size_t(capacity))); }

void TPString::Assign(const char* source) {
    if (!source) {
        text[0] = '\0';
        return;
    }
    const int32_t n = Length(source);
    Take(Reserve(n), 0);
    std::memcpy(text, source, size_t(n));
    std::memset(text + n, 0, size_t(capacity - n));
}

TPString* TPString::Append(const char* more) {
    // Measured before Reserve, which overwrites length with the new total.
    const int32_t old = TextLength();
    const int32_t n = Length(more);
    Take(Reserve(old + n), old);
    std::memcpy(text + old, more ? more : "", size_t(n) + 1);
    return this;
}

TPString* TPString::Replace(char a, char b) {
    const int32_t n = std::min(length, capacity);
    std::replace(text, text + n, a, b);
    return this;
}

TPString* TPString::Mid(int32_t start, int32_t count) const {
    const int32_t n = TextLength();
    // Out-of-range requests are cut to the text: Mid(4, 10) of "abcdef" gives "ef".
    start = std::clamp(start, 0, n);
    count = std::clamp(count, 0, n - start);
    auto* part = new TPString(count);
    std::memcpy(part->text, text + start, size_t(count));
    part->text[count] = '\0';
    return part;
}

TPString* TPString::Left(int32_t n) const { return Mid(0, n); }

TPString* TPString::Right(int32_t n) const {
    n = std::clamp(n, 0, TextLength());
    return Mid(TextLength() - n, n);
}

void TPString::Keep(int32_t from, int32_t n) {
    // Source and target overlap when the text moves left, hence memmove. The move comes before
    // Reserve, since Take copies from the start of the old buffer.
    std::memmove(text, text + from, size_t(n));
    text[n] = '\0';
    Take(Reserve(n), n);
}

TPString* TPString::TrimLeft() {
    const int32_t n = TextLength();
    int32_t from = 0;
    while (from < n && IsBlank(text[from])) ++from;
    if (from > 0) Keep(from, n - from);
    return this;
}

TPString* TPString::TrimRight() {
    const int32_t n = TextLength();
    int32_t end = n;
    while (end > 0 && IsBlank(text[end - 1])) --end;
    if (end < n) Keep(0, end);
    return this;
}

TPString* TPString::Trim() { return TrimLeft()->TrimRight(); }
