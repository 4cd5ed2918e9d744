#pragma once
// The one state of run mode that every entry point asks: Start, Stop, the
// window's close, the signals and the session end, the automatic stop of
// the run-time check. A close or signal during a start or stop is kept as
// the close after the stop; nothing new starts while a stop runs.
namespace qrv {

enum class TRunPhase {
    Design,         // no run
    Starting,       // the start runs
    Running,        // run mode runs
    StopRequested,  // the first stop stage runs or has run; the second is due
    Stopping,       // the second stop stage waits for the node threads
    Closing,        // the window closes; nothing starts
};

class TRunState {
public:
    TRunPhase Phase() const { return phase_; }
    // A stop stage is under way: a close or signal only waits for it.
    bool InStop() const { return phase_ == TRunPhase::StopRequested || phase_ == TRunPhase::Stopping; }

    // Design to Starting; false in any other phase.
    bool BeginStart();
    // A stop asked for during the start: the start ends at its next step.
    void AskStopDuringStart() { stopAskedDuringStart_ = phase_ == TRunPhase::Starting; }
    bool StopAskedDuringStart() const { return stopAskedDuringStart_; }
    // Starting to Running when run mode runs, else to Design.
    void EndStart(bool running);

    // Running to StopRequested, for the first stop stage; false in any other
    // phase.
    bool BeginStop();
    // A stop refused at its question: back to Running, and a close that
    // waited for the stop is refused with it.
    void RefuseStop();
    // StopRequested to Stopping, for the second stage; false in any other
    // phase, so that no second stage runs inside another.
    bool BeginSecondStage();
    // The second stage's end: Closing when a close waits for it, else Design.
    void EndStop();

    // A close or signal during a start or stop closes after the stop.
    void CloseAfterStop() { closeAfterStop_ = true; }
    bool ClosesAfterStop() const { return closeAfterStop_; }
    // A refused stop or close leaves nothing behind.
    void ForgetClose() { closeAfterStop_ = false; }
    // From Design: the window closes now.
    bool BeginClose();

private:
    // From the one phase to the other; false in any other phase.
    bool Move(TRunPhase from, TRunPhase to);

    TRunPhase phase_ = TRunPhase::Design;
    bool stopAskedDuringStart_ = false;
    bool closeAfterStop_ = false;
};

}  // namespace qrv
