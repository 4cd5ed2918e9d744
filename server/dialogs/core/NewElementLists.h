#pragma once
// The default property lists of new groups, subdevices and plug-in tags,
// shared by the add dialogs and the tag import.
#include <string>
#include <string_view>

#include <cjson/cJSON.h>

#include "config/PropertyList.h"

namespace qrv::dialogs {

// The script every new node and subdevice gets (12 lines, 180 characters).
extern const char* const kDefaultNodeScript;

// The 14 lines of a new group. TypeDevice, SubTypeDevice and NameDevice
// come from `device` when it is a Device or a Group, else all are
// "PROGRAM".
void FillNewGroupProperties(config::TPropertyList& list, std::string_view name,
                            const config::TPropertyList* device);

// The 14 lines of a new subdevice, with the default subdevice script.
void FillNewSubDeviceProperties(config::TPropertyList& list, std::string_view name);

// The 30 lines of a new plug-in tag made from a tag entry of a plug-in
// description (its PluginProperties wrap the entry as "tag").
void FillNewPluginTagProperties(config::TPropertyList& list, std::string_view deviceTypeName,
                                const cJSON* entry, std::string_view comment, bool enDel, bool enCopy,
                                bool enRen, bool enMove);

}  // namespace qrv::dialogs
