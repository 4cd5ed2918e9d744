// Registration of the server class in the classes root of the key store.
// Texts are stored whole.
#include "KavroHDAsvr.h"
#include "LibraryServices.h"
#include "com/Categories.h"
#include "win/Registry.h"

using namespace com;

namespace {

constexpr const char* kCategoryText = "OPC Historical Data Access Servers Version 1.0";

// The value is written only if the key could be created.
bool WriteKey(win::TKeyStore& store, const std::string& key, const std::string& value) {
    return store.CreateKey(key) && store.SetValue(key, "", value);
}

bool Register(const CLSID& classId, const std::string& progId, const std::string& description,
              const std::string& serverPath) {
    auto store = win::TKeyStore::ClassesRoot();
    const std::string id = hda::FormatGuid(classId);
    const std::string classKey = "CLSID\\" + id;
    // The chain stops at the first step that fails, and the keys written by then stay. The class
    // key comes before its AppID value and its subkeys, and the category is registered before the
    // class is listed under it.
    return WriteKey(store, progId, description) && WriteKey(store, progId + "\\CLSID", id) &&
           store.CreateKey(progId + "\\OPC") && WriteKey(store, "AppID\\" + id, progId) &&
           WriteKey(store, classKey, progId) && store.SetValue(classKey, "AppID", id) &&
           WriteKey(store, classKey + "\\LocalServer32", serverPath) && WriteKey(store, classKey + "\\ProgID", progId) &&
           RegisterCategory(CATID_OPCHDAServer10, kCategoryText) &&
           RegisterClassImplCategory(classId, CATID_OPCHDAServer10);
}

bool Unregister(const CLSID& classId, const std::string& progId) {
    // The result of this step does not count towards the return value, which depends on the three
    // keys below alone.
    UnRegisterClassImplCategory(classId, CATID_OPCHDAServer10);
    auto store = win::TKeyStore::ClassesRoot();
    const std::string id = hda::FormatGuid(classId);
    // The first key that is absent or cannot be deleted ends the loop with false, so unregistering
    // a second time reports failure.
    for (const std::string& key : {progId, "CLSID\\" + id, "AppID\\" + id})
        if (!store.KeyExists(key) || !store.DeleteKey(key)) return false;
    return true;
}

}  // namespace

extern "C" {

int HDAUpdateRegistry(CLSID classId, const char* progId, const char* description, const char* serverPath) {
    // Register takes std::string, which must not be built from a null pointer, hence the tests
    // here and the empty text for a null description. An empty serverPath is accepted.
    if (!progId || !progId[0] || !serverPath) return 0;
    return Register(classId, progId, description ? description : "", serverPath) ? 1 : 0;
}

int HDAUpdateRegistry1(const CLSID* classId, const char* progId, const char* description,
                       const char* serverPath) {
    // The null test precedes the dereference; the remaining arguments are checked by the function
    // called.
    return classId ? HDAUpdateRegistry(*classId, progId, description, serverPath) : 0;
}

int UnregisterHDAServer(CLSID classId, const char* progId) {
    // An empty progId would put an empty key name first in the list of keys to delete.
    if (!progId || !progId[0]) return 0;
    return Unregister(classId, progId) ? 1 : 0;
}

int UnregisterHDAServer1(const CLSID* classId, const char* progId) {
    return classId ? UnregisterHDAServer(*classId, progId) : 0;
}

}  // extern "C"
