/*
 * Runs one poll loop on its own thread, which accepts, reads and answers, while the test's thread
 * reads the counters or cuts connections. The constructor settles the port and calls Start();
 * Stop() joins the thread and closes every socket, after which Start() may follow again. The mutex
 * guards connections_ and times_, which both sides touch, and the counters are atomic so that they
 * can be read without it.
 */
#pragma once
// A loopback TCP peer for the node driver tests: accepts connections on its
// own thread and answers each request with a fixed text, only every n-th
// request, or never. It can drop its connections, and stop and start again
// on the same port.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackPeers.h"

namespace qrv::drivers::testing {

class TAnsweringServer {
public:
    // With answerEvery 1 each request is answered, with 3 the third, sixth and so on, and with 0
    // or less none.
    explicit TAnsweringServer(std::string answer, int answerEvery = 1)
        : answer_(std::move(answer)), answerEvery_(answerEvery) {
        // The probe only finds a free port and gives it up again. The number is kept in port_, so
        // a later Start() comes back where clients expect it.
        TLoopbackSocket probe(SOCK_STREAM, false);
        port_ = probe.Port();
        probe.Close();
        Start();
    }
    ~TAnsweringServer() { Stop(); }

    uint16_t Port() const { return port_; }
    int Requests() const { return requests_; }
    int Accepted() const { return accepted_; }
    int Closed() const { return closedByPeer_; }
    std::vector<std::chrono::steady_clock::time_point> RequestTimes() {
        std::lock_guard<std::mutex> hold(mutex_);
        return times_;
    }

    // Must not be called while the thread runs: assigning to a joinable std::thread ends the
    // program. The counters and times carry on over a restart.
    void Start() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // Lets the bind succeed on a restart while old connections of this port still linger in
        // the system.
        const int on = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        const sockaddr_in address = LoopbackAddress(port_);
        ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        ::listen(listener_, 16);
        // Cleared before the thread starts, or Run() would see the flag of the previous Stop() and
        // return at once.
        stop_ = false;
        thread_ = std::thread([this] { Run(); });
    }
    void Stop() {
        stop_ = true;
        // Joined before any socket is closed, so that the loop never polls a descriptor that is
        // already gone. A second Stop() finds nothing left to do.
        if (thread_.joinable()) thread_.join();
        DropConnections();
        if (listener_ >= 0) ::close(listener_);
        listener_ = -1;
    }
    // Connections closed here are not counted in Closed(), which is for those the peer ended.
    void DropConnections() {
        std::lock_guard<std::mutex> hold(mutex_);
        for (int fd : connections_) ::close(fd);
        connections_.clear();
    }

private:
    void Run() {
        while (!stop_) {
            std::vector<pollfd> polled{{listener_, POLLIN, 0}};
            {
                // Held only while the list is copied and not during the poll, so DropConnections()
                // need not wait out the timeout.
                std::lock_guard<std::mutex> hold(mutex_);
                for (int fd : connections_) polled.push_back({fd, POLLIN, 0});
            }
            // The 10 ms timeout bounds how long a Stop() or a connection newly added to the list
            // goes unnoticed.
            if (::poll(polled.data(), polled.size(), 10) <= 0) continue;
            if (polled[0].revents & POLLIN) Accept();
            for (size_t i = 1; i < polled.size(); ++i)
                if (polled[i].revents) Read(polled[i].fd);
        }
    }
    void Accept() {
        const int fd = ::accept(listener_, nullptr, nullptr);
        if (fd < 0) return;
        ++accepted_;
        std::lock_guard<std::mutex> hold(mutex_);
        connections_.push_back(fd);
    }
    void Read(int fd) {
        char buffer[4096];
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        std::lock_guard<std::mutex> hold(mutex_);
        auto it = std::find(connections_.begin(), connections_.end(), fd);
        // The connection may have been dropped since the list was copied, so it is looked up again
        // under the lock and left alone if it is no longer there.
        if (it == connections_.end()) return;
        if (got <= 0) {
            ++closedByPeer_;
            ::close(fd);
            connections_.erase(it);
            return;
        }
        // Whatever one recv returns counts as one request: two requests sent back to back may
        // count once, and one sent in pieces more than once.
        times_.push_back(std::chrono::steady_clock::now());
        if (answerEvery_ > 0 && ++requests_ % answerEvery_ == 0) SendText(fd, answer_);
        // The condition above stops before its increment when nothing is to be answered, so such
        // requests are counted here.
        if (answerEvery_ <= 0) ++requests_;
    }

    std::string answer_;
    int answerEvery_;
    uint16_t port_ = 0;
    int listener_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<int> connections_;
    std::vector<std::chrono::steady_clock::time_point> times_;
    std::atomic<int> requests_{0};
    std::atomic<int> accepted_{0};
    std::atomic<int> closedByPeer_{0};
};

}  // namespace qrv::drivers::testing
