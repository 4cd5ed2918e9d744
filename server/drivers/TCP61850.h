#pragma once
// TCP61850: the node thread of a "TCPIP" or "UDP" node. In client mode it
// polls the node's devices through one MBSOCKET towards IPAddress:IPPort
// (a TCP connection kept open and made again when lost, or UDP datagrams);
// with ConnectOfSlave it listens on that address instead and runs a slave
// handler thread beside itself (TcpServerMode.cpp, TcpSlaveThread.cpp,
// UdpSlaveThread.cpp) that answers outside masters through the devices'
// plug-ins and keeps what connected peers sent in the node's peer table.
//
// Thread use: everything but the handler runs on the node thread, and the
// handler's slave processing runs beside the node thread's reads and
// writes. They share the node's peer table under its PeerLock, held only
// for map and copy work (and the non-blocking sends to peers), and the
// node's command buffer under its own lock, held by the handler for one
// request; neither is held across a socket wait or the node thread's pass.
// The handler's record (ServerInfo) is written by the node thread only
// while no handler runs, except the listening socket, which the handler
// replaces after socket errors.
#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "core/Commands.h"
#include "core/PeerFaultReporter.h"
#include "drivers/MBSOCKET.h"
#include "win/Sync.h"

namespace qrv {
class MyMBBuf;
}

namespace qrv::drivers {

class ITransferTrace;
class TCP61850;

// The server-mode record the slave handler runs on. The listening socket
// belongs to the record from the server's start; the handler replaces it
// after socket errors.
struct TSockInfoServer {
    TCP61850* Owner = nullptr;
    std::atomic<int> ListeningSocket{-1};
    sockaddr_in BoundAddress{};
    // Signalled by the node thread to stop the handler; null when no
    // handler runs.
    std::shared_ptr<win::TEvent> StopEvent;
    std::thread Handler;
};

class TCP61850 : public TCommands {
public:
    // Connections a server-mode node serves at once.
    static constexpr int kMaxConnections = 64;

    TCP61850(TCoreContext& context, int index, TCommNode* node, ITransferTrace* trace = nullptr);
    ~TCP61850() override;

    int SetDataToController() override;
    void OpenConnection() override;
    void CloseConnection() override;
    int GetDataFromController() override;
    int CompleteExchange() override { return 1; }
    int SendAndReceive(const uint8_t* request, int requestLength, uint8_t* answer,
                       int answerCapacity, const std::string& endMarker, int* connection) override;
    void OpenNode() override;
    void CloseNode() override;
    void PrepareCycle() override {}
    void FinishCycle() override {}
    // Outputs: socket, address (first number most significant), port,
    // connect time-out << 16 | character interval.
    void GetNetPortOptions(int& socket, int& address, int& port, int& timeOuts) override;
    void SetNetPortOptions(int address, int port, int connectTimeOut, int charInterval) override;

    int HandleDevice(TBaseDevice& device);
    TBaseDevice* CurrentDevice() const { return currentDevice_; }
    const std::string& AddressText() const { return addressText_; }
    const std::string& PortText() const { return portText_; }
    bool IsUdp() const { return udp_; }
    bool IsSlaveMode() const { return slaveMode_; }
    int CharacterInterval() const { return charInterval_; }
    // The socket listening now (the handler's after a re-creation); -1 when
    // none.
    int ServerSocket() const;
    ITransferTrace* Trace() const { return trace_; }
    TSockInfoServer& ServerInfo() { return serverInfo_; }

    // Server mode (TcpServerMode.cpp).
    bool CreateServerSocket();
    bool StartServer();
    // Silent re-creation by a handler after a socket error.
    bool RecreateServerSocket();
    void CloseServerSocket();
    // Signals the handler's stop event, joins the handler and frees the
    // event.
    void StopHandler();
    // Offers a request to the node's enabled devices in order; the device
    // that handled it, or null.
    TBaseDevice* ProcessSlaveRequest(const MyMBBuf& request, MyMBBuf& answer);
    void SendAllToSocket(int socket, const MyMBBuf& answer);
    // A slave trace line: its peer text and the source.
    void TraceSlave(const std::string& peer, const char* direction, const uint8_t* bytes,
                    int count, const std::string& source);
    // "address:port" of a connection's own end, the node's texts when it
    // cannot be read.
    std::string LocalPeerText(int socket) const;
    // A peer has as long to deliver one request as a connection may take
    // to be made (TimeOutConnection, one second at least).
    uint32_t RequestLimitMs() const;
    // The lines of a connection cut off because its request went on past
    // that limit, and of one closed at once because all slots are used;
    // one run per kind and host. From the handler thread.
    void ReportOverdueRequest(int socket);
    void ReportRefusedConnection(int socket);

    MBSOCKET ClientSocket;
    std::string LastErrorText;

private:
    // Client mode (TcpClientTransaction.cpp).
    int EnsureConnection();
    int EnsureTcpConnection();
    int EnsureUdpSocket();
    int ClientTransaction(const uint8_t* request, int requestLength, uint8_t* answer,
                          int answerCapacity, const std::string& endMarker);
    int Exchange(const uint8_t* request, int requestLength, uint8_t* answer, int answerCapacity,
                 const std::string& endMarker);
    void PauseBeforeRequest();
    void DiscardStaleInput();
    int SendRequest(const uint8_t* request, int length);
    int ReceiveAnswer(uint8_t* answer, int size, const std::string& endMarker);
    void TraceTransfer(const char* direction, const uint8_t* bytes, int count, int hexLimit);
    int PollClient();
    // A TCP poll that reports a connect failing, when it fails.
    int PollTcpReporting();
    // The connection line of the catalogue text with address and port, and
    // the system's reason for an error.
    void LogConnection(const char* level, const char* catalogueText, int error = 0);
    void LogConnected();
    void Pause(uint32_t ms);

    void CreateServerSocketLogged();
    // A node address that is no IPv4 address is said once, where the socket
    // that would have used it is refused.
    std::string BadAddressText() const;
    void LogNetworkError(const std::string& text);

    // TcpServerMode.cpp
    int ServerTransaction(const uint8_t* request, int requestLength, uint8_t* answer,
                          int answerCapacity, int* connection);
    int MakeServerSocket(bool logFailures);
    bool BindServerSocket(int socket, bool logFailures);
    void LogServerFailure(const std::string& text);

    ITransferTrace* const trace_;
    const bool slaveMode_;
    const bool udp_;
    int charInterval_;
    std::string portText_;
    std::string addressText_;
    bool attemptReported_ = true;
    int serverSocket_ = -1;  // -1: none
    sockaddr_in bindAddress_{};
    TBaseDevice* currentDevice_ = nullptr;
    uint32_t lastAnswerTick_ = 0;
    TSockInfoServer serverInfo_;
    // Connection lines, one run per kind and host: attempts and
    // connections made (inf), failures and losses (err).
    TPeerFaultReporter connectionNotes_;
    TPeerFaultReporter connectionFaults_;
    // The server-mode handler's peer lines (warn).
    TPeerFaultReporter serverFaults_;
};

// The handler loops, started by StartServer.
void TcpSlaveThread(TSockInfoServer& record);
void UdpSlaveThread(TSockInfoServer& record);

}  // namespace qrv::drivers
