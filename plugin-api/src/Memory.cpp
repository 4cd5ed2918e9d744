// Blocks of the library's C heap, optionally serialised on a record's
// MemoryLock.
#include <cstdlib>
#include <mutex>

#include "PluginRecord.h"

namespace {

template <class Call>
auto UnderMemoryLock(OpcQX_plugin_t* plugin, Call call) {
    if (!plugin) return call();
    std::lock_guard lock(plugin->MemoryLock);
    return call();
}

}  // namespace

extern "C" {

void* qrv_malloc(OpcQX_plugin_t* plugin, OpcQX_Int32 size) {
    if (size < 0) return nullptr;
    return UnderMemoryLock(plugin, [&] { return std::calloc(1, size_t(size)); });
}

void* qrv_realloc(OpcQX_plugin_t* plugin, void* block, OpcQX_Int32 size) {
    if (!block || size < 0) return nullptr;
    // realloc to 0 would free the block, which the caller still holds.
    const size_t bytes = size > 0 ? size_t(size) : 1;
    return UnderMemoryLock(plugin, [&] { return std::realloc(block, bytes); });
}

void qrv_free(OpcQX_plugin_t* plugin, void* block) {
    if (!block) return;
    UnderMemoryLock(plugin, [&] {
        std::free(block);
        return 0;
    });
}

}  // extern "C"
