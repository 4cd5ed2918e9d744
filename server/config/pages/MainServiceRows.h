#pragma once
// The Main page's rows of the serving services: the OPC UA, IEC 104 and
// MQTT switches with their settings, each key stored as the run-time
// builder reads it.
#include <cstddef>

#include "config/FieldSet.h"
#include "config/PropertyList.h"
#include "config/pages/PageContext.h"

namespace qrv::config {

void ShowServiceRows(TPageContext& context, TPropertyList& list, FieldSet& grid, size_t& i);
void StoreServiceRows(TPageContext& context, TPropertyList& list, const FieldSet& grid, size_t& i);

}  // namespace qrv::config
