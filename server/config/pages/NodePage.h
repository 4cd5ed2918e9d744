#pragma once
// The page of a communication node (Category "Bus"): common settings, the
// connection fields of its kind and, for a script node, its script.
#include "config/FieldSet.h"
#include "config/PropertyList.h"
#include "config/pages/PageContext.h"

namespace qrv::config {

void ShowNodeProperties(TPageContext& context, TPropertyList& list, FieldSet& grid);
void StoreNodeProperties(TPageContext& context, TPropertyList& list, FieldSet& grid);

}  // namespace qrv::config
