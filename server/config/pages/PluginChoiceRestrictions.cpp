/*
 * Narrows a tag's type, access or history value to what the selected item of a protocol property
 * permits. Each item has a data text of the form types$accesses$history, with ";" between entries,
 * for example "int16;uint16$readonly$true". The three public Restrict functions pass their part,
 * key and mark to one shared routine, which collects the valid entries, keeps the current value if
 * it is among them and otherwise takes the first. The result goes to the property list and, for
 * type and access, also to the page state and the reserved JSON property.
 */
#include "config/pages/PluginChoiceRestrictions.h"

#include <string>
#include <vector>

#include "config/JsonDocument.h"
#include "config/pages/PageFields.h"
#include "core/SplitText.h"

namespace qrv::config {

namespace {

enum class Part { Types, Accesses, History };

constexpr std::string_view kTypeNames[] = {"bool",   "byte",     "sbyte",      "int16",  "uint16",
                                           "int32",  "uint32",   "int64",      "uint64", "float",
                                           "double", "datetime", "bytestring", "string"};
constexpr std::string_view kAccessNames[] = {"readwrite", "readonly", "writeonly"};
constexpr std::string_view kHistoryNames[] = {"true", "false"};

// The array size is deduced, so a name can be added to a table without touching a count.
template <size_t N>
bool IsOneOf(std::string_view text, const std::string_view (&names)[N]) {
    for (std::string_view name : names)
        if (text == name) return true;
    return false;
}

std::string_view CutAt(std::string_view text, char marker) {
    // Without the marker, find gives npos and substr returns the whole text.
    return text.substr(0, text.find(marker));
}

// The part of an item data text a restriction reads.
std::string ItemDataPart(std::string_view data, Part part) {
    const size_t dollar = data.find('$');
    if (part == Part::Types) return LowerText(dollar == data.npos ? data : data.substr(0, dollar));
    // A text without "$" serves as types and as accesses alike, and IsValidEntry sorts out which
    // it is: "readonly" yields no type but one access. It has no history part.
    if (dollar == data.npos)
        return part == Part::Accesses ? std::string(CutAt(data, '#')) : std::string();
    const std::string_view rest = data.substr(dollar + 1);
    const size_t second = rest.find('$');
    // For "int16$readonly#x$true" the rest is "readonly#x$true"; cutting at "$" and then at "#"
    // leaves "readonly".
    if (part == Part::Accesses) return std::string(CutAt(CutAt(rest, '$'), '#'));
    return second == rest.npos ? std::string() : std::string(CutAt(rest.substr(second + 1), '#'));
}

bool IsValidEntry(Part part, std::string_view entry, const TPropertyList& list) {
    const std::string lower = LowerText(entry);
    if (part == Part::Types) return IsTagTypeName(lower);
    if (part == Part::Accesses) return IsAccessName(lower);
    // History can be restricted only while HDASaveAutomatic holds "false", in any letter case.
    // Otherwise, also when the key is missing, no entry is valid and IsHDA stays untouched.
    return IsOneOf(lower, kHistoryNames) && LowerText(list.Value("HDASaveAutomatic")) == "false";
}

struct Allowed {
    std::string Items;  // "," joined
    std::string First;
    bool CurrentFound = false;
};

Allowed AllowedEntries(const TChoiceItem& item, Part part, std::string_view current) {
    Allowed allowed;
    const std::vector<std::string> values = SplitTextToList(item.Items, ",");
    const std::vector<std::string> datas = SplitTextToList(item.ItemData, ",");
    // Items and data are paired by index; the shorter list ends the loop, so an item without data
    // restricts nothing.
    for (size_t j = 0; j < values.size() && j < datas.size(); ++j) {
        // The loop does not stop at a match: if several items bear the selected text, their
        // entries are joined.
        if (values[j] != item.Selected) continue;
        for (const std::string& entry : SplitTextToList(ItemDataPart(datas[j], part), ";")) {
            if (!IsValidEntry(part, entry, item.List)) continue;
            // Tested before the entry is appended, so First is the first valid entry, not merely
            // the first one listed.
            if (allowed.Items.empty()) allowed.First = entry;
            allowed.Items += entry + ",";
            if (entry == current) allowed.CurrentFound = true;
        }
    }
    // Drops the comma left after the last entry; pop_back on an empty string would be undefined.
    if (!allowed.Items.empty()) allowed.Items.pop_back();
    return allowed;
}

// The element's key and, where the set has it, its reserved property.
void WriteElementValue(const TChoiceItem& item, std::string_view key, const char* reserved,
                       const std::string& value) {
    item.List.SetValue(key, value);
    if (!reserved) return;
    if (cJSON* property = FindReservedProperty(item.Properties, reserved))
        item.SetChanged = SetJsonString(property, "inival", value) || item.SetChanged;
}

bool Restrict(TPageContext& context, const TChoiceItem& item, Part part, std::string_view key,
              const char* reserved, TPluginFieldState* field, bool& mark) {
    const Allowed allowed = AllowedEntries(item, part, item.List.Value(key));
    // No valid entry means no restriction: the key, the page state and the marks stay as they are.
    if (allowed.Items.empty()) return false;
    const std::string value = allowed.CurrentFound ? item.List.Value(key) : allowed.First;
    // Null for history, which has no field state to update.
    if (field) {
        field->Items = allowed.Items;
        field->Value = value;
    }
    // Written even when the current value is kept, so that the reserved property's "inival"
    // follows the key. Only a replaced value sets the marks and returns true.
    WriteElementValue(item, key, reserved, value);
    if (allowed.CurrentFound) return false;
    context.Host.AutoChangeMarks().PluginProperties = true;
    mark = true;
    return true;
}

}  // namespace

bool IsTagTypeName(std::string_view lower) { return IsOneOf(lower, kTypeNames); }
bool IsAccessName(std::string_view lower) { return IsOneOf(lower, kAccessNames); }

bool RestrictAccessByItem(TPageContext& context, const TChoiceItem& item) {
    return Restrict(context, item, Part::Accesses, "Access", "_access_",
                    &context.State.PluginPageState.AccessField,
                    context.Host.AutoChangeMarks().Access);
}

bool RestrictTypeByItem(TPageContext& context, const TChoiceItem& item) {
    return Restrict(context, item, Part::Types, "Type", "_type_",
                    &context.State.PluginPageState.TypeField, context.Host.AutoChangeMarks().Type);
}

bool RestrictHistoryByItem(TPageContext& context, const TChoiceItem& item) {
    return Restrict(context, item, Part::History, "IsHDA", nullptr, nullptr,
                    context.Host.AutoChangeMarks().IsHDA);
}

cJSON* FindReservedProperty(cJSON* properties, std::string_view name) {
    if (!properties) return nullptr;
    for (cJSON* member = properties->child; member; member = member->next)
        if (member->string && LowerText(member->string) == name) return member;
    // The name must be given in lower case, since only the member's own name is folded. The
    // pointer returned still belongs to the properties object.
    return nullptr;
}

bool SetJsonString(cJSON* object, const char* key, std::string_view text) {
    const cJSON* old = cJSON_GetObjectItemCaseSensitive(object, key);
    // An equal string is left alone and reported as no change, which keeps SetChanged from being
    // raised for nothing. A value that is not a string is replaced.
    if (old && cJSON_IsString(old) && JsonStringValue(old) == text) return false;
    // The copy supplies the terminating zero that cJSON needs and a string_view does not promise.
    cJSON* value = cJSON_CreateString(std::string(text).c_str());
    if (old)
        cJSON_ReplaceItemInObjectCaseSensitive(object, key, value);
    else
        cJSON_AddItemToObject(object, key, value);
    return true;
}

}  // namespace qrv::config
