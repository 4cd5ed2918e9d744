#pragma once
// Enumerates a container's two points, one per Next: the shutdown point,
// then the data-callback point. Keeps a count of its own and counts its
// container (so the server object) while it lives.
#include <atomic>

#include "com/StdInterfaces.h"

namespace hda {

class CIHDASvrConnectionContainer;

class CIHDASvrConnectionPtEnumerator final : public com::IEnumConnectionPoints {
public:
    // Made with a count of 0; the maker counts it.
    explicit CIHDASvrConnectionPtEnumerator(CIHDASvrConnectionContainer& container);

    com::HRESULT QueryInterface(com::REFIID riid, void** object) override;
    com::ULONG AddRef() override;
    com::ULONG Release() override;
    com::HRESULT Next(com::ULONG count, com::IConnectionPoint** points, com::ULONG* fetched) override;
    com::HRESULT Skip(com::ULONG count) override;
    com::HRESULT Reset() override;
    com::HRESULT Clone(com::IEnumConnectionPoints** copy) override;

private:
    CIHDASvrConnectionContainer& container_;
    std::atomic<com::ULONG> count_{0};
    std::atomic<uint64_t> position_{0};
};

}  // namespace hda
