// The scan decisions of TBaseDevice.
#include <string>

#include "core/BaseDevice.h"
#include "core/CoreContext.h"
#include "win/TextCodec.h"

namespace qrv {

void TBaseDevice::Trace(const char* text) const {
    TCoreContext& core = Devices.Core;
    if (!core.Shell.DebugLogEnabled) return;
    core.DebugServerLog.WriteDebugServerLog(win::Utf16ToUtf8(FullName) + text);
}

void TBaseDevice::LayOut(uint32_t t, uint32_t delay) {
    LastScan = t;
    NextScan = t + delay;
}

bool TBaseDevice::IsTimeToScan() {
    const TDayTime now = Devices.Clock->Now();
    const uint32_t t = now.DayMs;
    const uint32_t interval = uint32_t(ReadingInterval);
    if (t < m_StartDeviceTime) {
        LayOut(t, interval);
        Trace(" m_StartDeviceTime < StartDeviceTime");
    }
    m_StartDeviceTime = t;
    if (StartNow.exchange(false)) {
        LayOut(t, interval);
        Trace(" StartNow");
        return true;
    }
    if (LastScan == 0) {
        LayOut(t, interval);
        Trace(" LastScan = 0");
    }
    if (ReadingInterval == 0) {
        Trace(" ReadingInterval == 0");
        return false;
    }
    if (ReconnectPending) {
        LayOut(t, uint32_t(ReconnectDelay) * 1000u);
        ReconnectPending = false;
        Trace(" TurnRepeatConnection goto doelapsed");
        return ScanByInterval(t, true);
    }
    if (BReadingInterval > 0) return ScanByStartPhase(t, now.DayOfMonth);
    return ScanByInterval(t, false);
}

bool TBaseDevice::ScanByStartPhase(uint32_t t, int day) {
    const uint32_t interval = uint32_t(ReadingInterval);
    if (day != LastDay) {
        // The first reading of a new day is never immediate.
        LastDay = day;
        uint32_t begin = uint32_t(BReadingInterval);
        if (t < begin) {
            NextScan = begin;
            Trace(" T < BEGINDAYT");
            return false;
        }
        Trace(" BEGINDAYT <= T BEGIN");
        const uint64_t steps = (uint64_t(t) - begin) / interval + 1;
        begin = uint32_t(begin + steps * interval);
        Trace(" BEGINDAYT <= T END");
        NextScan = begin;
        return false;
    }
    if (t >= NextScan) {
        LayOut(t, interval);
        Trace(" T >= NextScan");
        return true;
    }
    Trace(" T < NextScan");
    return false;
}

bool TBaseDevice::ScanByInterval(uint32_t t, bool afterDelay) {
    const std::string prefix = afterDelay ? " doelapsed" : "";
    if (t < NextScan) {
        Trace((prefix + " T < NextScan").c_str());
        return false;
    }
    LayOut(t, uint32_t(ReadingInterval));
    if (SkipNextCycles.load() > 0) {
        --SkipNextCycles;
        Trace((prefix + " SkipNextCycles > 0").c_str());
        return false;
    }
    Trace((prefix + " T >= NextScan").c_str());
    return true;
}

bool TBaseDevice::IsTimeToScanByTakt() {
    // The count starts at the takt, so that the first read without a
    // request is the takt-th one.
    if (!taktStarted_) {
        taktStarted_ = true;
        TaktCountdown = ReadingIntervalTakt;
    }
    if (StartNow.exchange(false)) TaktCountdown = 0;
    if (--TaktCountdown > 0) return false;
    TaktCountdown = ReadingIntervalTakt;
    return true;
}

}  // namespace qrv
