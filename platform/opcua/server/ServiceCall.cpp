/*
 * Supplies what the service handlers share: clocks, random bytes, fault responses and the session
 * check that comes before work in a session.
 */
#include "server/ServiceCall.h"

#include <sys/random.h>

#include <chrono>
#include <stdexcept>

#include "win/Time.h"

namespace opcua {

DateTime UtcNow() { return DateTime(win::FileTimeToUInt64(win::GetSystemTimeAsFileTime())); }

// For deadlines and time-outs: unlike UtcNow, it does not jump when the system clock is set.
uint64_t MonotonicMs() {
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

ByteString RandomBytes(size_t n) {
    ByteString out(n);
    size_t got = 0;
    // getrandom may deliver fewer bytes than asked for, so the loop continues behind those already
    // there.
    while (got < n) {
        ssize_t r = ::getrandom(out.data() + got, n - got, 0);
        if (r < 0) throw std::runtime_error("no random bytes");
        got += size_t(r);
    }
    return out;
}

std::vector<uint8_t> FaultBody(const RequestHeader& request, StatusCode status) {
    ServiceFault fault;
    fault.responseHeader.serviceResult = status;
    return ResponseBody(request, fault);
}

// The caller must hold the session lock, and the pointer is good only while it does. Activity is
// noted last, so a refused request does not prolong the session.
StatusCode LockedSession(ServiceCall& call, const RequestHeader& header, Session*& session) {
    session = call.core.FindSession(header.authenticationToken);
    if (!session) return status::BadSessionIdInvalid;
    if (!session->activated) return status::BadSessionNotActivated;
    if (session->channelId != call.sink->ChannelId()) return status::BadSecureChannelIdInvalid;
    session->lastActivityMs = MonotonicMs();
    return status::Good;
}

}  // namespace opcua
