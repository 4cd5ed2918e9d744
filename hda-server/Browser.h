#pragma once
// IOPCHDA_Browser: a position in the item tree of the library, from the
// root down, and the names below it. Made by CreateBrowse with a count of
// 1; it holds its server object (a reference and the object itself) until
// its count falls to 0. The tree may change between calls: a position
// whose branch went lists nothing and can be left upwards.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "com/OpcHda.h"

namespace hda {

class CHDAServer;

class CIHDABrowse final : public com::IOPCHDA_Browser {
public:
    explicit CIHDABrowse(std::shared_ptr<CHDAServer> server);

    com::HRESULT QueryInterface(com::REFIID riid, void** object) override;
    com::ULONG AddRef() override;
    com::ULONG Release() override;
    com::HRESULT GetEnum(com::OPCHDA_BROWSETYPE browseType, com::IEnumString** names) override;
    com::HRESULT ChangeBrowsePosition(com::OPCHDA_BROWSEDIRECTION direction, com::LPCWSTR name) override;
    com::HRESULT GetItemID(com::LPCWSTR node, com::LPWSTR* itemId) override;
    com::HRESULT GetBranchPosition(com::LPWSTR* branchPosition) override;

private:
    ~CIHDABrowse();

    // The segments joined by the qualifier; empty at the root.
    std::string JoinedPath() const;
    // The joined path with `name` below it.
    std::string PathBelow(const std::string& name) const;
    bool NamesNode(const std::string& path) const;

    std::shared_ptr<CHDAServer> server_;
    std::atomic<com::ULONG> count_{1};
    mutable std::mutex mutex_;
    std::vector<std::string> BrowsePath;
};

}  // namespace hda
