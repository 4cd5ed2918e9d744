/*
 * Wraps dlopen, dlsym and dlclose so that an empty path or a null module is answered without
 * calling them.
 */
#include "drivers/PluginLibrary.h"

#include <dlfcn.h>

namespace qrv::drivers {

void* LoadPluginLibrary(const std::string& path) {
    if (path.empty()) return nullptr;
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void UnloadPluginLibrary(void* module) {
    if (module) dlclose(module);
}

void* FindPluginSymbol(void* module, const char* name) {
    // dlsym would take a null handle as RTLD_DEFAULT and search the whole program.
    return module ? dlsym(module, name) : nullptr;
}

}  // namespace qrv::drivers
