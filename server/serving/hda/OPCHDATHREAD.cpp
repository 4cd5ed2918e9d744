/*
 * Runs the OPC HDA library's start and the polling wait; the destructor waits for the end, so the
 * serving object must outlive the thread.
 */
#include "serving/hda/OPCHDATHREAD.h"

namespace qrv::serving {

OPCHDATHREAD::OPCHDATHREAD(bool createSuspended, THDAServing& serving)
    : TThread(createSuspended), serving_(serving) {}

OPCHDATHREAD::~OPCHDATHREAD() {
    Terminate();
    WaitForEnd();
}

void OPCHDATHREAD::Execute() {
    InitWtHDAsvr(serving_.Identity().HDAServer().ClassId, kTickRateMs);
    while (SleepUnlessTerminated(PollPeriodMs)) {
    }
    serving_.StopHDAServer();
}

}  // namespace qrv::serving
