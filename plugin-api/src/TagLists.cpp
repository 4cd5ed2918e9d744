// The tag lists and the subdevice list of a plug-in record.
#include <cstring>
#include <new>
#include <utility>

#include "PluginRecord.h"
#include "TagRecord.h"

using Plugin = OpcQX_plugin_s;
using ListField = USList* Plugin::*;

namespace {

USList* ListOf(OpcQX_plugin_t* plugin, ListField list) { return plugin ? plugin->*list : nullptr; }

// The list, made first when it does not exist yet; null when memory is
// exhausted.
USList* MadeList(OpcQX_plugin_t& plugin, ListField list) {
    if (!(plugin.*list)) plugin.*list = new (std::nothrow) USList;
    return plugin.*list;
}

bool Added(USList* entries, void* data) {
    if (!entries) return false;
    const int before = entries->Count;
    return entries->Add(data, 0) > before;
}

OpcQX_tag_t* Append(OpcQX_plugin_t* plugin, ListField list, OpcQX_tag_t* tag) {
    if (!plugin || !tag) return nullptr;
    return Added(MadeList(*plugin, list), tag) ? tag : nullptr;
}

void AppendIfListed(OpcQX_plugin_t* plugin, ListField list, OpcQX_tag_t* tag) {
    if (tag && ListOf(plugin, list)) (plugin->*list)->Add(tag, 0);
}

void RestartList(OpcQX_plugin_t* plugin, ListField list) {
    if (!plugin) return;
    if (plugin->*list) (plugin->*list)->Clear();
    else MadeList(*plugin, list);
}

OpcQX_Int32 CountOf(OpcQX_plugin_t* plugin, ListField list) {
    const USList* entries = ListOf(plugin, list);
    return entries ? entries->Count : 0;
}

OpcQX_tag_t* TagAt(OpcQX_plugin_t* plugin, ListField list, OpcQX_Int32 index) {
    const USList* entries = ListOf(plugin, list);
    return entries ? static_cast<OpcQX_tag_t*>(entries->Get(index)) : nullptr;
}

OpcQX_plugin_t* SubDeviceAt(OpcQX_plugin_t* plugin, int index) {
    const USList* entries = ListOf(plugin, &Plugin::SubDevices);
    return entries ? static_cast<OpcQX_plugin_t*>(entries->Get(index)) : nullptr;
}

bool SameID(const char* own, const char* id) { return own && std::strcmp(own, id) == 0; }

// Keeps the tag records of a device's replaced AllTags alive until the
// record is released: the server or a subdevice record may still hold them.
void RetireAllTags(OpcQX_plugin_t& plugin) {
    USList* old = std::exchange(plugin.AllTags, nullptr);
    if (old && plugin.OwnsTags()) {
        if (USList* retired = MadeList(plugin, &Plugin::RetiredTags))
            for (int i = 0; i < old->Count; ++i) retired->Add(old->Get(i), 0);
    }
    delete old;
}

}  // namespace

