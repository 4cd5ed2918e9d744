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
    // With receivePolls above 0 a read sends the request alone and then
    // asks for the answer with up to receivePolls receive-only exchanges,
    // pollPauseMs apart, as a plug-in of devices that connect to a server
    // node does.
    int receivePolls = 0;
    int pollPauseMs = 25;
    // The read's number (from 1) follows the request.
    bool numbered = false;
    // Slave processing answers with the request reversed, or refuses.
    bool answerSlaves = true;
    // Slave processing pauses this long between taking the request and
    // giving its answer, so that whatever else used the buffer meanwhile
    // would show in the answer.
    std::atomic<int> slavePauseMs{0};
    // The results of the send-and-receive callback, one per read, with
    // what the read sent and the answer it got ("" for none).
    std::vector<int> results;
    std::vector<std::string> sent;
    std::vector<std::string> answers;
    std::atomic<int> reads{0};
    // Set while a read runs.
    std::atomic<bool> reading{false};
};

}  // namespace qrv::drivers::testing
