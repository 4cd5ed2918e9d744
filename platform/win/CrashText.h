#pragma once
// Text built where only async-signal-safe calls are allowed, as in a
// fatal-signal handler: fixed room on the stack, numbers formatted by hand,
// written with write(2).
#include <time.h>

#include <cstddef>
#include <cstdint>

namespace win {

class TCrashText {
public:
    // Each Add cuts at the room that is left.
    TCrashText& Add(const char* text);
    TCrashText& Add(const TCrashText& other);
    // Decimal, with leading zeros up to `digits`.
    TCrashText& AddNumber(uint64_t value, int digits = 1);
    // "0x" and `digits` upper-case hexadecimal digits (more when needed).
    TCrashText& AddHex(uint64_t value, int digits = 16);
    // The whole text, until a write fails.
    void WriteTo(int fd) const;
    void Clear() { length_ = 0; }
    size_t Length() const { return length_; }
    // The text with a zero behind it.
    const char* CString() {
        text_[length_] = '\0';
        return text_;
    }

    static constexpr size_t Room = 512;

private:
    char text_[Room + 1];
    size_t length_ = 0;
};

struct TUtcTime {
    unsigned year, month, day, hour, minute, second, millisecond;
};

// The civil UTC time of a CLOCK_REALTIME reading, by arithmetic only: the
// time-zone functions are not safe in a signal handler.
TUtcTime UtcTimeOf(const timespec& time);
TUtcTime UtcNow();

}  // namespace win
