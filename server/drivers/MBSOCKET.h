#pragma once
// MBSOCKET: the client socket of one TCP/UDP node thread. It owns one
// socket towards the node's IPv4 address and port, keeps its connection
// state (0 never opened, 1 closed, 2 connecting, 3 connected) and offers
// the waits, sends and receives the node's transactions are made of. A few
// operations take a socket of their own and touch nothing of the object.
//
// Thread use: everything on the owned socket runs on the owner's node
// thread; the owner's terminate flag is read from there too, and every
// wait ends on the owner's termination. No operation logs or throws;
// failures are results.
#include <netinet/in.h>

#include <cstdint>
#include <string>

namespace qrv {
class TCommands;
}

namespace qrv::drivers {

class MBSOCKET {
public:
    enum State : int { NeverOpened = 0, Closed = 1, Connecting = 2, Connected = 3 };

    struct TSocketState {
        bool Opened = false;
        int Socket = -1;
        int State = NeverOpened;
        uint32_t StartTime = 0;  // MsOfDay at the creation of the socket
        // The connect ended with an error: the socket is writable, but not
        // connected, until the connect time-out lets it go.
        bool ConnectFailed = false;
    };

    MBSOCKET() = default;
    ~MBSOCKET();
    MBSOCKET(const MBSOCKET&) = delete;
    MBSOCKET& operator=(const MBSOCKET&) = delete;

    // The owner's termination ends every wait on the owned socket.
    void SetOwner(const TCommands* owner);
    void SetTimeOut(uint32_t seconds) { ConnectTimeOut = seconds; }
    // False for a text that is no IPv4 address: the socket then opens
    // nowhere (OpenTcp and OpenUdp give 1 without a socket).
    bool SetAddress(const std::string& address, uint16_t port);
    bool HasAddress() const { return addressValid_; }

    // A non-blocking connect: 2, or 1 without a socket.
    int OpenTcp();
    // 3, or 1 without a socket.
    int OpenUdp();
    void CloseTcp();
    void CloseUdp();
    int ReconnectTcp();
    int ReopenUdp();
    // Advances the connection state; 1, 2 or 3, -1 for a socket never
    // opened.
    int PollTcpState();
    int PollUdpState();
    int GetSocket() const { return Socket.Socket; }
    // The system's error of a connect that failed since the last call
    // (refused, unreachable, ETIMEDOUT when the time-out ended it, or the
    // socket's creation), taken once; 0 when none failed.
    int TakeConnectFailure();
    bool IsOwnerTerminated() const;

    int SendTcp(const uint8_t* data, int length);
    int SendUdp(const uint8_t* data, int length);
    // Reads for at least `ms` and as long as bytes keep coming, up to the
    // size; an error or a closed peer reconnects and gives 0.
    int ReceiveAvailable(uint8_t* buffer, int size, uint32_t ms);
    int DrainUdp();
    // -1 on an error or a closed peer, 0 when nothing came within the time,
    // else the bytes waiting (at most 1023).
    int PeekReadable(uint32_t seconds, uint32_t microseconds);
    // One answer: the first byte within `answerTimeOut`, each next one
    // within `charInterval` of the previous read; stops after the end
    // marker (its bytes included in the count, markerFound set; bytes
    // behind it stay in the socket) or when the buffer is full.
    int ReceiveTcpAnswer(uint8_t* buffer, int size, uint32_t answerTimeOut, uint32_t charInterval,
                         const std::string& endMarker, bool& markerFound);
    // One datagram from the remote address, waited for in 100 ms slices.
    int ReceiveUdp(uint8_t* buffer, int size, uint32_t timeOut);
    int ReceiveUdpAnswer(uint8_t* buffer, int size, uint32_t answerTimeOut, uint32_t charInterval,
                         const std::string& endMarker, bool& markerFound);

    // On a socket of the caller's; a wait also ends (as timed out) when
    // `stopFd` turns readable.
    static int WaitSocket(int socket, uint32_t seconds, bool forWrite, int stopFd = -1);
    static int SendAll(int socket, const uint8_t* data, int length, uint32_t waitSeconds,
                       int stopFd = -1);

    uint32_t ConnectTimeOut = 10;  // seconds
    TSocketState Socket;
    sockaddr_in RemoteAddress{};
    bool WasConnecting = false;
    bool AttemptStarted = false;

private:
    int PollConnecting();
    int PollConnected();
    // Closes after a failed or timed-out connect.
    int GiveUpConnect();
    void NoteConnectFailure(int error);

    const TCommands* owner_ = nullptr;
    int stopFd_ = -1;  // the owner's termination descriptor
    bool addressValid_ = false;
    int connectError_ = 0;
    bool failureNoted_ = false;
};

// The end-marker test: the last bytes of the received ones equal the
// marker, and more bytes than the marker have been received.
bool EndsWithMarker(const uint8_t* received, int count, const std::string& marker);

}  // namespace qrv::drivers
