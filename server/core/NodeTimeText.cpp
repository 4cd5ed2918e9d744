#include "core/NodeTimeText.h"

#include <cstdio>

#include "win/Time.h"

namespace qrv {

bool FormatFileTime(uint32_t low, uint32_t high, char* buffer, size_t size) {
    if (!buffer || size == 0) return false;
    buffer[0] = '\0';
    win::SYSTEMTIME t;
    if (!win::FileTimeToSystemTime(win::FILETIME{low, high}, t)) return false;
    const int length = std::snprintf(buffer, size, "%04d-%02d-%02d %02d:%02d:%02d.%03d", t.wYear,
                                     t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond,
                                     t.wMilliseconds);
    if (length < 0) return false;
    const size_t written = size_t(length) < size ? size_t(length) : size - 1;
    return written > 19;
}

std::u16string IntToZeroPaddedStr(int value, int width) {
    const std::string digits = std::to_string(value);
    std::u16string text(digits.begin(), digits.end());
    if (width > 0 && text.size() < size_t(width)) text.insert(0, size_t(width) - text.size(), u'0');
    return text;
}

uint32_t GetElapsedMs(uint32_t start, uint32_t now) {
    constexpr uint32_t kHour = 3600000;
    constexpr uint32_t kDay = 86400000;
    if (now >= start) return now - start;
    if (start - now >= kHour) return now - start + kDay;
    return 0;
}

}  // namespace qrv
