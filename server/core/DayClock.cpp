/*
 * Reads the system time once, so the milliseconds and the day cannot fall on different sides of
 * midnight.
 */
#include "core/DayClock.h"

#include "win/Time.h"

namespace qrv {

TDayTime TSystemDayClock::Now() {
    const win::SYSTEMTIME t = win::GetSystemTime();
    // Example: 01:02:03.004 gives 3723 * 1000 + 4 = 3723004.
    const uint32_t dayMs = (uint32_t(t.wHour) * 3600 + t.wMinute * 60u + t.wSecond) * 1000u +
                           t.wMilliseconds;
    return TDayTime{dayMs, t.wDay};
}

}  // namespace qrv
