#include "runtime/RunState.h"

namespace qrv {

bool TRunState::Move(TRunPhase from, TRunPhase to) {
    if (phase_ != from) return false;
    phase_ = to;
    return true;
}

bool TRunState::BeginStart() {
    if (!Move(TRunPhase::Design, TRunPhase::Starting)) return false;
    stopAskedDuringStart_ = false;
    return true;
}

void TRunState::EndStart(bool running) {
    if (Move(TRunPhase::Starting, running ? TRunPhase::Running : TRunPhase::Design)) stopAskedDuringStart_ = false;
}

bool TRunState::BeginStop() { return Move(TRunPhase::Running, TRunPhase::StopRequested); }

void TRunState::RefuseStop() {
    if (Move(TRunPhase::StopRequested, TRunPhase::Running)) closeAfterStop_ = false;
}

bool TRunState::BeginSecondStage() { return Move(TRunPhase::StopRequested, TRunPhase::Stopping); }

void TRunState::EndStop() {
    if (Move(TRunPhase::Stopping, closeAfterStop_ ? TRunPhase::Closing : TRunPhase::Design)) closeAfterStop_ = false;
}

bool TRunState::BeginClose() { return Move(TRunPhase::Design, TRunPhase::Closing); }

}  // namespace qrv
