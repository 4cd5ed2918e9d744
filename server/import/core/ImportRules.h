#pragma once
// Import rules: what one property object of a template says, the test that
// makes a text a usable template, and the checks of converted values.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <cjson/cJSON.h>

namespace qrv::import {

struct RULEOFIMPORT {
    bool IsField = false;
    std::string Field;
    bool IsScript = false;
    std::string Script;  // stored form
    bool IsValue = false;
    std::string Value;
    int32_t FieldIndex = -1;
};

// A flag is set when its string in lower case is "true"; a text member is
// its string or empty. Member names in any letter case. None without object.
std::optional<RULEOFIMPORT> ReadImportRule(const cJSON* property);

// The named member of "Properties" has all six members.
bool CheckTemplateEntry(const cJSON* properties, std::string_view name);
// Parses, has "Template"."Properties" with the four standard entries and at
// least one member.
bool CheckImportTemplate(std::string_view text);

// The rules of a template, keyed by property, in template order.
struct TImportRule {
    std::string Property;
    RULEOFIMPORT Rule;
};
using TImportRuleList = std::vector<TImportRule>;
// Empty for a text that is no usable template.
TImportRuleList ReadImportRuleList(std::string_view text);

// Kinds 0 tag name, 1 data type, 2 access, 3 comment; any other passes.
// True when the value is rejected.
bool CheckValueByKind(int kind, std::string_view value);

// The allowed values of the property named in the list's first line
// ("DATATYPE" the 14 data types, "ACCESS" the three access names, searched
// in the order IDENT, DATATYPE, ACCESS, COMMENT). Always true.
bool FillValueChoices(std::vector<std::string>& list);

}  // namespace qrv::import
