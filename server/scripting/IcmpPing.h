#pragma once
// TICMPRAWPing: one ICMP echo over IPv4. The socket is the unprivileged
// ICMP datagram socket, or a raw socket where that is not allowed. Only an
// echo reply from the target that carries our identifier (on a datagram
// socket the kernel's), our sequence number and our data counts.
//
// The socket and the resolver are services, so tests can answer without
// sending anything beyond this machine.
#include <netinet/in.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace qrv {

constexpr size_t EchoRequestSize = 45;

// RFC 1071 over the bytes.
uint16_t InternetChecksum(const uint8_t* bytes, size_t length);
// Type 8, code 0, checksum, identifier and sequence (network order), a 0,
// the tick count in the machine's order and the bytes 0x20 .. 0x3F.
std::array<uint8_t, EchoRequestSize> BuildEchoRequest(uint16_t identifier, uint16_t sequence, uint32_t tick);

class IPingSocket {
public:
    virtual ~IPingSocket() = default;
    virtual bool Send(const uint8_t* bytes, size_t length, const sockaddr_in& to) = 0;
    // 1 readable, 0 time-out, -1 failure.
    virtual int Wait(int timeoutMs) = 0;
    // The datagram's length, or -1.
    virtual int Receive(uint8_t* bytes, size_t capacity, sockaddr_in& from) = 0;
    // Raw sockets deliver the IP header before the ICMP message.
    virtual bool IncludesIpHeader() const = 0;
    // The identifier the kernel puts into requests of a datagram socket.
    virtual std::optional<uint16_t> KernelIdentifier() const = 0;
};

struct TPingServices {
    // Null when no socket kind is allowed.
    std::function<std::unique_ptr<IPingSocket>()> OpenSocket;
    // The first IPv4 address of the host; a dotted address is itself.
    std::function<std::optional<in_addr>(const std::string&)> Resolve;
};

TPingServices SystemPingServices();
// The services the script function uses; tests replace them.
TPingServices& ScriptPingServices();

class TICMPRAWPing {
public:
    enum class TResult { Ok, Error, Timeout };

    explicit TICMPRAWPing(TPingServices services) : services_(std::move(services)) {}

    TResult Echo(const std::string& host, int timeoutMs);
    // Of the last reply; 0 until one came.
    double RoundTripMs = 0;

private:
    bool IsOurReply(const uint8_t* bytes, int length, const IPingSocket& socket, const sockaddr_in& from,
                    const sockaddr_in& to, const std::array<uint8_t, EchoRequestSize>& request) const;

    TPingServices services_;
};

}  // namespace qrv
