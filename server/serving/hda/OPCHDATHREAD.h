#pragma once
// The thread the OPC HDA library is started on and that keeps it alive:
// it starts the library with the HDA identity's class and a tick of
// 1000 ms, sleeps in steps of its poll period until it is asked to end,
// and takes the HDA side down as it ends. Not freed when it ends.
#include "serving/hda/HDAServing.h"
#include "win/Thread.h"

namespace qrv::serving {

class OPCHDATHREAD final : public win::TThread {
public:
    static constexpr uint32_t kTickRateMs = 1000;

    OPCHDATHREAD(bool createSuspended, THDAServing& serving);
    ~OPCHDATHREAD() override;

    const uint32_t PollPeriodMs = 100;

protected:
    void Execute() override;

private:
    THDAServing& serving_;
};

}  // namespace qrv::serving
