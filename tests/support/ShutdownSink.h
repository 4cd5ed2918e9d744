#pragma once
// A client's IOPCShutdown sink for tests of the OPC servers: it records
// the reasons it is given, and tells how many references others hold, so
// a test sees when a server lets it go.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "com/OpcDa.h"

namespace comtest {

class TShutdownSink : public com::TComObject<com::IOPCShutdown> {
public:
    com::HRESULT ShutdownRequest(com::LPCWSTR reason) override {
        {
            std::lock_guard lock(mutex_);
            reasons_.push_back(reason ? reason : u"");
        }
        if (OnRequest) OnRequest();
        return com::S_OK;
    }
    // What the client does when asked to shut down.
    std::function<void()> OnRequest;
    std::vector<std::u16string> Reasons() const {
        std::lock_guard lock(mutex_);
        return reasons_;
    }
    // References held by others than the caller's one.
    com::ULONG Others() {
        AddRef();
        return Release() - 1;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::u16string> reasons_;
};

}  // namespace comtest
