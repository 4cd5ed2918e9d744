#include "DateTimeText.h"

#include <cstdio>

#include "NumberText.h"
#include "win/Time.h"

namespace qrv {

namespace {

const char kPattern[] = "%04d-%02d-%02d %02d:%02d:%02d.%03d";

bool FitsField(int value) { return value >= 0 && value <= 0xFFFF; }

}  // namespace

CText FileTimeText(uint64_t fileTime) {
    win::SYSTEMTIME st;
    if (!win::FileTimeToSystemTime(win::UInt64ToFileTime(fileTime), st)) st = win::SYSTEMTIME{};
    return FormatC(kPattern, st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond,
                   st.wMilliseconds);
}

uint64_t FileTimeFromText(const char* text) {
    if (!text) return 0;
    int f[7] = {0, 0, 0, 0, 0, 0, 0};
    std::sscanf(text, kPattern, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6]);
    for (int v : f)
        if (!FitsField(v)) return 0;
    win::SYSTEMTIME st;
    st.wYear = uint16_t(f[0]);
    st.wMonth = uint16_t(f[1]);
    st.wDay = uint16_t(f[2]);
    st.wHour = uint16_t(f[3]);
    st.wMinute = uint16_t(f[4]);
    st.wSecond = uint16_t(f[5]);
    st.wMilliseconds = uint16_t(f[6]);
    win::FILETIME ft;
    if (!win::SystemTimeToFileTime(st, ft)) return 0;
    return win::FileTimeToUInt64(ft);
}

}  // namespace qrv
