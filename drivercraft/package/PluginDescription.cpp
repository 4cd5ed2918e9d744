/*
 * Builds the description object handed to a plugin from the protocol tree: devices, their groups
 * and subdevices, and the tags in them. A builder descends by node category, reads each node's
 * lines as text and creates the matching objects through the qrv functions, passing the ids of the
 * enclosing levels down to the tags. Tags are read as a run of siblings in which a missing value
 * is taken from the tag before. A tag number that does not convert ends the whole build with a
 * DescriptionError, whereas most other unreadable values fall back to a default.
 */
#include "package/PluginDescription.h"

#include <cjson/cJSON.h>

#include <climits>
#include <optional>

#include "core/NumberParsing.h"
#include "model/NodeKinds.h"
#include "model/NodeNames.h"

namespace qrv::drivercraft {
namespace {

constexpr int32_t ManyBit = 16;
constexpr int32_t DefaultHistoryRecords = 4080;

// The value of the first line whose key is exactly that; none when there is none.
std::optional<std::string> KeyValue(const TreeNode* node, std::string_view key) {
    for (const std::string& line : node->Properties().Lines()) {
        // The key has to match in case as well, and a line without "=" is no match. A key with
        // nothing after "=" yields an empty text, not none, and the readers of carried values
        // below depend on that difference.
        if (line.find('=') != std::string::npos && TPropertyList::NameOf(line) == key)
            return std::string(TPropertyList::ValueOf(line));
    }
    return std::nullopt;
}

std::string TextOf(const TreeNode* node, std::string_view key) { return KeyValue(node, key).value_or(""); }

std::optional<int32_t> NumberOf(std::string_view text) {
    const std::optional<int64_t> number = ParseWholeInteger(text, INT32_MIN, INT32_MAX);
    return number ? std::optional<int32_t>(int32_t(*number)) : std::nullopt;
}

// EditType with the "many" bit of enMany; a key that does not convert counts as 0.
int32_t EditRights(const TreeNode* node) {
    int32_t rights = NumberOf(TextOf(node, "EditType")).value_or(0);
    // With EditType=3 and enMany=1 the result is 3 | 16 = 19. Subdevices and groups get their
    // rights this way; tags pass on their EditType without this bit.
    if (NumberOf(TextOf(node, "enMany")).value_or(0) > 0) rights |= ManyBit;
    return rights;
}

// A copy of the "properties" member of the node's Properties JSON, made
// through qrvPlugin; null when there is none.
PluginObjectPtr PropertyCopy(const TreeNode* node) {
    const std::string text = TextOf(node, "Properties");
    if (text.empty()) return nullptr;
    PluginObjectPtr root(qrv_ParseObject(text.c_str()));
    qrv_Object* member = root ? qrv_getObjectItem(root.get(), "properties") : nullptr;
    if (!member) return nullptr;
    // `member` belongs to `root`, which is freed on return, so it is printed and parsed again to
    // get an object that stands on its own. The cast relies on qrv_Object having the layout of a
    // cJSON item.
    char* printed = cJSON_PrintUnformatted(reinterpret_cast<const cJSON*>(member));
    if (!printed) return nullptr;
    PluginObjectPtr copy(qrv_ParseObject(printed));
    // The text was allocated by cJSON and has to go back through cJSON's own free function.
    cJSON_free(printed);
    return copy;
}

void AddText(qrv_Object* object, const char* key, const std::string& text) {
    qrv_AddItemToObject(object, key, qrv_CreateStringObject(text.c_str()));
}

void AddOwned(qrv_Object* object, const char* key, PluginObjectPtr item) {
    // release() hands ownership to the receiving object; if the pointer kept it, the item would be
    // freed twice. A null item adds no member at all.
    if (item) qrv_AddItemToObject(object, key, item.release());
}

// Each member of the copy, copied again, after "_comment_", "_type_" and "_access_".
void AppendTagProperties(qrv_Object* tag, qrv_Object* source) {
    // The tag must already have its "properties" object, so this can run only after qrv_addAnyTag.
    qrv_Object* properties = qrv_getObjectItem(tag, "properties");
    const int count = qrv_getArraySize(source);
    for (int i = 0; i < count; ++i) {
        qrv_Object* member = qrv_getArrayItem(source, i);
        // Members still belong to `source`, so each is duplicated by printing and parsing before
        // it is attached to the tag.
        char* printed = cJSON_PrintUnformatted(reinterpret_cast<const cJSON*>(member));
        if (!printed) continue;
        PluginObjectPtr again(qrv_ParseObject(printed));
        cJSON_free(printed);
        const char* name = qrv_getNameItem(member);
        AddOwned(properties, name ? name : "", std::move(again));
    }
}

struct TagIds {
    std::string Device, SubDevice, Group;
};

// What a tag takes over from the tag before it when it lacks the key.
struct CarriedTagValues {
    int32_t EditType = 0;
    int32_t DataType = 0;
    int32_t Access = 0;
    bool HistoryManual = false;
    bool HistoryByChange = true;
    int32_t HistoryRecords = DefaultHistoryRecords;
    bool HistoryEnabled = false;
};

void ReadFlag(const TreeNode* node, std::string_view key, bool& flag) {
    // Without the key the flag keeps its value; with it, only the exact text "true" sets the flag,
    // and "True" or "1" clears it.
    if (const auto value = KeyValue(node, key)) flag = *value == "true";
}

void ReadTagNumber(const TreeNode* node, std::string_view key, int32_t& number) {
    const auto value = KeyValue(node, key);
    // A missing key keeps the carried number, but a key that is present and does not fit a 32-bit
    // integer, an empty one included, throws with the tag's full name and the key.
    if (!value) return;
    const std::optional<int32_t> parsed = NumberOf(*value);
    if (!parsed) throw DescriptionError(FullNameInTree(node), std::string(key));
    number = *parsed;
}

void ReadCarriedValues(const TreeNode* node, CarriedTagValues& carried) {
    ReadFlag(node, "HDAEnable", carried.HistoryEnabled);
    ReadFlag(node, "HDAMode", carried.HistoryManual);
    ReadFlag(node, "HDATypeRecord", carried.HistoryByChange);
    if (const auto count = KeyValue(node, "HDACountRecord"))
        carried.HistoryRecords = NumberOf(*count).value_or(DefaultHistoryRecords);
    ReadTagNumber(node, "EditType", carried.EditType);
    ReadTagNumber(node, "DataType", carried.DataType);
    ReadTagNumber(node, "Access", carried.Access);
}

class DescriptionBuilder {
public:
    void DescribeDevice(const TreeNode* device, qrv_Object* devices);

private:
    void DescribeStaticGroup(const TreeNode* group, qrv_Object* parent, const std::string& deviceId);
    void DescribeDynamicGroup(const TreeNode* group, qrv_Object* parent);
    void DescribeSubDevice(const TreeNode* node, qrv_Object* subdevices, const std::string& deviceId);
    void DescribeGroup(const TreeNode* node, qrv_Object* groups, const std::string& deviceId,
                       const std::string& subDeviceId);
    // From `first` on, every sibling is taken as a tag; null ids: dynamic tags.
    void DescribeTags(const TreeNode* first, qrv_Object* tags, const TagIds* ids);
};

void DescriptionBuilder::DescribeDevice(const TreeNode* device, qrv_Object* devices) {
    // A device switched off this way is left out together with everything below it.
    if (TextOf(device, "NoEnableInRuntime") == "true") return;
    const std::string deviceId = TextOf(device, "DeviceID");
    PluginObjectPtr properties = PropertyCopy(device);
    qrv_Object* object = qrv_addDevice(devices, TextOf(device, "Name").c_str(), TextOf(device, "Help").c_str());
    AddText(object, "deviceid", deviceId);
    AddOwned(object, "properties", std::move(properties));
    for (size_t i = 0; i < device->ChildCount(); ++i) {
        const TreeNode* child = device->Child(i);
        if (IsCategory(child, CategoryDynamicGroup)) DescribeDynamicGroup(child, object);
        if (IsCategory(child, CategoryStaticGroup)) DescribeStaticGroup(child, object, deviceId);
    }
}

void DescriptionBuilder::DescribeStaticGroup(const TreeNode* group, qrv_Object* parent,
                                             const std::string& deviceId) {
    qrv_Object* subdevices = nullptr;
    for (size_t i = 0; i < group->ChildCount(); ++i) {
        const TreeNode* child = group->Child(i);
        if (IsCategory(child, CategoryTag)) {
            const TagIds ids{deviceId, "", ""};
            DescribeTags(child, qrv_addTags(parent), &ids);
            // DescribeTags has already taken all the remaining siblings, so going on would
            // describe them a second time. Groups and subdevices ahead of the first tag have been
            // handled by then.
            return;
        }
        if (IsCategory(child, CategoryGroup)) DescribeGroup(child, qrv_addGroups(parent), deviceId, "");
        if (IsCategory(child, CategorySubDevice)) {
            // Created at the first subdevice and reused for the later ones, so they share one
            // list, and a group without subdevices gets none from here.
            if (!subdevices) subdevices = qrv_addSubDevices(parent);
            DescribeSubDevice(child, subdevices, deviceId);
        }
    }
}

void DescriptionBuilder::DescribeDynamicGroup(const TreeNode* group, qrv_Object* parent) {
    const TreeNode* first = group->FirstChild();
    if (IsCategory(first, CategoryDynamicTag)) DescribeTags(first, qrv_addSingleTags(parent), nullptr);
}

void DescriptionBuilder::DescribeSubDevice(const TreeNode* node, qrv_Object* subdevices,
                                           const std::string& deviceId) {
    const std::string subDeviceId = TextOf(node, "SubDeviceID");
    const int32_t rights = EditRights(node);
    PluginObjectPtr properties = PropertyCopy(node);
    qrv_Object* object =
        qrv_addSubDevice(subdevices, rights, TextOf(node, "Name").c_str(), TextOf(node, "Help").c_str());
    AddText(object, "deviceid", deviceId);
    AddText(object, "subdeviceid", subDeviceId);
    AddOwned(object, "properties", std::move(properties));
    qrv_Object* inner = nullptr;
    for (size_t i = 0; i < node->ChildCount(); ++i) {
        const TreeNode* child = node->Child(i);
        if (IsCategory(child, CategoryTag)) {
            const TagIds ids{deviceId, subDeviceId, ""};
            DescribeTags(child, qrv_addTags(object), &ids);
            return;
        }
        if (IsCategory(child, CategoryGroup)) DescribeGroup(child, qrv_addGroups(object), deviceId, subDeviceId);
        if (IsCategory(child, CategorySubDevice)) {
            if (!inner) inner = qrv_addSubDevices(object);
            // The enclosing subdevice's id takes the place of the device id one level down. With
            // device 1, subdevice 5 and an inner subdevice 7, the inner object carries deviceid 5
            // and subdeviceid 7, and so do its tags.
            DescribeSubDevice(child, inner, subDeviceId);
        }
        if (IsCategory(child, CategoryDynamicGroup)) {
            DescribeDynamicGroup(child, object);
            return;
        }
        // A static group below a subdevice ends the walk: neither it nor the siblings after it are
        // described.
        if (IsCategory(child, CategoryStaticGroup)) return;
    }
}

void DescriptionBuilder::DescribeGroup(const TreeNode* node, qrv_Object* groups, const std::string& deviceId,
                                       const std::string& subDeviceId) {
    const std::string groupId = TextOf(node, "GroupID");
    qrv_Object* object =
        qrv_addGroup(groups, EditRights(node), TextOf(node, "Name").c_str(), TextOf(node, "Help").c_str());
    for (size_t i = 0; i < node->ChildCount(); ++i) {
        const TreeNode* child = node->Child(i);
        if (IsCategory(child, CategoryGroup)) DescribeGroup(child, qrv_addGroups(object), deviceId, subDeviceId);
        if (IsCategory(child, CategoryTag)) {
            // Only the id of the innermost group reaches the tag; nested groups pass on the device
            // and subdevice ids but not their own.
            const TagIds ids{deviceId, subDeviceId, groupId};
            DescribeTags(child, qrv_addTags(object), &ids);
            return;
        }
    }
}

void DescriptionBuilder::DescribeTags(const TreeNode* first, qrv_Object* tags, const TagIds* ids) {
    // Starts fresh for each run of tags, so nothing carries over from one group to another. Within
    // a run, a tag without DataType after one with DataType=5 gets 5 too.
    CarriedTagValues carried;
    for (const TreeNode* node = first; node; node = node->NextSibling()) {
        // Has to come before qrv_addAnyTag, which takes the merged values; a bad number throws
        // here, before the tag is added.
        ReadCarriedValues(node, carried);
        PluginObjectPtr properties = PropertyCopy(node);
        qrv_Object* tag = qrv_addAnyTag(tags, TextOf(node, "Name").c_str(), carried.EditType, carried.DataType,
                                        carried.Access, TextOf(node, "Help").c_str());
        // Dynamic tags come without ids and get none of these four members.
        if (ids) {
            AddText(tag, "deviceid", ids->Device);
            AddText(tag, "subdeviceid", ids->SubDevice);
            AddText(tag, "groupid", ids->Group);
            AddText(tag, "tagid", TextOf(node, "TagID"));
        }
        if (carried.HistoryEnabled) {
            qrv_addTagHDA(tag, carried.HistoryManual, carried.HistoryByChange, carried.HistoryRecords);
            // Switched off again after use, so history has to be enabled on each tag itself, while
            // mode, record type and count do carry on to the next one.
            carried.HistoryEnabled = false;
        }
        if (properties) AppendTagProperties(tag, properties.get());
    }
}

}  // namespace

PluginObjectPtr BuildPluginDescription(const TreeNode* protocol) {
    PluginObjectPtr root(qrv_createDeviceProperties());
    if (!root) return nullptr;
    qrv_Object* devices = qrv_addDevices(root.get());
    DescriptionBuilder builder;
    // A null protocol gives a description with an empty device list; a null result means that the
    // root object could not be made. Each child is taken as a device without a look at its
    // category.
    for (size_t i = 0; protocol && i < protocol->ChildCount(); ++i)
        builder.DescribeDevice(protocol->Child(i), devices);
    return root;
}

}  // namespace qrv::drivercraft
