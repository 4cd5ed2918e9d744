#pragma once
// The page of a group: its comment.
#include "config/FieldSet.h"
#include "config/PropertyList.h"
#include "config/pages/PageContext.h"

namespace qrv::config {

void ShowGroupProperties(TPageContext& context, TPropertyList& list, FieldSet& grid);
void StoreGroupProperties(TPageContext& context, TPropertyList& list, FieldSet& grid);

}  // namespace qrv::config
