/*
 * Clears or advances a device's failure fields after each transaction.
 */
#include "drivers/DeviceAnswerState.h"

#include "core/BaseDevice.h"

namespace qrv::drivers {

void NoteAnswer(TBaseDevice* device) {
    if (!device) return;
    device->ReconnectDelay = 0;
    device->FailedTransactions = 0;
    device->ReconnectPending = false;
    device->FailureFlag = false;
}

TMissedAnswer NoteMissedAnswer(TBaseDevice* device) {
    if (!device) return TMissedAnswer::GiveUp;
    // With RepeatCount 3 the first two misses return Retry and the third gives up; with 1 the
    // first miss already gives up.
    if (++device->FailedTransactions < device->RepeatCount) return TMissedAnswer::Retry;
    device->ReconnectDelay = device->RepeatConnection;
    device->FailedTransactions = 0;
    device->ReconnectPending = true;
    device->FailureFlag = true;
    return TMissedAnswer::GiveUp;
}

}  // namespace qrv::drivers
