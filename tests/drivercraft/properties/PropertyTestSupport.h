#pragma once
// Rows built the way the dialogs and the list make them, and the JSON of a
// node's Properties text read back, for the property tests.
#include <string>
#include <vector>

#include "DrivercraftTestSupport.h"
#include "config/JsonDocument.h"
#include "properties/PropertyColumns.h"
#include "properties/PropertyRows.h"

namespace qrv::drivercraft::testing {

// A row as the list shows it; `view` 0 none, 1 region, 2 address.
inline PropertyRow MakeRow(const ProgramServices& services, const std::string& name, const std::string& type,
                           const std::string& value, const std::string& minimum = "",
                           const std::string& maximum = "", bool editable = true, int view = 0,
                           const std::string& comment = "NO") {
    PropertyRow row;
    row.Caption = name;
    row.SubItems = {type,  comment, EditColumnText(services, editable), ViewColumnText(services, view),
                    value, minimum, maximum};
    return row;
}

// The member's object printed without blanks, or "" when there is none.
inline std::string MemberJson(const std::string& properties, const std::string& name) {
    const config::JsonPtr root = config::ParseJson(properties);
    const cJSON* list = root ? cJSON_GetObjectItem(root.get(), "properties") : nullptr;
    const cJSON* member = list ? cJSON_GetObjectItemCaseSensitive(list, name.c_str()) : nullptr;
    if (!member) return "";
    char* printed = cJSON_PrintUnformatted(member);
    std::string text = "\"" + name + "\":" + printed;
    cJSON_free(printed);
    return text;
}

inline std::vector<std::string> MemberNames(const std::string& properties) {
    std::vector<std::string> names;
    const config::JsonPtr root = config::ParseJson(properties);
    const cJSON* list = root ? cJSON_GetObjectItem(root.get(), "properties") : nullptr;
    for (const cJSON* m = list ? list->child : nullptr; m; m = m->next) names.push_back(m->string);
    return names;
}

inline std::vector<std::string> Captions(const PropertyRowList& rows) {
    std::vector<std::string> names;
    rows.GetPropertyNames(names);
    return names;
}

}  // namespace qrv::drivercraft::testing
