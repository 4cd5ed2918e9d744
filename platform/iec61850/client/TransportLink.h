#pragma once
// The transport below an MMS association: a TCP connection carrying TPKT
// frames with class 0 transport PDUs. A TSDU is sent in data TPDUs of the
// negotiated size and received by joining data TPDUs up to the end mark.
#include <cstdint>
#include <span>
#include <string>

#include "iec61850/ber/BerTypes.h"
#include "net/Socket.h"

namespace iec61850::client {

using ber::Bytes;

enum class LinkStatus { Ok, Timeout, Closed, Refused, Malformed };

class TransportLink {
public:
    // TCP connect and transport connection, each within the time-out. The
    // host is a dotted IPv4 address.
    LinkStatus Open(const std::string& host, uint16_t port, int timeoutMs);
    LinkStatus Send(std::span<const uint8_t> tsdu);
    // Timeout when no part of a TSDU arrived within timeoutMs; once a part
    // arrived the rest is waited for as long again.
    LinkStatus Receive(Bytes& tsdu, int timeoutMs);
    void Close() { socket_.Close(); }
    bool IsOpen() const { return socket_.Valid(); }

private:
    // One TPKT payload.
    LinkStatus ReadFrame(Bytes& payload, int timeoutMs);

    opcua::net::Socket socket_;
    size_t maxTpduSize_ = 128;
    int timeoutMs_ = 0;
};

}  // namespace iec61850::client
