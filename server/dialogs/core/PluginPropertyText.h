#pragma once
// Changing the initial value of one property in a plug-in element's
// PluginProperties text, and taking a tag's type and access from it.
#include <string>

#include "config/PropertyList.h"
#include "dialogs/core/DialogHost.h"

namespace qrv::dialogs {

// The text with the property's "inival" set to the value, re-printed; the
// text as it was when it does not parse, lacks "properties" or the
// property (named exactly), or when the value is the same for its type.
std::string SetPluginPropertyValue(IDialogHost& host, const std::string& text, const std::string& property,
                                   const std::string& value);
// "combo" members "_type_" and "_access_" of the list's PluginProperties
// set its Type and Access.
void ApplyPluginTypeAccess(config::TPropertyList& list);

}  // namespace qrv::dialogs
