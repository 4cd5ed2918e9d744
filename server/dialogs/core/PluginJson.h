#pragma once
// Reading plug-in descriptions: member names in any letter case, members
// in document order, values as texts (a missing or non-string member reads
// as empty text).
#include <string>

#include <cjson/cJSON.h>

#include "drivers/PluginCatalogue.h"

namespace qrv::dialogs {

inline const cJSON* Member(const cJSON* object, const char* name) {
    return object ? cJSON_GetObjectItem(object, name) : nullptr;
}
std::string MemberText(const cJSON* object, const char* name);
// Members of an object (or elements of an array); 0 for null.
int MemberCount(const cJSON* object);
const cJSON* MemberAt(const cJSON* object, int position);
// The right or flag is granted by the text "true" exactly, or in any case.
bool MemberIsTrue(const cJSON* object, const char* name);
bool MemberIsTrueNoCase(const cJSON* object, const char* name);
// The member's name in the object holding it.
inline std::string MemberName(const cJSON* member) {
    return member && member->string ? member->string : std::string();
}

// The description of a catalogue entry; null without one.
const cJSON* CatalogueDescription(const drivers::TPluginCatalogue* catalogue, int position);
// A copy of the value as the only member `name` of a new object, printed
// indented; empty when printing fails.
std::string PrintWrapped(const std::string& name, const cJSON* value);

}  // namespace qrv::dialogs
