/*
 * Registers a COM class as an OPC HDA server in the registry and undoes that. Writing sets the
 * keys first and adds the category last; deleting withdraws the category first and then removes
 * the keys. Both build the class and AppID key names from the same GUID text, so they reach the
 * same keys.
 */
#include "serving/hda/HDARegistration.h"

#include "com/Categories.h"
#include "com/Guid.h"
#include "com/OpcHda.h"
#include "win/Registry.h"

namespace qrv::serving {

namespace {

constexpr const char* kCategoryDescription = "OPC Historical Data Access Servers Version 1.0";

bool WriteKey(win::TKeyStore& store, const std::string& key, const std::string& value) {
    return store.CreateKey(key) && store.SetValue(key, "", value);
}

// Results are ignored, so one key that cannot be deleted does not stop the rest. Keys go in the
// order of the list.
void DeleteKeys(win::TKeyStore& store, std::initializer_list<std::string> keys) {
    for (const std::string& key : keys) store.DeleteKey(key);
}

}  // namespace

int WriteHDARegistryEntries(const com::CLSID& clsid, const std::string& progId, const std::string& description,
                            const std::string& programPath) {
    auto store = win::TKeyStore::ClassesRoot();
    const std::string id = com::GuidToLowerText(clsid);
    const std::string classKey = "CLSID\\" + id;
    // The chain stops at the first failure, so the category is registered only after a complete
    // set of keys. The ProgID leads to the class through its CLSID subkey, and the class leads
    // back through its ProgID subkey.
    const bool written = WriteKey(store, progId, description) && WriteKey(store, progId + "\\CLSID", id) &&
                         store.CreateKey(progId + "\\HDA") && WriteKey(store, "AppID\\" + id, progId) &&
                         WriteKey(store, classKey, progId) && store.SetValue(classKey, "AppID", id) &&
                         WriteKey(store, classKey + "\\LocalServer32", programPath) &&
                         WriteKey(store, classKey + "\\ProgID", progId);
    if (!written) return 0;
    // The category's own results do not count.
    com::RegisterCategory(com::CATID_OPCHDAServer10, kCategoryDescription);
    // OPC clients that browse by category find the server through this entry.
    com::RegisterClassImplCategory(clsid, com::CATID_OPCHDAServer10);
    return 1;
}

int DeleteHDARegistryEntries(const com::CLSID& clsid, const std::string& progId) {
    com::UnRegisterClassImplCategory(clsid, com::CATID_OPCHDAServer10);
    auto store = win::TKeyStore::ClassesRoot();
    // Subkeys are listed before their parent, so no key still holds one of these subkeys when its
    // turn comes.
    if (store.KeyExists(progId)) DeleteKeys(store, {progId + "\\CLSID", progId + "\\HDA", progId});
    // This return also leaves the AppID key untried.
    if (!store.KeyExists("CLSID")) return 0;
    const std::string classKey = "CLSID\\" + com::GuidToLowerText(clsid);
    if (store.KeyExists(classKey)) {
        const std::string categories = classKey + "\\Implemented Categories";
        DeleteKeys(store, {categories + "\\" + com::GuidToRegistryText(com::CATID_OPCHDAServer10), categories,
                           classKey + "\\LocalServer32", classKey + "\\ProgID", classKey});
    }
    if (!store.KeyExists("AppID")) return 0;
    store.DeleteKey("AppID\\" + com::GuidToLowerText(clsid));
    return 1;
}

}  // namespace qrv::serving
