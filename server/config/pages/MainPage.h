#pragma once
// The page of the server root (Category "Main").
#include "config/FieldSet.h"
#include "config/PropertyList.h"
#include "config/pages/PageContext.h"

namespace qrv::config {

void ShowMainProperties(TPageContext& context, TPropertyList& list, FieldSet& grid);
void StoreMainProperties(TPageContext& context, TPropertyList& list, FieldSet& grid);

}  // namespace qrv::config
