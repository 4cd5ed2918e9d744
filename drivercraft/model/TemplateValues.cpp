/*
 * Checks attribute values of an import template, offers the choices for an attribute, and reads or
 * replaces the name inside a template text. The checks and the offered choices draw on the same
 * constant tables, so a new region, data type or access mode in a table reaches both. The name
 * functions parse the text afresh on each call and keep no state between calls.
 */
#include "model/TemplateValues.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "config/JsonDocument.h"
#include "config/TextCase.h"
#include "core/NumberParsing.h"

namespace qrv::drivercraft {
namespace {

template <size_t N>
bool IsOneOf(const std::array<std::string_view, N>& list, std::string_view value) {
    return std::any_of(list.begin(), list.end(),
                       [value](std::string_view entry) { return TextsEqualIgnoreCase(entry, value); });
}

bool IsByteOrder(std::string_view value) {
    // An empty value counts as no byte order given. Otherwise only the length and the digits are
    // tested, so an order that TemplateByteOrders does not list passes as well.
    if (value.empty()) return true;
    return value.size() == 8 &&
           std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsAcceptable(std::string_view attribute, std::string_view value) {
    // An identifier must have at least one character and must not contain a dot, a double quote or
    // an ampersand: "Pump1" passes, "Pump.1" does not.
    if (attribute == "IDENT") return !value.empty() && value.find_first_of(".\"&") == std::string_view::npos;
    if (attribute == "REGION") return IsOneOf(TemplateRegions, value);
    if (attribute == "ADDRESS") return ParseWholeInteger(value, INT_MIN, INT_MAX).has_value();
    if (attribute == "DATATYPE") return IsOneOf(TemplateDataTypes, value);
    if (attribute == "ACCESS") return IsOneOf(TemplateAccessModes, value);
    if (attribute == "BYTEORDER") return IsByteOrder(value);
    // A comment may hold anything, the empty text included; an attribute name not handled above
    // ends here as not acceptable.
    return attribute == "COMMENT";
}

template <size_t N>
void AppendAll(std::vector<std::string>& list, const std::array<std::string_view, N>& values) {
    for (std::string_view value : values) list.emplace_back(value);
}

// The "Name" member of the "Template" object, or null.
cJSON* TemplateNameMember(const cJSON* root) {
    cJSON* templ = cJSON_GetObjectItem(root, "Template");
    return cJSON_IsObject(templ) ? cJSON_GetObjectItem(templ, "Name") : nullptr;
}

}  // namespace

bool TextsEqualIgnoreCase(std::string_view a, std::string_view b) { return config::TextEqualsNoCase(a, b); }

int ValidateAttributeValue(std::string_view attribute, std::string_view value) {
    return IsAcceptable(attribute, value) ? 0 : 1;
}

int ValidateAttributeList(std::vector<std::string>& list) {
    if (list.empty()) return 1;
    const std::string first = list.front();
    // The order of this list decides, not the position in the line: "ACCESS REGION" appends the
    // regions, because REGION is tried first. The search is case-sensitive and also matches inside
    // a longer word. IDENT and COMMENT end the search without adding choices.
    for (std::string_view word : {"IDENT", "REGION", "ADDRESS", "DATATYPE", "ACCESS", "BYTEORDER", "COMMENT"}) {
        if (first.find(word) == std::string::npos) continue;
        if (word == "REGION") AppendAll(list, TemplateRegions);
        if (word == "ADDRESS") AppendAll(list, TemplateAddressLimits);
        if (word == "DATATYPE") AppendAll(list, TemplateDataTypes);
        if (word == "ACCESS") AppendAll(list, TemplateAccessModes);
        if (word == "BYTEORDER") AppendAll(list, TemplateByteOrders);
        break;
    }
    return 1;
}

std::string GetTemplateName(std::string_view templateText) {
    const config::JsonPtr root = config::ParseJson(templateText);
    return root ? config::JsonStringValue(TemplateNameMember(root.get())) : std::string();
}

std::string RenameTemplate(std::string_view templateText, const std::string& newName) {
    const config::JsonPtr root = config::ParseJson(templateText);
    cJSON* name = root ? TemplateNameMember(root.get()) : nullptr;
    if (!name) return {};
    // cJSON frees the replaced member together with its key, so the key is copied first. Reusing
    // it also keeps the spelling of the text: a member written "name" stays "name".
    const std::string key = name->string;
    cJSON_ReplaceItemInObject(cJSON_GetObjectItem(root.get(), "Template"), key.c_str(),
                              cJSON_CreateString(newName.c_str()));
    return config::PrintJson(root.get()).value_or(std::string());
}

}  // namespace qrv::drivercraft
