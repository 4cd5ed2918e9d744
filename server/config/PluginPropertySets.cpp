#include "config/PluginPropertySets.h"

#include "config/JsonDocument.h"

namespace qrv::config {

namespace {

constexpr std::string_view kPrefixStart = "{#";
constexpr std::string_view kPrefixEnd = "#}";

// The value a lookup reports: both readers run, so the inival is the text
// reader's normalised one whenever it got that far.
std::string ReadValue(const cJSON* member, const PluginPropertyErrorReport& report) {
    TPluginPropertyDef def;
    TPluginPropertyBounds bounds;
    ReadPluginPropertyDef(member, def, bounds, report);
    TPluginPropertyBoundTexts texts;
    ReadPluginPropertyDefText(member, def, texts, report);
    return def.Inival;
}

}  // namespace

std::string BarePluginPropertyName(std::string_view name) {
    if (name.find(kPrefixStart) == name.npos) return std::string(name);
    const size_t end = name.find(kPrefixEnd);
    if (end == name.npos) return std::string(name);
    return std::string(name.substr(end + kPrefixEnd.size()));
}

cJSON* FindPluginProperties(const cJSON* root) {
    if (!root) return nullptr;
    if (cJSON* properties = cJSON_GetObjectItem(root, "properties")) return properties;
    return WrappedPluginProperties(root);
}

cJSON* WrappedPluginProperties(const cJSON* root) {
    if (!root || !root->child) return nullptr;
    return cJSON_GetObjectItem(root->child, "properties");
}

std::optional<std::string> FindPluginPropertyValue(std::string_view set, std::string_view name,
                                                   const PluginPropertyErrorReport& report) {
    const JsonPtr root = ParseJson(set);
    const cJSON* properties = WrappedPluginProperties(root.get());
    if (!properties) return std::nullopt;
    for (const cJSON* member = properties->child; member; member = member->next) {
        std::string value = ReadValue(member, report);
        if (member->string && BarePluginPropertyName(member->string) == name) return value;
    }
    return std::nullopt;
}

std::string GetPluginPropertyValue(std::string_view set, std::string_view name,
                                   const PluginPropertyErrorReport& report) {
    return FindPluginPropertyValue(set, name, report).value_or(std::string());
}

void ReplacePluginPropertyInival(cJSON* set, std::string_view name, std::string_view value) {
    cJSON* properties = WrappedPluginProperties(set);
    if (!properties) return;
    for (cJSON* member = properties->child; member; member = member->next) {
        if (!member->string || std::string_view(member->string) != name) continue;
        if (!cJSON_IsObject(member)) return;
        const std::string text(value);
        const cJSON* inival = cJSON_GetObjectItem(member, "inival");
        // The key is copied: the old member goes with the replacement.
        const std::string key = inival && inival->string ? inival->string : "inival";
        if (inival)
            cJSON_ReplaceItemInObjectCaseSensitive(member, key.c_str(),
                                                   cJSON_CreateString(text.c_str()));
        else
            cJSON_AddItemToObject(member, key.c_str(), cJSON_CreateString(text.c_str()));
        return;
    }
}

}  // namespace qrv::config
