// Creation and release of plug-in records.
#include "PluginRecord.h"

#include <cjson/cJSON.h>

#include <cstdlib>
#include <new>

#include "TagRecord.h"

namespace qrv {

void FreeTagsOf(USList* list) {
    if (!list) return;
    for (int i = 0; i < list->Count; ++i) FreeTag(static_cast<OpcQX_tag_t*>(list->Get(i)));
}

}  // namespace qrv

namespace {

void DeleteJson(qrv_Object*& object) {
    cJSON_Delete(reinterpret_cast<cJSON*>(object));
    object = nullptr;
}

void DeleteList(USList*& list) {
    delete list;
    list = nullptr;
}

void ReleaseTagLists(OpcQX_plugin_t& plugin) {
    if (plugin.OwnsTags()) {
        qrv::FreeTagsOf(plugin.AllTags);
        qrv::FreeTagsOf(plugin.RetiredTags);
    }
    DeleteList(plugin.AllTags);
    DeleteList(plugin.RetiredTags);
    DeleteList(plugin.Tags);
    DeleteList(plugin.ReadTags);
    DeleteList(plugin.WriteTags);
}

qrv_Object* NewJsonObject() { return reinterpret_cast<qrv_Object*>(cJSON_CreateObject()); }

}  // namespace

extern "C" {

OpcQX_plugin_t* qrv_initPluginData(void) {
    auto* plugin = new (std::nothrow) OpcQX_plugin_s;
    if (!plugin) return nullptr;
    plugin->SubDevices = new (std::nothrow) USList;
    plugin->DeviceProperties = NewJsonObject();
    plugin->TagsProperties = NewJsonObject();
    if (!plugin->SubDevices || !plugin->SubDevices->Items || !plugin->DeviceProperties ||
        !plugin->TagsProperties) {
        qrv_freePluginData(plugin);
        return nullptr;
    }
    return plugin;
}

void qrv_freePluginData(OpcQX_plugin_t* plugin) {
    if (!plugin) return;
    DeleteJson(plugin->DeviceProperties);
    DeleteJson(plugin->TagsProperties);
    ReleaseTagLists(*plugin);
    for (char* text : {plugin->DllName, plugin->DataFolder, plugin->ID}) std::free(text);
    DeleteList(plugin->SubDevices);
    delete plugin;
}

}  // extern "C"
