/*
 * Runs a listener thread that accepts masters, gives each one a MasterConnection and removes those
 * that have ended, while callers enqueue data from their own threads. The setters write to
 * settings; start copies them to running, which is what the listener and the connections work
 * with. The connection list is shared between threads under connectionsMutex, and connections are
 * destroyed outside that lock because their destructors join threads. The wake signal cuts the
 * listener's poll short, both for stop and when a connection uses its callback.
 */
#include "iec104/CS104_Slave.h"

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "iec104/AsduCodec.h"
#include "iec104/MasterConnection.h"
#include "iec104/SlaveSettings.h"
#include "iec104/Socket.h"

using iec104::MasterConnection;

namespace {
constexpr int kDefaultQueueSize = 100;
// Longest single wait of the listener; even without a wake signal it looks at stopping and removes
// ended connections about once a second.
constexpr int kListenerPollMs = 1000;
}  // namespace

// The slave: its settings, the listener thread and the open connections.
struct sCS104_Slave {
    iec104::SlaveSettings settings;  // written before start, read-only while running
    // Copy the connections read, fixed from start to stop.
    iec104::SlaveSettings running;

    iec104::FileDescriptor listenFd;
    iec104::WakeSignal wake;
    std::atomic<bool> isRunning{false};
    std::string startError;
    std::atomic<bool> stopping{false};
    std::thread listener;

    std::mutex connectionsMutex;  // guards connections
    std::vector<std::unique_ptr<MasterConnection>> connections;

    void start();
    void stop();
    void listen();
    void acceptOne();
    void reapEnded();
    size_t openConnections();
    void enqueue(const sCS101_ASDU& asdu);
};

// Does nothing while the slave runs. If the listener cannot be opened, isRunning stays false and
// startError holds the reason. stopping is cleared before the thread is created, since after an
// earlier stop it is still true and listen() would return at once.
void sCS104_Slave::start() {
    if (isRunning) return;
    running = settings;
    startError.clear();
    listenFd = iec104::openListener(running.localAddress, running.localPort, startError);
    if (!listenFd.valid()) return;
    stopping = false;
    isRunning = true;
    listener = std::thread([this] { listen(); });
}

// Also works on a slave that never started, where no thread is joinable and the list is empty. It
// must not be called on the listener thread, for instance from the connection request handler,
// because a thread cannot join itself.
void sCS104_Slave::stop() {
    stopping = true;
    wake.signal();
    // Joined before the list is taken: the listener is what adds connections, so none can appear
    // after the swap.
    if (listener.joinable()) listener.join();
    std::vector<std::unique_ptr<MasterConnection>> closing;
    {
        std::lock_guard lock(connectionsMutex);
        closing.swap(connections);
    }
    // Every connection is asked to close before the first one is joined, so their shutdowns
    // overlap instead of adding up. The lock is already released, so a handler that is still
    // enqueuing data can finish and let its thread end.
    for (auto& connection : closing) connection->requestClose();
    closing.clear();  // each destructor joins its threads
    listenFd.reset();
    isRunning = false;
}

void sCS104_Slave::listen() {
    while (!stopping) {
        pollfd fds[2] = {{listenFd.get(), POLLIN, 0}, {wake.fd(), POLLIN, 0}};
        ::poll(fds, 2, kListenerPollMs);
        // An undrained signal would keep the descriptor readable, and poll would return
        // immediately on every round.
        if (fds[1].revents & POLLIN) wake.drain();
        reapEnded();
        // stopping is read again because the wake may have come from stop(), in which case no
        // further master is let in.
        if (!stopping && (fds[0].revents & POLLIN)) acceptOne();
    }
}

void sCS104_Slave::acceptOne() {
    iec104::AcceptedSocket socket = iec104::acceptConnection(listenFd.get());
    if (!socket.fd.valid()) return;
    const std::string peer = socket.peerAddress + ":" + std::to_string(socket.peerPort);
    // The count cannot grow between this check and the push_back, since connections are added on
    // this thread alone; others ending meanwhile only lower it. With a cap of 10, the eleventh
    // open connection is refused.
    if (openConnections() >= static_cast<size_t>(running.maxOpenConnections)) {
        running.logger.fault("connection refused", socket.peerAddress,
                             "connection from " + peer + " refused: " +
                                 std::to_string(running.maxOpenConnections) + " connections open");
        return;
    }
    const auto& h = running.handlers;
    if (h.connectionRequest != nullptr &&
        !h.connectionRequest(h.connectionRequestParameter, socket.peerAddress.c_str())) {
        running.logger.fault("connection refused", socket.peerAddress,
                             "connection from " + peer + " refused by the request handler");
        return;
    }
    // Copied now because the socket is moved into the connection below, while the log call still
    // needs the address. The callback captures this, which holds because stop() destroys the
    // connections before the slave is deleted.
    const std::string host = socket.peerAddress;
    auto connection =
        std::make_unique<MasterConnection>(std::move(socket), running, [this] { wake.signal(); });
    // Logged before the lock is taken, so a log or fault handler does not run with
    // connectionsMutex held.
    running.logger.fault("connection opened", host, "connection " + connection->name() + " opened");
    // Listed before it runs, so data enqueued once it is open reaches it.
    std::lock_guard lock(connectionsMutex);
    connections.push_back(std::move(connection));
    connections.back()->start();
}

