#pragma once
// Loading of protocol libraries (.spl): ELF shared objects opened with
// RTLD_NOW | RTLD_LOCAL, so a library with unresolved symbols is refused at
// load and no plug-in's symbols leak into another's.
#include <string>

namespace qrv::drivers {

// The module handle, or null when the library cannot be loaded.
void* LoadPluginLibrary(const std::string& path);
// Drops one reference; null is ignored.
void UnloadPluginLibrary(void* module);
// The address of an exported entry point, null when missing.
void* FindPluginSymbol(void* module, const char* name);

template <typename EntryPoint>
EntryPoint FindEntryPoint(void* module, const char* name) {
    return reinterpret_cast<EntryPoint>(FindPluginSymbol(module, name));
}

}  // namespace qrv::drivers
