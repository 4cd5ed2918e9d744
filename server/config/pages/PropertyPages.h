#pragma once
// The property pages: a show fills the grid's fields from an element's
// Name=Value list (writing defaults for some missing keys), a store reads
// the fields back by position. The page is chosen by the element's
// Category. Stores run every 200 ms and after every editor; over an
// untouched page they change nothing after the first one.
#include "config/FieldSet.h"
#include "config/PropertyList.h"
#include "config/pages/PageContext.h"

namespace qrv::config {

// Rebuilds the grid for the element. A key that the page must read as a
// number and that holds none stops the page at that field; the grid then
// shows its validity message for the text.
void ShowObjectProperties(TPageContext& context, TPropertyList& list, FieldSet& grid);
// Writes the grid back into the element's list; failures end a store
// silently, keeping what it wrote before them.
void StoreObjectProperties(TPageContext& context, TPropertyList& list, FieldSet& grid);

}  // namespace qrv::config