// Moves the ended connections to the back, keeping the order of the others, and takes them out of
// the list under the lock: A, B (ended), C becomes A, C with B set aside.
void sCS104_Slave::reapEnded() {
    std::vector<std::unique_ptr<MasterConnection>> ended;
    {
        std::lock_guard lock(connectionsMutex);
        auto split = std::stable_partition(connections.begin(), connections.end(),
                                           [](const auto& c) { return !c->ended(); });
        std::move(split, connections.end(), std::back_inserter(ended));
        connections.erase(split, connections.end());
    }
    ended.clear();  // joins outside the lock
}

// Ended connections that are still waiting to be reaped do not count against the cap.
size_t sCS104_Slave::openConnections() {
    std::lock_guard lock(connectionsMutex);
    return static_cast<size_t>(std::count_if(connections.begin(), connections.end(),
                                             [](const auto& c) { return !c->ended(); }));
}

// Encodes once, before locking, and shares the same immutable bytes with all open connections.
// With none open the data is dropped; nothing is kept for a master that connects later.
void sCS104_Slave::enqueue(const sCS101_ASDU& asdu) {
    auto bytes = std::make_shared<std::vector<uint8_t>>();
    iec104::encodeAsdu(asdu, *bytes);
    const iec104::EncodedAsdu shared = std::move(bytes);
    std::lock_guard lock(connectionsMutex);
    for (auto& connection : connections)
        if (!connection->ended()) connection->enqueueSpontaneous(shared);
}

CS104_Slave CS104_Slave_create(int maxLowPrioQueueSize, int maxHighPrioQueueSize) {
    auto* slave = new sCS104_Slave;
    slave->settings.lowQueueSize =
        static_cast<size_t>(maxLowPrioQueueSize > 0 ? maxLowPrioQueueSize : kDefaultQueueSize);
    slave->settings.highQueueSize =
        static_cast<size_t>(maxHighPrioQueueSize > 0 ? maxHighPrioQueueSize : kDefaultQueueSize);
    return slave;
}

// Stops first because destroying a std::thread that is still joinable terminates the process.
void CS104_Slave_destroy(CS104_Slave self) {
    if (self == nullptr) return;
    self->stop();
    delete self;
}

// The pointer leads into settings, not running, so an edit made while the slave runs takes effect
// at the next start.
CS104_APCIParameters CS104_Slave_getConnectionParameters(CS104_Slave self) {
    return &self->settings.apci;
}

CS101_AppLayerParameters CS104_Slave_getAppLayerParameters(CS104_Slave self) {
    return &self->settings.appLayer;
}

void CS104_Slave_setLocalAddress(CS104_Slave self, const char* ipAddress) {
    // A null address means listening on all IPv4 interfaces.
    self->settings.localAddress = ipAddress != nullptr ? ipAddress : "0.0.0.0";
}

void CS104_Slave_setLocalPort(CS104_Slave self, int tcpPort) { self->settings.localPort = tcpPort; }

// One mode only; the setter keeps the call sites of a configurable slave.
void CS104_Slave_setServerMode(CS104_Slave, CS104_ServerMode) {}

void CS104_Slave_setCommonAddress(CS104_Slave self, int commonAddress) {
    self->settings.commonAddress = commonAddress;
}

void CS104_Slave_setMaxOpenConnections(CS104_Slave self, int maxOpenConnections) {
    // Zero and negative caps become 1, which also keeps the cast to size_t in acceptOne from
    // turning them into huge limits.
    self->settings.maxOpenConnections = std::max(1, maxOpenConnections);
}

void CS104_Slave_setClockSyncHandler(CS104_Slave self, CS101_ClockSynchronizationHandler handler,
                                     void* parameter) {
    self->settings.handlers.clockSync = handler;
    self->settings.handlers.clockSyncParameter = parameter;
}

void CS104_Slave_setInterrogationHandler(CS104_Slave self, CS101_InterrogationHandler handler,
                                         void* parameter) {
    self->settings.handlers.interrogation = handler;
    self->settings.handlers.interrogationParameter = parameter;
}

void CS104_Slave_setASDUHandler(CS104_Slave self, CS101_ASDUHandler handler, void* parameter) {
    self->settings.handlers.asdu = handler;
    self->settings.handlers.asduParameter = parameter;
}

void CS104_Slave_setConnectionRequestHandler(CS104_Slave self,
                                             CS104_ConnectionRequestHandler handler,
                                             void* parameter) {
    self->settings.handlers.connectionRequest = handler;
    self->settings.handlers.connectionRequestParameter = parameter;
}

void CS104_Slave_setConnectionEventHandler(CS104_Slave self, CS104_ConnectionEventHandler handler,
                                           void* parameter) {
    self->settings.handlers.connectionEvent = handler;
    self->settings.handlers.connectionEventParameter = parameter;
}

void CS104_Slave_setLogHandler(CS104_Slave self, CS104_LogHandler handler, void* parameter) {
    self->settings.logger.set(handler, parameter);
}

void CS104_Slave_setFaultHandler(CS104_Slave self, CS104_FaultHandler handler, void* parameter) {
    self->settings.logger.setFaultHandler(handler, parameter);
}

void CS104_Slave_start(CS104_Slave self) { self->start(); }

bool CS104_Slave_isRunning(CS104_Slave self) { return self->isRunning; }

const char* CS104_Slave_getStartError(CS104_Slave self) { return self->startError.c_str(); }

// asdu must not be null. It is encoded before the call returns, so the caller may reuse or free it
// afterwards.
void CS104_Slave_enqueueASDU(CS104_Slave self, CS101_ASDU asdu) { self->enqueue(*asdu); }
