#pragma once
// Pulses the tick event once per tick rate until it is terminated.
#include "TickEvent.h"
#include "win/Thread.h"

namespace hda {

class CTickThread final : public win::TThread {
public:
    CTickThread(TTickEvent& tick, uint32_t rateMs) : TThread(true), tick_(tick), rateMs_(rateMs) {}
    ~CTickThread() override;

protected:
    void Execute() override;

private:
    TTickEvent& tick_;
    const uint32_t rateMs_;
};

}  // namespace hda
