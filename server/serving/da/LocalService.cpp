/*
 * Writes a service name into an AppID key that must already exist, since a missing key is refused
 * and not created.
 */
#include "serving/da/LocalService.h"

#include "com/Guid.h"
#include "win/Registry.h"

namespace qrv::serving {

int WriteLocalService(const com::CLSID& clsid, const std::string& serviceName) {
    auto store = win::TKeyStore::ClassesRoot();
    const std::string key = "AppID\\" + com::GuidToRegistryText(clsid);
    if (!store.KeyExists("AppID") || !store.KeyExists(key)) return -1;
    // A failed write gives -1 too.
    return store.SetValue(key, "LocalService", serviceName) ? 0 : -1;
}

}  // namespace qrv::serving
