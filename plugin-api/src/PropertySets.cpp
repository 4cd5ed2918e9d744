// The device and tag property objects of a plug-in record.
#include "JsonNode.h"
#include "PluginRecord.h"

using qrv::Node;
using qrv::Object;

namespace {

// The record's property object, made when the record has none.
cJSON* MadeObject(qrv_Object*& field) {
    if (!field) field = Object(cJSON_CreateObject());
    return Node(field);
}

void DeleteObject(OpcQX_plugin_t* plugin, qrv_Object* OpcQX_plugin_s::*field) {
    if (!plugin) return;
    cJSON_Delete(Node(plugin->*field));
    plugin->*field = nullptr;
}

}  // namespace

extern "C" {

void qrv_addPluginDeviceProperty(OpcQX_plugin_t* plugin, const char* key, const char* text) {
    if (plugin) qrv::AddString(MadeObject(plugin->DeviceProperties), key, text);
}

qrv_Object* qrv_getDeviceProperties(OpcQX_plugin_t* plugin) { return plugin ? plugin->DeviceProperties : nullptr; }

qrv_Object* qrv_getPluginProperties(OpcQX_plugin_t* plugin) { return qrv_getDeviceProperties(plugin); }

OpcQX_Int32 qrv_getNumberDeviceProperties(OpcQX_plugin_t* plugin) {
    return qrv::ChildCount(Node(qrv_getDeviceProperties(plugin)));
}

OpcQX_Int32 qrv_getPluginPropertiesNumber(OpcQX_plugin_t* plugin) { return qrv_getNumberDeviceProperties(plugin); }

qrv_Object** qrv_getPluginConfig(OpcQX_plugin_t* plugin) { return plugin ? &plugin->DeviceProperties : nullptr; }

qrv_Object* qrv_getDevicesProperties(qrv_Object** config) { return config ? *config : nullptr; }

void qrv_delPluginDeviceProperties(OpcQX_plugin_t* plugin) { DeleteObject(plugin, &OpcQX_plugin_s::DeviceProperties); }

void qrv_addTagProperties(OpcQX_plugin_t* plugin, qrv_Object* tagProperties) {
    if (!plugin || !tagProperties) return;
    if (cJSON* all = MadeObject(plugin->TagsProperties))
        cJSON_AddItemToObject(all, "properties", Node(tagProperties));
}

OpcQX_Int32 qrv_getNumberTagsProperties(OpcQX_plugin_t* plugin) {
    return plugin ? qrv::ChildCount(Node(plugin->TagsProperties)) : 0;
}

qrv_Object* qrv_getTagProperties(OpcQX_plugin_t* plugin, OpcQX_Int32 index) {
    return plugin ? Object(qrv::ChildAt(Node(plugin->TagsProperties), index)) : nullptr;
}

void qrv_delPluginTagsProperties(OpcQX_plugin_t* plugin) { DeleteObject(plugin, &OpcQX_plugin_s::TagsProperties); }

}  // extern "C"
