#include "runtime/RunState.h"

namespace qrv {

bool TRunState::BeginStart() {
    if (phase_ != TRunPhase::Design) return false;
    phase_ = TRunPhase::Starting;
    stopAskedDuringStart_ = false;
    return true;
}

void TRunState::EndStart(bool running) {
    if (phase_ != TRunPhase::Starting) return;
    phase_ = running ? TRunPhase::Running : TRunPhase::Design;
    stopAskedDuringStart_ = false;
}

bool TRunState::BeginStop() {
    if (phase_ != TRunPhase::Running) return false;
    phase_ = TRunPhase::StopRequested;
    return true;
}

void TRunState::RefuseStop() {
    if (phase_ != TRunPhase::StopRequested) return;
    phase_ = TRunPhase::Running;
    closeAfterStop_ = false;
}

bool TRunState::BeginSecondStage() {
    if (phase_ != TRunPhase::StopRequested) return false;
    phase_ = TRunPhase::Stopping;
    return true;
}

void TRunState::EndStop() {
    if (phase_ != TRunPhase::Stopping) return;
    phase_ = closeAfterStop_ ? TRunPhase::Closing : TRunPhase::Design;
    closeAfterStop_ = false;
}

bool TRunState::BeginClose() {
    if (phase_ != TRunPhase::Design) return false;
    phase_ = TRunPhase::Closing;
    return true;
}

}  // namespace qrv
