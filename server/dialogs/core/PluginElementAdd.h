#pragma once
// Elements of the main tree made from a protocol's plug-in description:
// tags (one entry, all entries of a container, single tags offered one at
// a time), groups and subdevices with their nested groups, subdevices and
// tags. Adders leave the tree as far as they got when one step fails.
#include <string>
#include <vector>

#include <cjson/cJSON.h>

#include "config/ObjectTree.h"
#include "dialogs/core/DialogsContext.h"
#include "dialogs/core/NewElementLists.h"

namespace qrv::dialogs {

inline constexpr const char* kLevelFullMessage = "Допустимо не более 10000 объектов на этом уровне";

// The list of a tag about to be added under the parent, with its
// identifiers and a free name (also kept as NewPluginTagName). A parent
// holding 10000 children refuses with its message.
bool PrepareNewPluginTag(TDialogsContext& context, const std::string& deviceType, config::TreeNode* parent,
                         const cJSON* entry, const std::string& comment, config::TPropertyList& list);
// The prepared list as the parent's last child, named NewPluginTagName.
config::TreeNode* InsertPluginTag(TDialogsContext& context, config::ObjectTree& tree, config::TreeNode* parent,
                                  const config::TPropertyList& prepared);

// The entry at `index` of the device type's "singletags" under the parent;
// selected, marked modified with an insert step.
bool AddPluginSingleTag(TDialogsContext& context, const std::string& deviceType, const std::string& comment,
                        const std::string& protocol, int index, config::ObjectTree& tree,
                        config::TreeNode* parent);
bool AddPluginTags(TDialogsContext& context, const std::string& protocol, const std::string& deviceType,
                   const cJSON* tags, config::ObjectTree& tree, config::TreeNode* parent);
bool AddPluginGroups(TDialogsContext& context, const std::string& protocol, const std::string& deviceType,
                     const cJSON* groups, config::ObjectTree& tree, config::TreeNode* parent);
// Subdevices chosen among the members named "subdevice" (one without a
// dialog, several through the chooser). Added to an existing device, the
// whole add is one undo step.
bool AddPluginSubDevice(TDialogsContext& context, const std::string& protocol, const std::string& deviceType,
                        const cJSON* subDevices, config::ObjectTree& tree, config::TreeNode* parent,
                        bool newDevice);

// Groups (10.133).
void FillNewPluginGroupProperties(TDialogsContext& context, config::TPropertyList& list, const std::string& name,
                                  const std::string& comment, bool enDel, bool enCopy, bool enRen, bool enMove);
std::string MakeUniquePluginGroupName(const config::TreeNode* parent, const std::string& name);
// The first tag of the trailing run of tags below a device, subdevice or
// group; null otherwise.
config::TreeNode* FindPluginGroupInsertPoint(const config::TreeNode* node);
config::TreeNode* AddPluginGroup(TDialogsContext& context, const cJSON* group, config::ObjectTree& tree,
                                 config::TreeNode* parent, config::TreeNode* owner);
// Some group of the text's "groups" may be added several times.
bool PluginHasManyGroups(const std::string& text);

// Subdevices (10.134).
void FillNewPluginSubDeviceProperties(config::TPropertyList& list, const std::string& freeName,
                                      const std::string& protocol, const std::string& deviceType,
                                      const std::string& givenName, const cJSON* subDevice, bool enDel,
                                      bool enCopy, bool enRen, bool enMove, bool enMany);
// The first of the trailing run of tags and groups below a device; null
// otherwise.
config::TreeNode* FindPluginSubDeviceInsertPoint(const config::TreeNode* node);
config::TreeNode* AddPluginSubDeviceNode(TDialogsContext& context, const std::string& protocol,
                                         const std::string& deviceType, const std::string& givenName,
                                         const cJSON* subDevice, config::ObjectTree& tree,
                                         config::TreeNode* parent);

// Number of members named "subdevice" (any letter case).
int CountSubDeviceMembers(const cJSON* subDevices);

}  // namespace qrv::dialogs
