// Calls from the plug-in into the server through the record's callbacks, and
// the plug-in's own lock.
#include <mutex>

#include "PluginRecord.h"

namespace {

void PassMessage(OpcQX_plugin_t* plugin, const char* text) {
    if (!plugin || !text || !plugin->EnableDebugMessages || !plugin->MethodMessage) return;
    std::lock_guard lock(plugin->MessageLock);
    try {
        plugin->MethodMessage(plugin, text);
    } catch (...) {
        // A failing message must not end the plug-in's read or write.
    }
}

}  // namespace

extern "C" {

bool qrv_Sleep(OpcQX_plugin_t* plugin, OpcQX_Int32 milliseconds) {
    if (plugin && plugin->MethodSleep) plugin->MethodSleep(plugin, milliseconds);
    return true;
}

bool qrv_isTerminated(OpcQX_plugin_t* plugin) {
    return plugin && plugin->MethodIsTerminated && plugin->MethodIsTerminated(plugin);
}

bool qrv_setDataReady(OpcQX_plugin_t* plugin, OpcQX_Int32 value) {
    if (!plugin || !plugin->MethodDataReady) return false;
    plugin->MethodDataReady(plugin, value);
    return true;
}

bool qrv_SyncDriverData(OpcQX_plugin_t* plugin, OpcQX_tag_t** tags, OpcQX_Int32 count) {
    if (!plugin || !plugin->MethodSyncDriverData || !tags || count <= 0) return false;
    return plugin->MethodSyncDriverData(plugin, tags, count);
}

bool qrv_WriteTagToHDA(OpcQX_plugin_t* plugin, OpcQX_tag_t* tag) {
    if (!plugin || !tag || !plugin->MethodWriteToHda) return false;
    return plugin->MethodWriteToHda(plugin, tag);
}

void qrv_Message(OpcQX_plugin_t* plugin, const char* text) { PassMessage(plugin, text); }

void qrv_DebugMessage(OpcQX_plugin_t* plugin, const char* text) { PassMessage(plugin, text); }

void qrv_setPluginPortOptions(OpcQX_plugin_t* plugin, OpcQX_Int32 a, OpcQX_Int32 b, OpcQX_Int32 c,
                              OpcQX_Int32 d) {
    if (plugin && plugin->MethodSetPortOptions) plugin->MethodSetPortOptions(plugin, a, b, c, d);
}

void qrv_getPluginPortOptions(OpcQX_plugin_t* plugin, OpcQX_Int32* a, OpcQX_Int32* b, OpcQX_Int32* c,
                              OpcQX_Int32* d) {
    if (!plugin || !plugin->MethodGetPortOptions) return;
    OpcQX_Int32 scratch[4] = {0, 0, 0, 0};
    plugin->MethodGetPortOptions(plugin, a ? a : &scratch[0], b ? b : &scratch[1], c ? c : &scratch[2],
                                 d ? d : &scratch[3]);
}

bool qrv_mutex_lock(OpcQX_plugin_t* plugin) {
    if (plugin) plugin->PluginLock.Enter();
    return true;
}

bool qrv_mutex_unlock(OpcQX_plugin_t* plugin) {
    if (plugin) plugin->PluginLock.Leave();
    return true;
}

void qrv_setPluginMutex(OpcQX_plugin_t*, void*) {}

}  // extern "C"
