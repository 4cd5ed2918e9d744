#include "Browser.h"

#include <new>

#include "HDAServer.h"
#include "HostNotifications.h"
#include "LibraryServices.h"
#include "StringEnum.h"
#include "WtHDAsvrApp.h"

namespace hda {

using namespace com;

CIHDABrowse::CIHDABrowse(std::shared_ptr<CHDAServer> server) : server_(std::move(server)) { server_->AddRef(); }

CIHDABrowse::~CIHDABrowse() { server_->Release(); }

HRESULT CIHDABrowse::QueryInterface(REFIID riid, void** object) {
    if (!object) return E_INVALIDARG;
    *object = nullptr;
    const char* name = riid == IID_IUnknown              ? " IID_IUnknown"
                       : riid == IOPCHDA_Browser::Iid ? " IID_IOPCHDA_Browser"
                                                      : nullptr;
    if (!name) return E_NOINTERFACE;
    SendEventMessage(std::string("IOPCHDA_Browser::QueryInterface") + name);
    *object = static_cast<IOPCHDA_Browser*>(this);
    AddRef();
    return S_OK;
}

ULONG CIHDABrowse::AddRef() {
    const ULONG count = ++count_;
    SendCountMessage("IOPCHDA_Browser::AddRef", long(count));
    return count;
}

ULONG CIHDABrowse::Release() {
    const ULONG left = --count_;
    SendCountMessage("IOPCHDA_Browser::Release", long(left));
    if (left == 0) delete this;
    return left;
}

std::string CIHDABrowse::JoinedPath() const {
    const char qualifier = App().Tables().Qualifier();
    std::string path;
    for (size_t i = 0; i < BrowsePath.size(); ++i) {
        if (i > 0) path += qualifier;
        path += BrowsePath[i];
    }
    return path;
}

std::string CIHDABrowse::PathBelow(const std::string& name) const {
    if (BrowsePath.empty()) return name;
    return JoinedPath() + App().Tables().Qualifier() + name;
}

bool CIHDABrowse::NamesNode(const std::string& path) const {
    bool leaf = false;
    return App().Tables().FindBrowsePosition(path, leaf);
}

HRESULT CIHDABrowse::GetEnum(OPCHDA_BROWSETYPE browseType, IEnumString** names) {
    SendEventMessage("IOPCHDA_Browser::GetEnum()");
    if (!names) return E_INVALIDARG;
    *names = nullptr;
    std::vector<std::string> strings;
    {
        std::lock_guard lock(mutex_);
        strings = App().Tables().ListBranchChildren(BrowsePath, browseType);
    }
    auto* enumerator = new (std::nothrow) CIOPCStringEnum(std::move(strings));
    if (!enumerator) return E_OUTOFMEMORY;
    enumerator->AddRef();
    *names = enumerator;
    return S_OK;
}

HRESULT CIHDABrowse::ChangeBrowsePosition(OPCHDA_BROWSEDIRECTION direction, LPCWSTR name) {
    SendEventMessage("IOPCHDA_Browser::ChangeBrowsePosition()");
    const std::string text = ToNarrowString(name);
    std::lock_guard lock(mutex_);
    switch (direction) {
        case OPCHDA_BROWSE_UP:
            if (BrowsePath.empty()) return E_FAIL;
            BrowsePath.pop_back();
            return S_OK;
        case OPCHDA_BROWSE_DOWN: {
            const size_t cut = text.rfind(App().Tables().Qualifier());
            const std::string child = cut == std::string::npos ? text : text.substr(cut + 1);
            // No name names no child: the position would gain an empty segment.
            if (child.empty() || !NamesNode(PathBelow(child))) return E_FAIL;
            BrowsePath.push_back(child);
            return S_OK;
        }
        case OPCHDA_BROWSE_DIRECT:
            if (!NamesNode(text)) return E_FAIL;
            BrowsePath = App().Tables().SplitItemName(text);
            return S_OK;
    }
    return E_FAIL;
}

HRESULT CIHDABrowse::GetItemID(LPCWSTR node, LPWSTR* itemId) {
    SendEventMessage("IOPCHDA_Browser::GetItemID()");
    if (!itemId) return E_INVALIDARG;
    *itemId = nullptr;
    const std::string name = ToNarrowString(node);
    std::string id;
    {
        std::lock_guard lock(mutex_);
        id = name.empty() ? JoinedPath() : PathBelow(name);
    }
    if (!name.empty() && !NamesNode(id)) return OPC_E_INVALIDITEMID;
    *itemId = ToWideString(id);
    return *itemId ? S_OK : E_OUTOFMEMORY;
}

HRESULT CIHDABrowse::GetBranchPosition(LPWSTR* branchPosition) {
    SendEventMessage("IOPCHDA_Browser::GetBranchPosition()");
    if (!branchPosition) return E_INVALIDARG;
    std::string text;
    {
        std::lock_guard lock(mutex_);
        text = BrowsePath.empty() ? "Root" : JoinedPath();
    }
    *branchPosition = ToWideString(text);
    return *branchPosition ? S_OK : E_OUTOFMEMORY;
}

}  // namespace hda
