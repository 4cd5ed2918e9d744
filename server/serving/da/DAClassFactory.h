#pragma once
// The one class factory of the OPC DA server: a kit client object per
// client, counted in references (one held by the running OPC DA thread,
// one per client object, plus LockServer locks). Not deleted through COM.
#include <atomic>
#include <mutex>

#include "com/ClassObjects.h"

namespace qrv::serving {

struct TDAServerContext;

class myClassFactory final : public com::IClassFactory {
public:
    explicit myClassFactory(TDAServerContext& context) : context_(context) {}

    com::HRESULT QueryInterface(com::REFIID riid, void** object) override;
    com::ULONG AddRef() override { return 1; }
    com::ULONG Release() override { return 1; }
    com::HRESULT CreateInstance(com::IUnknown* outer, com::REFIID riid, void** object) override;
    com::HRESULT LockServer(com::BOOL lock) override;

    // Registration: references count in the module lock count and clients
    // are served again.
    void StartServing();
    void TakeReference();
    void ReleaseReference();
    // Read without the lock.
    int32_t References() const { return references_.load(); }

private:
    // Waits for run mode for a server COM started; false when new clients
    // are refused meanwhile.
    bool WaitForRunMode();

    TDAServerContext& context_;
    std::mutex lock_;
    bool counting_ = false;
    bool serving_ = false;
    std::atomic<int32_t> references_{0};
};

}  // namespace qrv::serving
