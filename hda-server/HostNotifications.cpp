#include "HostNotifications.h"

#include <cstring>
#include <string>

#include "WtHDAsvrApp.h"

namespace hda {

namespace {
constexpr size_t kTraceLimit = 999;
}

void CHostNotifications::SendEventMessage(std::string_view text) const {
    HDAEventMessageFunction function = eventMessage_.load();
    if (!function) return;
    size_t length = std::min(text.size(), kTraceLimit);
    while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    char buffer[kTraceLimit + 1] = {};
    std::memcpy(buffer, text.data(), length);
    function(buffer);
}

void CHostNotifications::NotifyDisconnect(com::DWORD remaining) const {
    if (HDADisconnectNotification function = disconnect_.load()) function(remaining);
}

void SendEventMessage(std::string_view text) { App().Notifications().SendEventMessage(text); }

void SendCountMessage(std::string_view prefix, long count) {
    const auto& notifications = App().Notifications();
    if (!notifications.TraceOn()) return;
    notifications.SendEventMessage(std::string(prefix) + "(" + std::to_string(count) + ")");
}

}  // namespace hda
