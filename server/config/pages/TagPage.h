#pragma once
// The page of a tag (Category "Teg"): scaling and bounds, the scripts of a
// script device's tag, history, IEC 104 and MQTT serving, then its protocol
// properties.
#include "config/FieldSet.h"
#include "config/PropertyList.h"
#include "config/pages/PageContext.h"

namespace qrv::config {

void ShowTagProperties(TPageContext& context, TPropertyList& list, FieldSet& grid);
void StoreTagProperties(TPageContext& context, TPropertyList& list, FieldSet& grid);

}  // namespace qrv::config
