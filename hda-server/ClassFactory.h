#pragma once
// The class object of the server's class: one per library, registered by
// InitWtHDAsvr for local-server activation; each instance it makes is a
// new server object for one client. Its count never frees it.
#include <atomic>

#include "com/ClassObjects.h"

namespace hda {

class HDAClassFactory final : public com::IClassFactory {
public:
    com::HRESULT QueryInterface(com::REFIID riid, void** object) override;
    com::ULONG AddRef() override { return ++count_; }
    com::ULONG Release() override { return --count_; }
    com::HRESULT CreateInstance(com::IUnknown* outer, com::REFIID riid, void** object) override;
    com::HRESULT LockServer(com::BOOL lock) override;

private:
    std::atomic<com::LONG> count_{0};
};

}  // namespace hda
