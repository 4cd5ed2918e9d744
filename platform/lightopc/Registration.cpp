// Registration of a server in the classes root of the key store.
#include "com/Categories.h"
#include "com/Guid.h"
#include "lightopc/LightOpc.h"
#include "win/Registry.h"

namespace lightopc {

// The steps are joined by &&, so the first failure skips the rest and gives -1; keys written
// before it stay.
int loServerRegister(const com::GUID* clsid, const char* progId, const char* description, const char* command,
                     int) {
    if (!clsid || !progId || !progId[0] || !command) return -1;
    auto store = win::TKeyStore::ClassesRoot();
    std::string id = com::GuidToRegistryText(*clsid);
    // A std::string can't be built from a null pointer, and description is the one text that may
    // be null.
    std::string text = description ? description : "";
    std::string classKey = "CLSID\\" + id;
    // The AppID reuses the class id, so one GUID names both keys.
    bool ok = store.CreateKey(std::string(progId) + "\\CLSID") && store.CreateKey(std::string(progId) + "\\OPC") &&
              store.SetValue(progId, "", text) && store.SetValue(std::string(progId) + "\\CLSID", "", id) &&
              store.CreateKey(classKey + "\\ProgID") && store.CreateKey(classKey + "\\LocalServer32") &&
              store.SetValue(classKey, "", text) && store.SetValue(classKey, "AppID", id) &&
              store.SetValue(classKey + "\\ProgID", "", progId) &&
              store.SetValue(classKey + "\\LocalServer32", "", command) && store.CreateKey("AppID\\" + id) &&
              store.SetValue("AppID\\" + id, "", text) &&
              com::RegisterCategory(com::CATID_OPCDAServer20, "OPC Data Access Servers Version 2.0") &&
              com::RegisterClassImplCategory(*clsid, com::CATID_OPCDAServer20);
    return ok ? 0 : -1;
}

int loServerUnregister(const com::GUID* clsid, const char* progId) {
    if (!clsid) return -1;
    auto store = win::TKeyStore::ClassesRoot();
    std::string id = com::GuidToRegistryText(*clsid);
    bool removed = store.DeleteKey("CLSID\\" + id);
    // |= rather than ||, so each deletion is tried whatever the ones before gave. One success is
    // enough for 0: with the CLSID key already gone, removing the AppID key still counts.
    removed |= store.DeleteKey("AppID\\" + id);
    // Without a ProgID only the two GUID keys are removed.
    if (progId && progId[0]) removed |= store.DeleteKey(progId);
    return removed ? 0 : -1;
}

}  // namespace lightopc
