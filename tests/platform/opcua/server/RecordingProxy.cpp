/*
 * Relays bytes between one client and the server and cuts a copy of each direction into whole
 * frames. A thread accepts one client, connects on to the server and then polls both sockets. Each
 * piece received is recorded before it is passed on, so a frame is in the list before its receiver
 * has all of it. The list is shared with the caller under a lock.
 */
#include "RecordingProxy.h"

#include <poll.h>
#include <sys/socket.h>

using namespace opcua;

RecordingProxy::RecordingProxy(uint16_t serverPort) : serverPort_(serverPort) {
    listener_ = net::Listen("127.0.0.1", 0);
    port_ = net::LocalPort(listener_);
    thread_ = std::thread([this] { Run(); });
}

RecordingProxy::~RecordingProxy() {
    // The thread sees the flag after a wait of at most 100 ms in its polling loops.
    stop_ = true;
    thread_.join();
}

std::vector<RecordedFrame> RecordingProxy::Frames() {
    std::lock_guard lock(mutex_);
    return frames_;
}

void RecordingProxy::Take(bool fromServer, std::vector<uint8_t>& pending, const uint8_t* data, size_t n) {
    pending.insert(pending.end(), data, data + n);
    while (pending.size() >= 8) {
        // The size is little-endian and includes the header: 10 00 00 00 means 16 bytes.
        size_t size = size_t(pending[4]) | size_t(pending[5]) << 8 | size_t(pending[6]) << 16 | size_t(pending[7]) << 24;
        // An unfinished frame waits for more data. A size below 8 must stop here too: with 0
        // nothing would be erased and the loop would never end.
        if (size < 8 || pending.size() < size) return;
        std::lock_guard lock(mutex_);
        frames_.push_back({fromServer, std::vector<uint8_t>(pending.begin(), pending.begin() + long(size))});
        pending.erase(pending.begin(), pending.begin() + long(size));
    }
}

void RecordingProxy::Run() {
    net::Socket client;
    while (!stop_ && net::Accept(listener_, 100, client) != net::IoResult::Ok) {
    }
    if (stop_) return;
    net::Socket server;
    if (net::Connect("127.0.0.1", serverPort_, 5000, server) != net::IoResult::Ok) return;
    std::vector<uint8_t> fromClient, fromServer;
    uint8_t buf[65536];
    while (!stop_) {
        pollfd fds[2] = {{client.Fd(), POLLIN, 0}, {server.Fd(), POLLIN, 0}};
        if (::poll(fds, 2, 100) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const net::Socket& in = i == 0 ? client : server;
            const net::Socket& out = i == 0 ? server : client;
            ssize_t n = ::recv(in.Fd(), buf, sizeof buf, 0);
            if (n <= 0) return;
            Take(i == 1, i == 0 ? fromClient : fromServer, buf, size_t(n));
            if (net::WriteAll(out, std::span<const uint8_t>(buf, size_t(n)), 5000) != net::IoResult::Ok) return;
        }
    }
}
