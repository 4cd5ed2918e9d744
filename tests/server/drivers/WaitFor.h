#pragma once
// Polls a condition of a test every 10 ms up to a limit.
#include <chrono>
#include <functional>
#include <thread>

namespace qrv::drivers::testing {

inline bool WaitFor(const std::function<bool()>& condition, int limitMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace qrv::drivers::testing
