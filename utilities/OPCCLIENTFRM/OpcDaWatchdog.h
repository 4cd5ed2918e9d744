#pragma once
// TTHROPCBrowser: the browse watchdog, a thread with a connection of its
// own to the server that makes each move first. Its state is shared with
// the thread, so an abandoned watchdog stuck inside a server call holds
// only its own objects and nobody waits for it.
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace qrv::opcclient {

class TTHROPCBrowser {
public:
    enum : int { kNone = 0, kDown = 1, kUp = 2 };
    // Starts the thread; it connects to the server text and first moves
    // down along `path` (a replacement in step with its browser).
    explicit TTHROPCBrowser(const std::string& serverText, std::vector<std::string> path = {});
    // StopWatchdog: asks the thread to end and waits for it (unless it was
    // abandoned).
    ~TTHROPCBrowser();
    TTHROPCBrowser(const TTHROPCBrowser&) = delete;
    TTHROPCBrowser& operator=(const TTHROPCBrowser&) = delete;

    // Writes the target, clears the direction's done flag, then posts.
    void Post(int command, const std::string& name);
    bool Done(int command) const;
    // KillWatchdog: the thread is asked to end and left to itself.
    void Abandon();

private:
    struct TState {
        std::string ServerText;
        std::vector<std::string> Path;
        std::string Target;
        std::atomic<int> Command{kNone};
        std::atomic<uint8_t> DownDone{0}, UpDone{0};
        std::atomic<bool> Terminate{false};
    };
    static void Execute(std::shared_ptr<TState> state);

    std::shared_ptr<TState> state_;
    std::thread thread_;
};

}  // namespace qrv::opcclient
