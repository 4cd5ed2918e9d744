/*
 * Records component categories, and the classes that implement them, as keys under the classes
 * root.
 */
#include "com/Categories.h"

#include "com/Guid.h"
#include "win/Registry.h"

namespace com {

namespace {
// The one place that builds this path, so registering, unregistering and testing agree on the key.
std::string ImplementedKey(REFCLSID clsid, REFGUID catid) {
    return "CLSID\\" + GuidToRegistryText(clsid) + "\\Implemented Categories\\" + GuidToRegistryText(catid);
}
}  // namespace

bool RegisterCategory(REFGUID catid, const std::string& description) {
    auto store = win::TKeyStore::ClassesRoot();
    std::string key = "Component Categories\\" + GuidToRegistryText(catid);
    // The key must exist before its value is set; if creating it fails, SetValue is not tried and
    // the result is false.
    return store.CreateKey(key) && store.SetValue(key, "409", description);
}

bool RegisterClassImplCategory(REFCLSID clsid, REFGUID catid) {
    return win::TKeyStore::ClassesRoot().CreateKey(ImplementedKey(clsid, catid));
}

bool UnRegisterClassImplCategory(REFCLSID clsid, REFGUID catid) {
    return win::TKeyStore::ClassesRoot().DeleteKey(ImplementedKey(clsid, catid));
}

bool ClassImplementsCategory(REFCLSID clsid, REFGUID catid) {
    return win::TKeyStore::ClassesRoot().KeyExists(ImplementedKey(clsid, catid));
}

}  // namespace com
