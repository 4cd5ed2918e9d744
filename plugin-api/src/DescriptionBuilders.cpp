// Builders of the device, subdevice and group structure of a plug-in
// description.
#include "Description.h"
#include "NumberText.h"

using qrv::Node;
using qrv::Object;

namespace {

cJSON* AddNamed(cJSON* parent, const char* key, const char* name, const char* description) {
    cJSON* node = qrv::AddObject(parent, key);
    qrv::AddString(node, "name", name);
    qrv::AddString(node, "description", description);
    return node;
}

cJSON* AddEditable(cJSON* parent, const char* key, OpcQX_Int32 editFlags, const char* name,
                   const char* description) {
    cJSON* node = AddNamed(parent, key, name, description);
    qrv::AddEditFlags(node, editFlags);
    return node;
}

}  // namespace

namespace qrv {

void AddEditFlags(cJSON* node, int32_t editFlags) {
    static const struct {
        const char* key;
        int32_t bit;
    } kFlags[] = {{"en_del", 1}, {"en_copy", 2}, {"en_ren", 4}, {"en_move", 8}, {"en_many", 16}};
    for (const auto& flag : kFlags) AddString(node, flag.key, (editFlags & flag.bit) ? "true" : "false");
}

}  // namespace qrv

extern "C" {

qrv_Object* qrv_createDeviceProperties(void) {
    cJSON* root = cJSON_CreateObject();
    if (root && !cJSON_AddNumberToObject(root, "PLUGIN_API_VERSION", 1)) {
        cJSON_Delete(root);
        return nullptr;
    }
    return Object(root);
}

qrv_Object* qrv_addDevices(qrv_Object* root) { return Object(qrv::AddObject(Node(root), "devices")); }

qrv_Object* qrv_addDevice(qrv_Object* devices, const char* name, const char* description) {
    return Object(AddNamed(Node(devices), "device", name, description));
}

qrv_Object* qrv_addSubDevices(qrv_Object* device) { return Object(qrv::AddObject(Node(device), "subdevices")); }

qrv_Object* qrv_addSubDevice(qrv_Object* subDevices, OpcQX_Int32 editFlags, const char* name,
                             const char* description) {
    return Object(AddEditable(Node(subDevices), "subdevice", editFlags, name, description));
}

qrv_Object* qrv_addGroups(qrv_Object* node) { return Object(qrv::ExistingOrNewObject(Node(node), "groups")); }

qrv_Object* qrv_addGroup(qrv_Object* groups, OpcQX_Int32 editFlags, const char* name, const char* description) {
    return Object(AddEditable(Node(groups), "group", editFlags, name, description));
}

qrv_Object* qrv_addTags(qrv_Object* node) { return Object(qrv::AddObject(Node(node), "tags")); }

qrv_Object* qrv_addSingleTags(qrv_Object* node) { return Object(qrv::AddObject(Node(node), "singletags")); }

qrv_Object* qrv_addProperties(qrv_Object* node) {
    return Object(qrv::ExistingOrNewObject(Node(node), "properties"));
}

qrv_Object* qrv_addTagHDA(qrv_Object* tag, bool manual, bool byChange, OpcQX_Int32 countRecords) {
    cJSON* hda = qrv::ExistingOrNewObject(Node(tag), "hdaproperties");
    qrv::AddString(hda, "mode", manual ? "manual" : "automatic");
    qrv::AddString(hda, "typerecord", byChange ? "bychanged" : "allcycles");
    qrv::AddString(hda, "countrecords", qrv::FormatC("%d", countRecords).get());
    return Object(hda);
}

}  // extern "C"
