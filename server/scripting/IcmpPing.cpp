/*
 * Sends one ICMP echo request and waits for the matching reply, taking its socket and resolver
 * from replaceable services. Echo opens the socket, resolves the host, sends the request and then
 * reads packets until IsOurReply accepts one or the deadline passes. The system socket hides the
 * difference between datagram and raw ICMP by telling whether an IP header comes first and which
 * identifier the kernel uses.
 */
#include "scripting/IcmpPing.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>

#include "win/StopWait.h"
#include "win/Time.h"
#include "win/UniqueFd.h"

namespace qrv {

namespace {

// Large enough for a wanted reply on a raw socket: an IP header of at most 60 bytes plus the 45 of
// the echo.
constexpr size_t ReplyCapacity = 321;
constexpr uint8_t EchoReply = 0;

// Shared by all pings of the process and atomic, so pings running at once on several threads draw
// different numbers. They wrap from 65535 to 0.
std::atomic<uint16_t> nextIdentifier{1};
std::atomic<uint16_t> nextSequence{1};

class TSystemPingSocket : public IPingSocket {
public:
    TSystemPingSocket(win::TUniqueFd fd, bool raw) : fd_(std::move(fd)), raw_(raw) {}

    bool Send(const uint8_t* bytes, size_t length, const sockaddr_in& to) override {
        return sendto(fd_.Get(), bytes, length, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) ==
               ssize_t(length);
    }
    // A stop of the calling thread ends the wait as a time-out.
    int Wait(int timeoutMs) override {
        switch (win::WaitForDescriptor(fd_.Get(), POLLIN, std::max(timeoutMs, 0))) {
            case win::TWaitEnd::Ready: return 1;
            case win::TWaitEnd::Failed: return -1;
            default: return 0;
        }
    }
    int Receive(uint8_t* bytes, size_t capacity, sockaddr_in& from) override {
        socklen_t length = sizeof from;
        return int(recvfrom(fd_.Get(), bytes, capacity, 0, reinterpret_cast<sockaddr*>(&from), &length));
    }
    bool IncludesIpHeader() const override { return raw_; }
    // On a datagram socket the kernel replaces the identifier in the request with the socket's
    // local port, so the reply carries that one. An empty result makes IsOurReply fall back on the
    // identifier in the request.
    std::optional<uint16_t> KernelIdentifier() const override {
        if (raw_) return std::nullopt;
        sockaddr_in local{};
        socklen_t length = sizeof local;
        if (getsockname(fd_.Get(), reinterpret_cast<sockaddr*>(&local), &length) != 0) return std::nullopt;
        return ntohs(local.sin_port);
    }

private:
    win::TUniqueFd fd_;
    const bool raw_;
};

std::unique_ptr<IPingSocket> OpenSystemSocket() {
    win::TUniqueFd datagram(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP));
    if (datagram.Valid()) {
        // Bound now, so the kernel's identifier is known before sending.
        sockaddr_in any{};
        any.sin_family = AF_INET;
        if (bind(datagram.Get(), reinterpret_cast<sockaddr*>(&any), sizeof any) == 0)
            return std::make_unique<TSystemPingSocket>(std::move(datagram), false);
    }
    win::TUniqueFd raw(socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP));
    if (raw.Valid()) return std::make_unique<TSystemPingSocket>(std::move(raw), true);
    return nullptr;
}

std::optional<in_addr> LookUp(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return std::nullopt;
    // Copied out before freeaddrinfo releases the list it lies in.
    const in_addr address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return address;
}

// The resolver has no descriptor to wait on: it runs beside the caller, so
// that a stop of the calling thread ends the wait for it.
std::optional<in_addr> ResolveSystem(const std::string& host) {
    in_addr address{};
    if (inet_pton(AF_INET, host.c_str(), &address) == 1) return address;
    using TFound = std::optional<in_addr>;
    // The host is captured by value, so the lookup does not depend on the caller's string once the
    // wait is given up. A stop and an unknown host both end as an empty address.
    return win::RunUnlessStopped<TFound>([host] { return LookUp(host); }).value_or(std::nullopt);
}

uint16_t ReadBigEndian16(const uint8_t* bytes) { return uint16_t(bytes[0] << 8 | bytes[1]); }

}  // namespace

