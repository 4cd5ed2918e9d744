#pragma once
// The host's trace and disconnect functions, each on while it is not null.
// They are called on any thread, with no lock of the library held.
#include <atomic>
#include <string_view>

#include "KavroHDAsvr.h"

namespace hda {

class CHostNotifications {
public:
    void SetEventMessages(HDAEventMessageFunction function) { eventMessage_ = function; }
    void SetDisconnectNotification(HDADisconnectNotification function) { disconnect_ = function; }

    bool TraceOn() const { return eventMessage_.load() != nullptr; }
    // At most 999 bytes of the text reach the host, never part of a
    // character.
    void SendEventMessage(std::string_view text) const;
    void NotifyDisconnect(com::DWORD remaining) const;

private:
    std::atomic<HDAEventMessageFunction> eventMessage_{nullptr};
    std::atomic<HDADisconnectNotification> disconnect_{nullptr};
};

// The library's trace, for the COM side.
void SendEventMessage(std::string_view text);
// A trace naming a count ("HDAServer::AddRef(%d)"), made only when traces
// are on.
void SendCountMessage(std::string_view prefix, long count);

}  // namespace hda
