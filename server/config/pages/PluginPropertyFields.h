#pragma once
// The protocol properties of a device, subdevice or tag: the properties of
// its PluginProperties set as fields after the page's own, and the edited
// values written back into the set. The selected item of a "combodata"
// property may narrow the element's Type, Access and IsHDA and hide other
// properties.
#include <string>
#include <string_view>

#include "config/FieldSet.h"
#include "config/PropertyList.h"
#include "config/pages/PageContext.h"

namespace qrv::config {

// Adds one field per shown property from `position` on and leaves
// `position` after the last one. True when a choice changed the element and
// the whole page has been shown again; the caller then adds nothing more.
bool AddPluginPropertyFields(TPageContext& context, TPropertyList& list, const std::string& set,
                             FieldSet& grid, size_t& position);
// Reads the same fields back; a changed value rewrites the set in the list
// and shows the page again (true). An untouched page writes nothing.
bool StorePluginPropertyFields(TPageContext& context, TPropertyList& list, const std::string& set,
                               FieldSet& grid, size_t& position);

}  // namespace qrv::config