// Adds big-endian 16-bit words, folds the carries back and inverts: the bytes 08 00 00 01 sum to
// 0x0801 and give 0xF7FE. Folding needs a loop, since one pass can carry again: 0x1FFFF becomes
// 0x10000, then 1.
uint16_t InternetChecksum(const uint8_t* bytes, size_t length) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < length; i += 2) sum += uint32_t(bytes[i] << 8 | bytes[i + 1]);
    // An odd last byte counts as the high half of a word. The 45-byte request ends in 0x3F, which
    // adds 0x3F00.
    if (length % 2) sum += uint32_t(bytes[length - 1] << 8);
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return uint16_t(~sum);
}

std::array<uint8_t, EchoRequestSize> BuildEchoRequest(uint16_t identifier, uint16_t sequence, uint32_t tick) {
    std::array<uint8_t, EchoRequestSize> request{};
    request[0] = 8;
    request[4] = uint8_t(identifier >> 8);
    request[5] = uint8_t(identifier);
    request[6] = uint8_t(sequence >> 8);
    request[7] = uint8_t(sequence);
    std::memcpy(&request[9], &tick, 4);
    for (size_t i = 0; i < 32; ++i) request[13 + i] = uint8_t(0x20 + i);
    // Computed last, over the finished message while bytes 2 and 3 are still zero; any later
    // change to the request would make it wrong.
    const uint16_t checksum = InternetChecksum(request.data(), request.size());
    request[2] = uint8_t(checksum >> 8);
    request[3] = uint8_t(checksum);
    return request;
}

TPingServices SystemPingServices() { return {OpenSystemSocket, ResolveSystem}; }

TPingServices& ScriptPingServices() {
    static TPingServices services = SystemPingServices();
    return services;
}

bool TICMPRAWPing::IsOurReply(const uint8_t* bytes, int length, const IPingSocket& socket, const sockaddr_in& from,
                              const sockaddr_in& to, const std::array<uint8_t, EchoRequestSize>& request) const {
    if (from.sin_addr.s_addr != to.sin_addr.s_addr) return false;
    if (socket.IncludesIpHeader()) {
        if (length < 20) return false;
        // The low four bits count 32-bit words: a first byte of 0x45 gives 5 * 4 = 20 bytes. The
        // bounds are checked before the pointer moves past the header.
        const int header = (bytes[0] & 0x0F) * 4;
        if (header < 20 || header > length) return false;
        bytes += header;
        length -= header;
    }
    if (length < int(EchoRequestSize) || bytes[0] != EchoReply || bytes[1] != 0) return false;
    const uint16_t identifier = socket.KernelIdentifier().value_or(ReadBigEndian16(&request[4]));
    if (ReadBigEndian16(bytes + 4) != identifier || ReadBigEndian16(bytes + 6) != ReadBigEndian16(&request[6]))
        return false;
    // Compares the 37 bytes after the ICMP header, tick included, so a late reply to an earlier
    // ping with the same numbers is normally told apart.
    return std::memcmp(bytes + 8, request.data() + 8, EchoRequestSize - 8) == 0;
}

TICMPRAWPing::TResult TICMPRAWPing::Echo(const std::string& host, int timeoutMs) {
    std::unique_ptr<IPingSocket> socket = services_.OpenSocket ? services_.OpenSocket() : nullptr;
    if (!socket) return TResult::Error;
    const std::optional<in_addr> address = services_.Resolve ? services_.Resolve(host) : std::nullopt;
    if (!address) return TResult::Error;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr = *address;
    const auto request = BuildEchoRequest(nextIdentifier++, nextSequence++, win::GetTickCount());
    // Taken before sending, so the round trip includes the send. The time limit also starts here
    // and does not cover the name lookup.
    const auto sent = std::chrono::steady_clock::now();
    if (!socket->Send(request.data(), request.size(), to)) return TResult::Error;
    const auto deadline = sent + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        // Worked out anew from the fixed deadline, so foreign packets cannot prolong the wait:
        // with 1000 ms allowed and a stray packet after 300, the next wait is at most 700.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const int ready = socket->Wait(int(std::max<int64_t>(left.count(), 0)));
        if (ready < 0) return TResult::Error;
        if (ready == 0) return TResult::Timeout;
        uint8_t reply[ReplyCapacity];
        sockaddr_in from{};
        const int length = socket->Receive(reply, sizeof reply, from);
        if (length < 0) return TResult::Error;
        if (!IsOurReply(reply, length, *socket, from, to, request)) continue;
        // Written only on success; after an error or time-out the value of the previous reply
        // remains.
        RoundTripMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count();
        return TResult::Ok;
    }
}

}  // namespace qrv
