// uaprobe: tells the watchdog whether the OPC UA server answers. Whatever
// happens, the answer file holds a verdict within the time-out (seconds in
// UAPROBE_TIMEOUT, 10 by default).
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <thread>

#include "probe/Probe.h"

namespace {

constexpr int kDefaultTimeoutSeconds = 10;

int TimeoutSeconds() {
    const char* v = std::getenv("UAPROBE_TIMEOUT");
    int s = v ? std::atoi(v) : 0;
    return s > 0 && s <= 3600 ? s : kDefaultTimeoutSeconds;
}

}  // namespace

int main(int argc, char** argv) {
    opcua::ProbeArguments args;
    std::string error;
    if (!opcua::ParseProbeArguments(argc, argv, args, error)) {
        std::cerr << "uaprobe: " << error << '\n';
        if (argc >= 3) opcua::WriteAnswer(argv[2], false);
        return 2;
    }
    const int seconds = TimeoutSeconds();
    args.timeoutMs = seconds * 1000;

    std::mutex m;
    std::condition_variable done;
    bool finished = false, ok = false;
    std::thread worker([&] {
        std::string why;
        bool answered = opcua::ProbeServer(args, why);
        std::lock_guard lock(m);
        ok = answered;
        error = why;
        finished = true;
        done.notify_one();
    });
    std::unique_lock lock(m);
    if (!done.wait_for(lock, std::chrono::seconds(seconds), [&] { return finished; })) {
        opcua::WriteAnswer(args.answerFile, false);
        std::cerr << "uaprobe: no answer within " << seconds << " s\n";
        std::_Exit(1);  // the worker may be blocked inside the connection
    }
    lock.unlock();
    worker.join();
    if (!ok) std::cerr << "uaprobe: " << error << '\n';
    if (!opcua::WriteAnswer(args.answerFile, ok)) {
        std::cerr << "uaprobe: cannot write " << args.answerFile << '\n';
        return 2;
    }
    return ok ? 0 : 1;
}
