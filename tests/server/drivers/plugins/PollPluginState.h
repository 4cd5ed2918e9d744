#pragma once
// What the polling test plug-in sends on each read and what it got back,
// shared by the plug-in and the tests.
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace qrv::drivers::testing {

struct PollPluginState {
    std::mutex mutex;
    // Sent by every read; the answer is asked for with answerSize bytes.
    std::string request = "PING";
    int answerSize = 16;
    // The results of the send-and-receive callback, one per read.
    std::vector<int> results;
    std::atomic<int> reads{0};
};

}  // namespace qrv::drivers::testing