extern "C" {

bool qrv_initPluginTags(OpcQX_plugin_t* plugin) {
    if (!plugin) return false;
    RetireAllTags(*plugin);
    delete plugin->Tags;
    plugin->Tags = nullptr;
    MadeList(*plugin, &Plugin::Tags);
    MadeList(*plugin, &Plugin::AllTags);
    return true;
}

void qrv_initPluginReadTags(OpcQX_plugin_t* plugin) { RestartList(plugin, &Plugin::ReadTags); }
void qrv_initPluginWriteTags(OpcQX_plugin_t* plugin) { RestartList(plugin, &Plugin::WriteTags); }

OpcQX_tag_t* qrv_addPluginTag(OpcQX_plugin_t* plugin, OpcQX_tag_t* tag) {
    return Append(plugin, &Plugin::Tags, tag);
}
OpcQX_tag_t* qrv_addPluginAllTag(OpcQX_plugin_t* plugin, OpcQX_tag_t* tag) {
    return Append(plugin, &Plugin::AllTags, tag);
}
OpcQX_tag_t* qrv_addSubDeviceTag(OpcQX_plugin_t* subDevice, OpcQX_tag_t* tag) {
    return Append(subDevice, &Plugin::Tags, tag);
}
OpcQX_tag_t* qrv_addSubDeviceAllTag(OpcQX_plugin_t* subDevice, OpcQX_tag_t* tag) {
    return Append(subDevice, &Plugin::AllTags, tag);
}
void qrv_addPluginReadTag(OpcQX_plugin_t* plugin, OpcQX_tag_t* tag) {
    AppendIfListed(plugin, &Plugin::ReadTags, tag);
}
void qrv_addPluginWriteTag(OpcQX_plugin_t* plugin, OpcQX_tag_t* tag) {
    AppendIfListed(plugin, &Plugin::WriteTags, tag);
}

OpcQX_Int32 qrv_getPluginNumberTags(OpcQX_plugin_t* plugin) { return CountOf(plugin, &Plugin::Tags); }
OpcQX_Int32 qrv_getPluginTagsNumber(OpcQX_plugin_t* plugin) { return CountOf(plugin, &Plugin::Tags); }
OpcQX_Int32 qrv_getSubDeviceNumberTags(OpcQX_plugin_t* plugin) { return CountOf(plugin, &Plugin::Tags); }
OpcQX_Int32 qrv_getPluginAllTagsNumber(OpcQX_plugin_t* plugin) { return CountOf(plugin, &Plugin::AllTags); }
OpcQX_Int32 qrv_getSubDeviceNumberAllTags(OpcQX_plugin_t* plugin) { return CountOf(plugin, &Plugin::AllTags); }
OpcQX_Int32 qrv_getPluginNumberReadTags(OpcQX_plugin_t* plugin) { return CountOf(plugin, &Plugin::ReadTags); }
OpcQX_Int32 qrv_getPluginNumberWriteTags(OpcQX_plugin_t* plugin) { return CountOf(plugin, &Plugin::WriteTags); }
OpcQX_Int32 qrv_getPluginSubDevicesNumber(OpcQX_plugin_t* plugin) { return CountOf(plugin, &Plugin::SubDevices); }

OpcQX_tag_t* qrv_getPluginTag(OpcQX_plugin_t* plugin, OpcQX_Int32 index) {
    return TagAt(plugin, &Plugin::AllTags, index);
}
OpcQX_tag_t* qrv_getPluginAllTagByNumber(OpcQX_plugin_t* plugin, OpcQX_Int32 index) {
    return TagAt(plugin, &Plugin::AllTags, index);
}
OpcQX_tag_t* qrv_getSubDeviceTag(OpcQX_plugin_t* plugin, OpcQX_Int32 index) {
    return TagAt(plugin, &Plugin::AllTags, index);
}
OpcQX_tag_t* qrv_getSubDeviceAllTag(OpcQX_plugin_t* plugin, OpcQX_Int32 index) {
    return TagAt(plugin, &Plugin::AllTags, index);
}
OpcQX_tag_t* qrv_getPluginTagByNumber(OpcQX_plugin_t* plugin, OpcQX_Int32 index) {
    return TagAt(plugin, &Plugin::Tags, index);
}
OpcQX_tag_t* qrv_getPluginReadTag(OpcQX_plugin_t* plugin, OpcQX_Int32 index) {
    return TagAt(plugin, &Plugin::ReadTags, index);
}
OpcQX_tag_t* qrv_getPluginWriteTag(OpcQX_plugin_t* plugin, OpcQX_Int32 index) {
    return TagAt(plugin, &Plugin::WriteTags, index);
}
OpcQX_plugin_t* qrv_getPluginSubDeviceByNumber(OpcQX_plugin_t* plugin, OpcQX_Int32 index) {
    return SubDeviceAt(plugin, index);
}

OpcQX_tag_t* qrv_getPluginTagByID(OpcQX_plugin_t* plugin, const char* id) {
    if (!id) return nullptr;
    for (int i = 0; i < CountOf(plugin, &Plugin::Tags); ++i) {
        OpcQX_tag_t* tag = TagAt(plugin, &Plugin::Tags, i);
        if (tag && SameID(tag->ID, id)) return tag;
    }
    return nullptr;
}

OpcQX_plugin_t* qrv_getPluginSubDeviceByID(OpcQX_plugin_t* plugin, const char* id) {
    if (!id) return nullptr;
    for (int i = 0; i < CountOf(plugin, &Plugin::SubDevices); ++i) {
        OpcQX_plugin_t* subDevice = SubDeviceAt(plugin, i);
        if (subDevice && SameID(subDevice->ID, id)) return subDevice;
    }
    return nullptr;
}

bool qrv_addPluginSubDevice(OpcQX_plugin_t* plugin, OpcQX_plugin_t* subDevice) {
    if (!plugin || !subDevice) return false;
    return Added(MadeList(*plugin, &Plugin::SubDevices), subDevice);
}

bool qrv_delPluginSubDevice(OpcQX_plugin_t* plugin, OpcQX_plugin_t* subDevice) {
    if (!plugin || !subDevice) return false;
    for (int i = 0; i < CountOf(plugin, &Plugin::SubDevices); ++i) {
        if (SubDeviceAt(plugin, i) != subDevice) continue;
        plugin->SubDevices->Delete(i);
        break;
    }
    return true;
}

}  // extern "C"
