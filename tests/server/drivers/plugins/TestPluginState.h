#pragma once
// The call counters and switches of the test plug-ins, shared by the
// plug-ins and the tests.
#include <atomic>

namespace qrv::drivers::testing {

struct TestPluginState {
    std::atomic<int> creates{0};
    std::atomic<int> globalInits{0};
    std::atomic<int> globalCloses{0};
    std::atomic<int> globalCloseValue{0};
    std::atomic<int> inits{0};
    std::atomic<int> reads{0};
    std::atomic<int> writes{0};
    std::atomic<int> closes{0};
    // Every entry point but CREATE raises while set.
    std::atomic<bool> raise{false};
    // Slave processing answers with the request reversed, or refuses.
    std::atomic<bool> refuseSlave{false};
    // Slave processing pauses this long between taking the request and
    // giving its answer, so that whatever else used the buffer meanwhile
    // would show in the answer.
    std::atomic<int> slavePauseMs{0};
    // GLOBAL_INIT takes this long, so concurrent first inits overlap.
    std::atomic<int> globalInitDelayMs{0};
};

}  // namespace qrv::drivers::testing
