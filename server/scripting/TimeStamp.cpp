#include "scripting/TimeStamp.h"

#include <cmath>
#include <ctime>

namespace qrv {

void ReverseBytes(uint32_t value, int n, char* out) {
    for (int i = 0; i < n; ++i) out[i] = char((value >> (8 * (n - 1 - i))) & 0xFFu);
}

uint32_t ReadBigEndian(const char* bytes, int n) {
    if (n < 0 || n > 4) return 0;
    uint32_t value = 0;
    for (int i = 0; i < n; ++i) value = (value << 8) | uint8_t(bytes[i]);
    return value;
}

std::string MakeTimeStamp(int32_t time, uint32_t milliseconds) {
    std::string stamp(kTimeStampLength, '\0');
    ReverseBytes(uint32_t(time), 4, stamp.data());
    ReverseBytes(milliseconds & 0xFFFFFFu, 3, stamp.data() + 4);
    stamp[7] = 10;
    return stamp;
}

int32_t TimeStampTime(std::string_view stamp) { return int32_t(ReadBigEndian(stamp.data(), 4)); }

uint32_t TimeStampMilliseconds(std::string_view stamp) { return ReadBigEndian(stamp.data() + 4, 3); }

win::SYSTEMTIME TimeStampToSystemTime(std::string_view stamp) {
    const time_t time = TimeStampTime(stamp);
    std::tm fields{};
    gmtime_r(&time, &fields);
    win::SYSTEMTIME st;
    st.wYear = uint16_t(fields.tm_year + 1900);
    st.wMonth = uint16_t(fields.tm_mon + 1);
    st.wDayOfWeek = uint16_t(fields.tm_wday);
    st.wDay = uint16_t(fields.tm_mday);
    st.wHour = uint16_t(fields.tm_hour);
    st.wMinute = uint16_t(fields.tm_min);
    st.wSecond = uint16_t(fields.tm_sec);
    st.wMilliseconds = uint16_t(TimeStampMilliseconds(stamp));
    return st;
}

int32_t ScriptNumberToInt32(double value) {
    if (!std::isfinite(value)) return 0;
    const double whole = std::fmod(std::trunc(value), 4294967296.0);
    return int32_t(uint32_t(int64_t(whole)));
}

}  // namespace qrv
