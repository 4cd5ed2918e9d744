#pragma once
// What the selected item of a "combodata" protocol property allows: its
// item data "types$accesses$history#hidden#" (each a ";" list) name the
// data types, access modes and history settings the element may take. A
// present value that is not allowed is replaced by the first allowed one.
#include <cjson/cJSON.h>

#include <string_view>

#include "config/PropertyList.h"
#include "config/pages/PageContext.h"

namespace qrv::config {

// The inputs shared by the three restrictions: the element, its parsed
// protocol properties, and the combodata's selected value, items and item
// data. `SetChanged` is raised when a restriction rewrites the set.
struct TChoiceItem {
    TPropertyList& List;
    cJSON* Properties;
    std::string_view Selected;
    std::string_view Items;
    std::string_view ItemData;
    bool& SetChanged;
};

// Each answers true when it replaced the element's value.
bool RestrictAccessByItem(TPageContext& context, const TChoiceItem& item);
bool RestrictTypeByItem(TPageContext& context, const TChoiceItem& item);
bool RestrictHistoryByItem(TPageContext& context, const TChoiceItem& item);

// The fourteen tag data types and the three access modes, lower case.
bool IsTagTypeName(std::string_view lower);
bool IsAccessName(std::string_view lower);

// The first property whose lower-cased name is `name`; null when none.
cJSON* FindReservedProperty(cJSON* properties, std::string_view name);
// Replaces (or adds) a string member; false when it already held the text.
bool SetJsonString(cJSON* object, const char* key, std::string_view text);

}  // namespace qrv::config
