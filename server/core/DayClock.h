#pragma once
// The clock of the scan decisions: milliseconds since midnight UTC and the
// UTC day of the month, read together.
#include <cstdint>

namespace qrv {

struct TDayTime {
    uint32_t DayMs = 0;  // (h * 3600 + m * 60 + s) * 1000 + ms
    int DayOfMonth = 0;  // 1 to 31
};

class IDayClock {
public:
    virtual ~IDayClock() = default;
    // Any thread.
    virtual TDayTime Now() = 0;
};

class TSystemDayClock : public IDayClock {
public:
    TDayTime Now() override;
};

}  // namespace qrv
