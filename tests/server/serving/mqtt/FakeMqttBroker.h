/*
 * One thread polls the stop event, the listener and the open connections, and gathers the bytes of
 * a connection until a whole CONNECT can be parsed. The packet is recorded and waiting tests are
 * woken, then the next scripted answer goes out; what arrives after the CONNECT is stored but not
 * answered. The two descriptor maps belong to this thread alone until it is joined, while the
 * mutex guards what the test's thread reads too.
 */
#pragma once
// A broker of the test's own on a free port of 127.0.0.1 that reads each
// connection's CONNECT and then does what the test asked of that
// connection: nothing, a CONNACK, a CONNACK and a PUBLISH whose topic runs
// past its packet, or a CONNACK and a close. Connections beyond the asked
// ones get a CONNACK.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace qrv::serving::testing {

// The will and user fields stay empty when their flag bit is clear; of the password only the flag
// is kept.
struct TConnectPacket {
    std::string ProtocolName;
    int Level = 0;
    int Flags = 0;
    std::string ClientId;
    std::string WillTopic;
    std::string WillPayload;
    std::string UserName;
    bool HasPassword = false;
};

class TFakeMqttBroker {
public:
    enum class TAnswer { Nothing, ConnAck, MalformedPublish, Close };

    // Answers are handed out in the order in which the CONNECTs become complete, not in the order
    // of the accepts.
    explicit TFakeMqttBroker(std::vector<TAnswer> answers = {}) : answers_(answers.begin(), answers.end()) {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int yes = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        // The zeroed port lets the kernel pick a free one, which getsockname then reports.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listen_, 16);
        socklen_t length = sizeof address;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started in the body, when the mutex and the other members declared after the thread
        // already exist.
        thread_ = std::thread([this] { Run(); });
    }
    // The event ends a waiting poll at once. The descriptors are closed only after the join,
    // because the thread uses them until then.
    ~TFakeMqttBroker() {
        const uint64_t one = 1;
        (void)!::write(stop_, &one, sizeof one);
        thread_.join();
        for (auto& [fd, buffer] : connections_) ::close(fd);
        ::close(listen_);
        ::close(stop_);
    }
    TFakeMqttBroker(const TFakeMqttBroker&) = delete;
    TFakeMqttBroker& operator=(const TFakeMqttBroker&) = delete;

    int Port() const { return port_; }
    int Accepted() {
        std::lock_guard lock(mutex_);
        return accepted_;
    }
    std::vector<TConnectPacket> Connects() {
        std::lock_guard lock(mutex_);
        return connects_;
    }
    // False on a timeout. Recorded packets are never removed, so the count is the total since the
    // broker started.
    bool WaitForConnects(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return connects_.size() >= count; });
    }

private:
    void Run() {
        while (true) {
            std::vector<pollfd> fds{{stop_, POLLIN, 0}, {listen_, POLLIN, 0}};
            for (auto& [fd, buffer] : connections_) fds.push_back({fd, POLLIN, 0});
            if (::poll(fds.data(), fds.size(), 1000) < 0) continue;
            if (fds[0].revents) return;
            // The poll list is a snapshot: a connection accepted here is first read in the next
            // pass, and a Drop during the reads does not disturb the loop.
            if (fds[1].revents & POLLIN) Accept();
            for (size_t i = 2; i < fds.size(); ++i)
                if (fds[i].revents) Read(fds[i].fd);
        }
    }
    void Accept() {
        const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return;
        connections_[fd] = {};
        std::lock_guard lock(mutex_);
        ++accepted_;
    }
    void Read(int fd) {
        char chunk[4096];
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0) {
            Drop(fd);
            return;
        }
        std::string& buffer = connections_[fd];
        // A CONNECT may arrive in several reads; until it is whole the descriptor stays out of
        // seen_ and the next read parses the longer buffer again.
        const bool first = !seen_.count(fd);
        buffer.append(chunk, size_t(n));
        if (!first) return;
        auto packet = ParseConnect(buffer);
        if (!packet) return;
        seen_.insert({fd, true});
        TAnswer answer = TAnswer::ConnAck;
        {
            std::lock_guard lock(mutex_);
            connects_.push_back(*packet);
            if (!answers_.empty()) {
                answer = answers_.front();
                answers_.pop_front();
            }
            // The wake-up comes before the answer is sent, so a test back from WaitForConnects
            // cannot assume that the client has its CONNACK.
            changed_.notify_all();
        }
        Answer(fd, answer);
    }
    void Answer(int fd, TAnswer answer) {
        if (answer == TAnswer::Nothing) return;
        Send(fd, {0x20, 0x02, 0x00, 0x00});
        // Remaining length 4: a topic length of 16 with two topic bytes.
        if (answer == TAnswer::MalformedPublish) Send(fd, {0x30, 0x04, 0x00, 0x10, 'a', 'b'});
        if (answer == TAnswer::Close) {
            // The pause holds the only thread, so no other connection is served meanwhile.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            Drop(fd);
        }
    }
    // A descriptor number comes back with the next connection.
    void Drop(int fd) {
        ::close(fd);
        connections_.erase(fd);
        seen_.erase(fd);
    }
    // MSG_NOSIGNAL turns a write to a closed peer into an error; a SIGPIPE would end the whole
    // test process.
    static void Send(int fd, const std::vector<uint8_t>& bytes) {
        (void)!::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }

    // A whole CONNECT at the start of the buffer, or none yet.
    static std::optional<TConnectPacket> ParseConnect(const std::string& b) {
        size_t pos = 1, length = 0;
        for (int shift = 0;; shift += 7) {
            if (pos >= b.size()) return std::nullopt;
            const auto byte = uint8_t(b[pos++]);
            // Seven bits per byte, lowest group first, the top bit meaning that more follow: 0xC8
            // 0x01 gives 72 + (1 << 7) = 200.
            length |= size_t(byte & 0x7F) << shift;
            if (!(byte & 0x80)) break;
        }
        if (b.size() < pos + length) return std::nullopt;
        auto u16 = [&](size_t at) { return size_t(uint8_t(b[at])) << 8 | uint8_t(b[at + 1]); };
        // Reads a string with a two-byte length in front and moves the position past both: a
        // length of 4 advances it by 6.
        auto text = [&](size_t& at) {
            const size_t n = u16(at);
            std::string s = b.substr(at + 2, n);
            at += 2 + n;
            return s;
        };
        TConnectPacket p;
        p.ProtocolName = text(pos);
        p.Level = uint8_t(b[pos++]);
        p.Flags = uint8_t(b[pos++]);
        pos += 2;  // keep-alive
        p.ClientId = text(pos);
        // The optional fields have a fixed order, so the will must be consumed before the user
        // name can be found.
        if (p.Flags & 0x04) {
            p.WillTopic = text(pos);
            p.WillPayload = text(pos);
        }
        if (p.Flags & 0x80) p.UserName = text(pos);
        p.HasPassword = (p.Flags & 0x40) != 0;
        return p;
    }

    int listen_ = -1;
    int stop_ = ::eventfd(0, EFD_CLOEXEC);
    int port_ = 0;
    std::thread thread_;
    std::map<int, std::string> connections_;
    std::map<int, bool> seen_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<TAnswer> answers_;
    int accepted_ = 0;
    std::vector<TConnectPacket> connects_;
};

}  // namespace qrv::serving::testing
