#pragma once
// IEnumString over a copy of names: what a browser hands out. Its count
// starts at 0; the maker adds the first reference. Calls on several
// threads at once see one position.
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "com/StdInterfaces.h"

namespace hda {

class CIOPCStringEnum final : public com::IEnumString {
public:
    explicit CIOPCStringEnum(std::vector<std::string> strings, size_t position = 0);

    com::HRESULT QueryInterface(com::REFIID riid, void** object) override;
    com::ULONG AddRef() override;
    com::ULONG Release() override;
    com::HRESULT Next(com::ULONG count, com::LPOLESTR* texts, com::ULONG* fetched) override;
    com::HRESULT Skip(com::ULONG count) override;
    com::HRESULT Reset() override;
    com::HRESULT Clone(com::IEnumString** copy) override;

private:
    ~CIOPCStringEnum() = default;

    std::atomic<com::ULONG> count_{0};
    std::mutex mutex_;
    const std::vector<std::string> strings_;
    size_t position_;
};

}  // namespace hda
