#pragma once
// Where requests go: the host functions registered one by one (called by
// the library's own CDaDEZCallback) or the host's own callback object.
// Plain atomics: the host changes them while requests run.
#include <atomic>

#include "KavroHDAsvr.h"

namespace hda {

struct CHostCallbackTable {
    std::atomic<HDAGetTimeStampCallback> GetTimeStamp{nullptr};
    std::atomic<HDAGetTimeStampNearCallback> GetPreviousTimeStamp{nullptr};
    std::atomic<HDAGetTimeStampNearCallback> GetNextTimeStamp{nullptr};
    std::atomic<HDAReadAtCallback> ReadAt{nullptr};
    std::atomic<HDAReadCurrentAttributeCallback> ReadCurrentAttribute{nullptr};
    std::atomic<HDAReadAttributeAtCallback> ReadAttributeAt{nullptr};
    std::atomic<HDAPrepareAggregatesCallback> PrepareAggregates{nullptr};
    std::atomic<HDAReadProcessedCallback> ReadProcessed{nullptr};
    std::atomic<HDAQueryUpdateCapabilitiesCallback> QueryUpdateCapabilities{nullptr};
    std::atomic<HDAUpdateCallback> Insert{nullptr};
    std::atomic<HDAUpdateCallback> Replace{nullptr};
    std::atomic<HDAUpdateCallback> InsertReplace{nullptr};
    std::atomic<HDADeleteRawCallback> DeleteRaw{nullptr};
    std::atomic<HDADeleteAtCallback> DeleteAt{nullptr};
};

class CHostCallbacks {
public:
    CHostCallbackTable Functions;

    // The object every request is answered by; null: none.
    CDaDEZCallback* Current() const { return object_.load(); }

    // A function (not null) also makes the library's own object answer.
    template <class F>
    int Register(std::atomic<F>& slot, F function) {
        slot = function;
        if (function) object_ = &builtIn_;
        return 1;
    }
    int SetObject(CDaDEZCallback* object) {
        object_ = object;
        return 1;
    }

private:
    CDaDEZCallback builtIn_;
    std::atomic<CDaDEZCallback*> object_{nullptr};
};

}  // namespace hda
