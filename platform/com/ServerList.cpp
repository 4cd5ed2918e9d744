/*
 * Answers questions about registered classes straight from the key store, which each method asks
 * for anew, keeping no list between calls. The class enumeration filters the subkeys of CLSID and
 * hands the ids that pass to an enumerator; the other two methods go from a class id to its texts
 * and from a ProgID back to the id. CreateServerList is the way in from outside, as the class
 * itself is local to this code.
 */
#include "com/ServerList.h"

#include <algorithm>

#include "com/Categories.h"
#include "com/Enumerators.h"
#include "com/Guid.h"
#include "win/Registry.h"
#include "win/TextCodec.h"

namespace com {

namespace {

// The copy rule for the enumerator: a GUID owns no memory, so copying cannot fail and there is
// nothing to free.
struct TGuidCopy {
    static bool Copy(const GUID& from, GUID& to) {
        to = from;
        return true;
    }
    static void Free(GUID&) {}
};
using TGuidEnumerator = TEnumerator<IEnumGUID, GUID, GUID, TGuidCopy>;

class TServerList final : public TComObject<IOPCServerList> {
public:
    HRESULT EnumClassesOfCategories(ULONG implementedCount, const GUID* implemented, ULONG, const GUID*,
                                    IEnumGUID** classes) override {
        if (!classes) return E_POINTER;
        *classes = nullptr;
        if (implementedCount && !implemented) return E_INVALIDARG;
        auto store = win::TKeyStore::ClassesRoot();
        std::vector<GUID> found;
        for (const std::string& name : store.SubKeys("CLSID")) {
            // A subkey whose name is no GUID is passed over and does not end the search.
            const auto clsid = GuidFromText(name);
            if (!clsid) continue;
            bool all = true;
            // Stops at the first category the class lacks.
            for (ULONG i = 0; i < implementedCount && all; ++i) all = ClassImplementsCategory(*clsid, implemented[i]);
            // With no category asked for, the loop above leaves `all` true, so this test alone
            // decides: the class needs at least one subkey there.
            if (implementedCount == 0)
                all = !store.SubKeys("CLSID\\" + name + "\\Implemented Categories").empty();
            if (all) found.push_back(*clsid);
        }
        *classes = new TGuidEnumerator(std::move(found));
        return S_OK;
    }

    HRESULT GetClassDetails(REFCLSID clsid, LPOLESTR* progId, LPOLESTR* userType) override {
        if (!progId || !userType) return E_INVALIDARG;
        *progId = nullptr;
        *userType = nullptr;
        auto store = win::TKeyStore::ClassesRoot();
        const std::string key = "CLSID\\" + GuidToRegistryText(clsid);
        // Tells an unknown class from one registered without a ProgID or name, which succeeds with
        // empty texts.
        if (!store.KeyExists(key)) return REGDB_E_CLASSNOTREG;
        const std::string prog = store.GetValue(key + "\\ProgID", "").value_or("");
        const std::string user = store.GetValue(key, "").value_or("");
        *progId = TaskAllocText(win::Utf8ToUtf16(prog));
        *userType = TaskAllocText(win::Utf8ToUtf16(user));
        // Both texts or neither: CoTaskMemFree ignores null, so it does not matter which one
        // failed.
        if (!*progId || !*userType) {
            CoTaskMemFree(*progId);
            CoTaskMemFree(*userType);
            *progId = *userType = nullptr;
            return E_OUTOFMEMORY;
        }
        return S_OK;
    }

    HRESULT CLSIDFromProgID(LPCWSTR progId, CLSID* clsid) override {
        if (!clsid) return E_INVALIDARG;
        *clsid = GUID_NULL;
        if (!progId || !progId[0]) return REGDB_E_CLASSNOTREG;
        auto store = win::TKeyStore::ClassesRoot();
        const auto text = store.GetValue(win::Utf16ToUtf8(progId) + "\\CLSID", "");
        // A missing value and one that is no GUID end alike, with `clsid` left at GUID_NULL.
        const auto id = text ? GuidFromText(*text) : std::nullopt;
        if (!id) return REGDB_E_CLASSNOTREG;
        *clsid = *id;
        return S_OK;
    }
};

}  // namespace

HRESULT CreateServerList(REFIID riid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    auto* list = new TServerList;
    const HRESULT hr = list->QueryInterface(riid, object);
    // Drops the creating reference: after a successful query the caller's remains, after a failed
    // one the object goes.
    list->Release();
    return hr;
}

}  // namespace com
