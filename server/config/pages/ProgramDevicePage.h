#pragma once
// The page of a device on a PROGRAM node: no connection settings; a plug-in
// or script device with its protocol and extra properties.
#include "config/FieldSet.h"
#include "config/PropertyList.h"
#include "config/pages/PageContext.h"

namespace qrv::config {

void FillPluginDeviceProperties(TPageContext& context, TPropertyList& list, FieldSet& grid);
void ApplyPluginDeviceProperties(TPageContext& context, TPropertyList& list, FieldSet& grid);

}  // namespace qrv::config
