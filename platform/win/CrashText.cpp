#include "win/CrashText.h"

#include <unistd.h>

namespace win {

TCrashText& TCrashText::Add(const char* text) {
    while (*text && length_ < Room) text_[length_++] = *text++;
    return *this;
}

TCrashText& TCrashText::Add(const TCrashText& other) {
    for (size_t i = 0; i < other.length_ && length_ < Room; ++i) text_[length_++] = other.text_[i];
    return *this;
}

TCrashText& TCrashText::AddNumber(uint64_t value, int digits) {
    char reversed[24];
    int count = 0;
    do {
        reversed[count++] = char('0' + value % 10);
        value /= 10;
    } while (value || count < digits);
    while (count > 0 && length_ < Room) text_[length_++] = reversed[--count];
    return *this;
}

TCrashText& TCrashText::AddHex(uint64_t value, int digits) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    char reversed[16];
    int count = 0;
    do {
        reversed[count++] = Digits[value & 0xF];
        value >>= 4;
    } while (value || count < digits);
    Add("0x");
    while (count > 0 && length_ < Room) text_[length_++] = reversed[--count];
    return *this;
}

void TCrashText::WriteTo(int fd) const {
    size_t done = 0;
    while (done < length_) {
        const ssize_t written = write(fd, text_ + done, length_ - done);
        if (written <= 0) return;
        done += size_t(written);
    }
}

TUtcTime UtcTimeOf(const timespec& time) {
    const uint64_t seconds = time.tv_sec > 0 ? uint64_t(time.tv_sec) : 0;
    const uint64_t days = seconds / 86400;
    const uint64_t ofDay = seconds % 86400;
    // Civil date from the day count since 1970-01-01, in 400-year eras
    // starting on 1 March.
    const uint64_t z = days + 719468;
    const uint64_t era = z / 146097;
    const uint64_t dayOfEra = z - era * 146097;
    const uint64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const uint64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const uint64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const unsigned month = unsigned(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    return {unsigned(yearOfEra + era * 400 + (month <= 2 ? 1 : 0)),
            month,
            unsigned(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1),
            unsigned(ofDay / 3600),
            unsigned(ofDay / 60 % 60),
            unsigned(ofDay % 60),
            unsigned(time.tv_nsec / 1000000)};
}

TUtcTime UtcNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return UtcTimeOf(now);
}

}  // namespace win
