#pragma once
// Adding a device of a protocol plug-in under a communication node: the
// device type (the only one, or the one chosen), its property list with
// the plug-in defaults, a free name, then the subdevices, groups and tags
// its type declares below it.
#include <string>

#include <cjson/cJSON.h>

#include "config/ObjectTree.h"
#include "dialogs/core/DialogsContext.h"

namespace qrv::dialogs {

inline constexpr const char* kTooManyDevicesMessage = "Допустимо не более 10000 устройств";

extern const char* const kDefaultDeviceScript;

void FillNewPluginDeviceProperties(config::TPropertyList& list, const std::string& protocol,
                                   const cJSON* deviceType);
// False without a parent or below a node holding 10000 children (with its
// message); the final name comes back in `name`.
bool BuildPluginDeviceProperties(TDialogsContext& context, config::TreeNode* parent, const std::string& protocol,
                                 const cJSON* deviceType, config::TPropertyList& list, std::string& name);
// The new device node, selected; null when nothing was added.
config::TreeNode* AddPluginDevice(TDialogsContext& context, int protocolIndex, config::ObjectTree& tree,
                                  config::TreeNode* parent);

}  // namespace qrv::dialogs
