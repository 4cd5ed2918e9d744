#pragma once
// The extra properties of a device: lines "Property{:}0" to
// "Property{:}99" holding name{:}caption{:}type{:}value{:}lower{:}upper,
// shown in one category after the protocol properties. A "PropertyHide"
// entry whose value is not "true" hides the number of following entries
// its lower part gives.
#include "config/FieldSet.h"
#include "config/PropertyList.h"
#include "config/pages/PageContext.h"

namespace qrv::config {

// Adds one field per shown entry from `position` on and leaves `position`
// after the last one.
void AddExtraPropertyFields(TPageContext& context, TPropertyList& list, FieldSet& grid,
                            size_t& position);
// Reads the same fields back and rewrites the entries; true when a
// "PropertyHide" switch changed and the page has been shown again.
bool StoreExtraPropertyFields(TPageContext& context, TPropertyList& list, FieldSet& grid,
                              size_t& position);

}  // namespace qrv::config
