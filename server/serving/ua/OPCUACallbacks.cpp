// What the OPC UA library calls back on its threads: a client's write into
// the write dispatch, and a raw history read of a tag.
#include <algorithm>
#include <cstring>
#include <memory>

#include "core/CoreContext.h"
#include "library/QXOPCUA.h"
#include "runtime/RuntimeContext.h"
#include "runtime/WriteDispatch.h"
#include "serving/ua/HdaHistoryTexts.h"
#include "serving/ua/OPCUABinding.h"

namespace qrv::serving {

namespace {

// Turns the dispatch's refusal into the library's answer code; Off, and a value outside the cases,
// come out as an invalid state.
int WriteAnswer(TWriteRefusal refusal) {
    switch (refusal) {
        case TWriteRefusal::None: return QXUA_WRITE_TAKEN;
        case TWriteRefusal::Rights: return QXUA_WRITE_NOT_WRITABLE;
        case TWriteRefusal::Range: return QXUA_WRITE_OUT_OF_RANGE;
        case TWriteRefusal::Off: break;
    }
    return QXUA_WRITE_INVALID_STATE;
}

}  // namespace

int TOPCUABinding::OnOPCUAWrite(const char* nodeName, const char* value) {
    TCoreContext& core = runtime_.Core;
    if (!core.Shell.RunModeActive || !nodeName || !value) return QXUA_WRITE_INVALID_STATE;
    std::lock_guard lock(writeLock_);
    core.DebugServerLog.WriteDebugServerLog("SetWriteTagsFromUA");
    // Stays Off if the dispatch throws, so the client gets an invalid-state answer. The exception
    // must not travel on into the library that made the call.
    TWriteRefusal refusal = TWriteRefusal::Off;
    try {
        refusal = SetWriteTagsFromUA(core, nodeName, value);
    } catch (...) {
    }
    core.DebugServerLog.WriteDebugServerLog("SetWriteTagsFromUA end");
    return WriteAnswer(refusal);
}

int TOPCUABinding::OnOPCUAHistoryRead(const char* nodeName, win::FILETIME* start, win::FILETIME* end,
                                      uint8_t bounds, uint32_t maximum, char* continuation,
                                      USStringList** result) {
    if (!result) return 0;
    *result = nullptr;
    if (!runtime_.Core.Shell.RunModeActive || !nodeName) return 0;
    // The list of the previous read belongs to the binding and lives until here, so the library
    // may use a result until its next history read gets this far.
    delete historyList_;
    historyList_ = nullptr;
    auto list = std::make_unique<USStringList>();
    std::string point = continuation ? continuation : "";
    const bool read = ReadTagHistoryTexts(runtime_.Core, nodeName, start, end, bounds != 0, maximum,
                                          continuation ? &point : nullptr, *list);
    // Done before the result is tested, so a failed read hands back the emptied continuation too.
    // One byte of the buffer is kept for the closing zero, and a longer text is cut.
    if (continuation) {
        const size_t size = std::min(point.size(), size_t(QXUA_CONTINUATION_SIZE - 1));
        std::memcpy(continuation, point.data(), size);
        continuation[size] = 0;
    }
    if (!read) return 0;
    // Ownership passes to the member; until then the unique_ptr frees the list if the read fails
    // or throws.
    historyList_ = list.release();
    *result = historyList_;
    return 1;
}

}  // namespace qrv::serving
