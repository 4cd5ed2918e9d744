/*
 * Runs an accept thread, a publishing thread and one thread per connection around a single
 * ServerCore. Accepted sockets become UaConnection objects in connections_, which the accept
 * thread also clears of finished ones. Stop ends the threads in a fixed order, and the destructor
 * calls it so that none of them outlives the core.
 */
#include "server/UaServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "core/TransportMessages.h"
#include "server/ServiceCall.h"
#include "server/UaConnection.h"

namespace opcua {
namespace {

constexpr int kAcceptPollMs = 200;
constexpr auto kPublishTick = std::chrono::milliseconds(5);

// Yields "?" if the peer can no longer be asked, for example because it has already gone.
std::string PeerName(const net::Socket& s) {
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    if (::getpeername(s.Fd(), reinterpret_cast<sockaddr*>(&addr), &len) != 0) return "?";
    char buf[INET_ADDRSTRLEN] = "?";
    ::inet_ntop(AF_INET, &addr.sin_addr, buf, sizeof buf);
    return std::string(buf) + ":" + std::to_string(ntohs(addr.sin_port));
}

}  // namespace

UaServer::UaServer(ServerConfig config) : core_(std::make_unique<ServerCore>(std::move(config))) {}

UaServer::~UaServer() { Stop(); }

void UaServer::Start() {
    const ServerConfig& cfg = core_->Config();
    listener_ = net::Listen(cfg.listenHost, cfg.port);
    // Read back from the socket, since with a configured port of 0 the system picks one.
    port_ = net::LocalPort(listener_);
    core_->SetBoundPort(port_);
    stopping_ = false;
    acceptThread_ = std::thread([this] { AcceptLoop(); });
    publishThread_ = std::thread([this] { PublishLoop(); });
}

void UaServer::Stop() {
    stopping_ = true;
    wake_.notify_all();
    // Joined first, so that no connection can be added after the list is taken over below. The
    // joinable checks allow a second Stop, or one without Start.
    if (acceptThread_.joinable()) acceptThread_.join();
    std::vector<Connection> all;
    {
        std::lock_guard lock(connectionsMutex_);
        all.swap(connections_);
    }
    // Sockets first, so that a publish blocked on a slow peer returns.
    for (auto& c : all) c.connection->Stop();
    if (publishThread_.joinable()) publishThread_.join();
    for (auto& c : all)
        if (c.thread.joinable()) c.thread.join();
    listener_.Close();
}

void UaServer::ReapFinished() {
    std::lock_guard lock(connectionsMutex_);
    for (auto it = connections_.begin(); it != connections_.end();) {
        if (!it->connection->Finished()) {
            ++it;
            continue;
        }
        it->thread.join();
        it = connections_.erase(it);
    }
}

void UaServer::AcceptLoop() {
    while (!stopping_) {
        net::Socket s;
        net::IoResult r = net::Accept(listener_, kAcceptPollMs, s);
        // Runs after each poll, even without a new client, so that ended connections do not count
        // towards maxConnections.
        ReapFinished();
        if (r != net::IoResult::Ok) continue;
        std::string peer = PeerName(s);
        std::lock_guard lock(connectionsMutex_);
        if (connections_.size() >= core_->Config().limits.maxConnections) {
            core_->Log("connection from " + peer + " refused: too many connections");
            auto err = EncodeError({status::BadTcpServerTooBusy, "too many connections"});
            net::WriteAll(s, err, 1000);
            continue;
        }
        auto c = std::make_shared<UaConnection>(*core_, std::move(s), peer);
        // The thread keeps its own shared pointer, so the connection lives at least until Run
        // returns.
        connections_.push_back({c, std::thread([c] { c->Run(); })});
    }
}

void UaServer::PublishLoop() {
    std::unique_lock lock(wakeMutex_);
    while (!stopping_) {
        // Tick can block on socket writes, so wakeMutex_ is not held during it. The 5 ms wait
        // starts after Tick ends, and Stop cuts it short.
        lock.unlock();
        core_->Tick(MonotonicMs());
        lock.lock();
        wake_.wait_for(lock, kPublishTick, [this] { return stopping_.load(); });
    }
}

}  // namespace opcua
