#include "drivers/PluginCallMark.h"

#include <algorithm>
#include <atomic>

#include "win/CrashHandler.h"

namespace qrv::drivers {
namespace {

// The crash handler reads this: initial-exec gives it a fixed place beside
// the thread pointer, reached without a call that could allocate.
__attribute__((tls_model("initial-exec"))) thread_local std::atomic<const TPluginCallMark*>
    currentMark{nullptr};
static_assert(std::atomic<const TPluginCallMark*>::is_always_lock_free);

void AddPluginCallPlace(win::TCrashText& line) {
    const TPluginCallMark* mark = currentMark.load(std::memory_order_acquire);
    if (!mark) {
        line.Add(" outside protocol plug-ins");
        return;
    }
    line.Add(" in protocol plug-in ").Add(mark->Protocol()).Add(" during ").Add(mark->Call());
}

// Whenever plug-in calls can be marked, the crash report names them.
[[maybe_unused]] const bool placeHookSet = (win::SetCrashPlaceHook(AddPluginCallPlace), true);

}  // namespace

TPluginCallMark::TPluginCallMark(std::string_view protocol, const char* call)
    : call_(call), outer_(currentMark.load(std::memory_order_relaxed)) {
    const size_t length = std::min(protocol.size(), ProtocolRoom - 1);
    // Control characters would break the report's one line.
    for (size_t i = 0; i < length; ++i)
        protocol_[i] = static_cast<unsigned char>(protocol[i]) < 0x20 ? '?' : protocol[i];
    protocol_[length] = '\0';
    currentMark.store(this, std::memory_order_release);
}

TPluginCallMark::~TPluginCallMark() { currentMark.store(outer_, std::memory_order_release); }

}  // namespace qrv::drivers
