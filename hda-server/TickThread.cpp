#include "TickThread.h"

namespace hda {

CTickThread::~CTickThread() {
    Terminate();
    WaitForEnd();
}

void CTickThread::Execute() {
    while (SleepUnlessTerminated(rateMs_)) tick_.Pulse();
}

}  // namespace hda
