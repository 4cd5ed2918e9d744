/*
 * Drives one TRunState at a time through scripted sequences of calls and checks, after each call,
 * both the answer it gave and the phase it left behind. Walk makes a fresh state for each
 * sequence, so the steps of a table depend on those above them, while the tables are independent
 * of each other. A refused call has to answer false and leave the phase where it was. The last
 * test covers the stop request made during a start, which is a flag beside the phase and so needs
 * direct calls.
 */
#include "runtime/RunState.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace qrv {
namespace {

// Each step from Design, as an entry point takes it, with whether it was
// taken and the phase after it.
struct Step {
    // Goes into the failure message; the outcome doesn't depend on it.
    const char* what;
    std::function<bool(TRunState&)> take;
    bool taken;
    TRunPhase after;
};

// Uses EXPECT, so a walk goes on after a mismatch; read the first failure first, since later ones
// may just follow from the wrong phase.
void Walk(const std::string& name, const std::vector<Step>& steps) {
    TRunState state;
    for (const Step& step : steps) {
        EXPECT_EQ(step.take(state), step.taken) << name << ": " << step.what;
        EXPECT_EQ(state.Phase(), step.after) << name << ": " << step.what;
    }
}

const auto begin = [](TRunState& s) { return s.BeginStart(); };
// EndStart's result isn't used, so the wrapper answers true and the phase after it carries the
// check.
const auto runs = [](TRunState& s) {
    s.EndStart(true);
    return true;
};
const auto stop = [](TRunState& s) { return s.BeginStop(); };
const auto second = [](TRunState& s) { return s.BeginSecondStage(); };
const auto end = [](TRunState& s) {
    s.EndStop();
    return true;
};
// Records a wish without moving the phase: the effect shows at EndStop, which then leads to
// Closing instead of Design.
const auto closeLater = [](TRunState& s) {
    s.CloseAfterStop();
    return true;
};

TEST(RunState, EveryEntryPointMovesTheOnePhaseOnlyWhereItMay) {
    using P = TRunPhase;
    // Ends with another start to show that EndStop leaves a state that can be used again.
    Walk("a run and its stop", {{"start", begin, true, P::Starting},
                                {"a second start", begin, false, P::Starting},
                                {"started", runs, true, P::Running},
                                {"stop", stop, true, P::StopRequested},
                                {"a second stop", stop, false, P::StopRequested},
                                {"second stage", second, true, P::Stopping},
                                {"a nested second stage", second, false, P::Stopping},
                                {"a start during the stop", begin, false, P::Stopping},
                                {"stopped", end, true, P::Design},
                                {"started again", begin, true, P::Starting}});
    Walk("a close during the stop", {{"start", begin, true, P::Starting},
                                     {"started", runs, true, P::Running},
                                     {"stop", stop, true, P::StopRequested},
                                     {"second stage", second, true, P::Stopping},
                                     {"close", closeLater, true, P::Stopping},
                                     {"stopped", end, true, P::Closing},
                                     {"no start while closing", begin, false, P::Closing},
                                     {"no stop while closing", stop, false, P::Closing}});
    // The close is asked while Running, then the stop is refused. RefuseStop has to drop that wish
    // too, or the second stop would end in Closing rather than Design.
    Walk("a refused stop", {{"start", begin, true, P::Starting},
                            {"started", runs, true, P::Running},
                            {"close", closeLater, true, P::Running},
                            {"stop", stop, true, P::StopRequested},
                            {"refused", [](TRunState& s) {
                                 s.RefuseStop();
                                 // Negated so that true in the table means the wish is gone.
                                 return !s.ClosesAfterStop();
                             }, true,
                             P::Running},
                            {"stop", stop, true, P::StopRequested},
                            {"second stage", second, true, P::Stopping},
                            {"stopped without the refused close", end, true, P::Design}});
    // A failed start goes back to Design, the phase from which BeginClose is accepted.
    Walk("a failed start", {{"start", begin, true, P::Starting},
                            {"failed", [](TRunState& s) {
                                 s.EndStart(false);
                                 return true;
                             }, true, P::Design},
                            {"close now", [](TRunState& s) { return s.BeginClose(); }, true, P::Closing}});
    Walk("no close now outside design mode", {{"start", begin, true, P::Starting},
                                               {"close now", [](TRunState& s) { return s.BeginClose(); }, false,
                                                P::Starting}});
}

TEST(RunState, AStopAskedDuringTheStartIsKeptUntilTheStartEnds) {
    TRunState state;
    // No start is under way yet, so this request is dropped and not saved for the next start.
    state.AskStopDuringStart();
    EXPECT_FALSE(state.StopAskedDuringStart());
    ASSERT_TRUE(state.BeginStart());
    state.AskStopDuringStart();
    EXPECT_TRUE(state.StopAskedDuringStart());
    state.EndStart(true);
    // EndStart clears the flag, so a caller that wants to honour the request has to read it before
    // ending the start.
    EXPECT_FALSE(state.StopAskedDuringStart());
    EXPECT_TRUE(state.BeginStop());
    // InStop holds from StopRequested on, before the second stage begins.
    EXPECT_TRUE(state.InStop());
}

}  // namespace
}  // namespace qrv
