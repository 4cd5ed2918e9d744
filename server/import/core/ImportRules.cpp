/*
 * Reads a template's JSON into rules and refuses a text that lacks what the import needs.
 * CheckImportTemplate and ReadImportRuleList share UsableProperties, so a text passes the check
 * exactly when its rule list is not empty. The JSON tree lives only as long as each call, and the
 * rules keep their own copies of its strings. Converted values are checked apart from this, by
 * kind.
 */
#include "import/core/ImportRules.h"

#include <algorithm>
#include <cctype>

#include "config/JsonDocument.h"
#include "import/core/ImportTemplate.h"
#include "import/core/ImportValueChecks.h"

namespace qrv::import {

namespace {

bool FlagOf(const cJSON* object, const char* name) {
    std::string text = config::JsonStringValue(cJSON_GetObjectItem(object, name));
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text == "true";
}

std::string TextOf(const cJSON* object, const char* name) {
    return config::JsonStringValue(cJSON_GetObjectItem(object, name));
}

const cJSON* PropertiesOf(const cJSON* root) {
    const cJSON* tmpl = cJSON_GetObjectItem(root, "Template");
    return tmpl ? cJSON_GetObjectItem(tmpl, "Properties") : nullptr;
}

// Only the standard properties must be complete; a further one may lack members, which
// ReadImportRule then reads as false or empty.
bool UsableProperties(const cJSON* properties) {
    if (!properties) return false;
    for (auto name : kStandardImportProperties)
        if (!CheckTemplateEntry(properties, name)) return false;
    return cJSON_GetArraySize(properties) > 0;
}

}  // namespace

std::optional<RULEOFIMPORT> ReadImportRule(const cJSON* property) {
    if (!property) return std::nullopt;
    RULEOFIMPORT rule;
    rule.IsField = FlagOf(property, "IsField");
    rule.Field = TextOf(property, "Field");
    rule.IsScript = FlagOf(property, "IsScript");
    rule.Script = TextOf(property, "Script");
    rule.IsValue = FlagOf(property, "IsValue");
    rule.Value = TextOf(property, "Value");
    return rule;
}

bool CheckTemplateEntry(const cJSON* properties, std::string_view name) {
    const cJSON* entry = cJSON_GetObjectItem(properties, std::string(name).c_str());
    if (!entry) return false;
    // A member only has to be present, whatever its type or content. The copy into std::string
    // supplies the closing null that cJSON needs and a string_view does not promise.
    return std::all_of(std::begin(kImportRuleMembers), std::end(kImportRuleMembers), [&](std::string_view member) {
        return cJSON_GetObjectItem(entry, std::string(member).c_str()) != nullptr;
    });
}

bool CheckImportTemplate(std::string_view text) {
    config::JsonPtr root = config::ParseJson(text);
    return root && UsableProperties(PropertiesOf(root.get()));
}

TImportRuleList ReadImportRuleList(std::string_view text) {
    TImportRuleList rules;
    config::JsonPtr root = config::ParseJson(text);
    const cJSON* properties = root ? PropertiesOf(root.get()) : nullptr;
    if (!UsableProperties(properties)) return rules;
    // Walking the children keeps the template's order, and a name that occurs twice gives two
    // rules. p is not null inside the loop, so ReadImportRule has a value to dereference.
    for (const cJSON* p = properties->child; p; p = p->next)
        rules.push_back({p->string ? p->string : "", *ReadImportRule(p)});
    return rules;
}

bool CheckValueByKind(int kind, std::string_view value) {
    switch (kind) {
        case 0: return CheckIdentValue(value);
        case 1: return CheckDataTypeValue(value);
        case 2: return CheckAccessValue(value);
        case 3: return CheckCommentValue(value);
        default: return false;
    }
}

bool FillValueChoices(std::vector<std::string>& list) {
    if (list.empty()) return true;
    const std::string& first = list.front();
    for (auto name : kStandardImportProperties) {
        if (first.find(name) == std::string::npos) continue;
        if (name == "DATATYPE") list.insert(list.end(), kImportDataTypeNames.begin(), kImportDataTypeNames.end());
        if (name == "ACCESS") list.insert(list.end(), kImportAccessNames.begin(), kImportAccessNames.end());
        // The insert may move the list's elements and leave first dangling, so the loop must end
        // before first is read again. It also lets the first name found decide: a line holding
        // both IDENT and DATATYPE adds nothing.
        break;
    }
    return true;
}

}  // namespace qrv::import
