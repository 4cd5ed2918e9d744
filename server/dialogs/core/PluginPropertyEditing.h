#pragma once
// Changing single plug-in property values of an element's PluginProperties
// text, as the tag import does for the tags it makes.
#include <string>
#include <string_view>

#include "config/PluginPropertyDefs.h"
#include "config/PropertyList.h"

namespace qrv::dialogs {

// The text with the inival of the property of that exact name set to the
// value by its type (bool: "1" or "0", changed only when it differs;
// numbers always; string, combo, combodata when it differs in more than
// letter case; other types never), printed again; the text unchanged when
// nothing changed or it cannot be read.
std::string SetPluginPropertyValue(const std::string& text, std::string_view name, std::string_view value,
                                   const config::PluginPropertyErrorReport& report = {});

// Copies the inivals of "_type_" and "_access_" combo properties of the
// text's members into the list's Type and Access.
void ApplyPluginTypeAccess(config::TPropertyList& list, const config::PluginPropertyErrorReport& report = {});

}  // namespace qrv::dialogs
