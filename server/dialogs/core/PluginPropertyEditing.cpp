#include "dialogs/core/PluginPropertyEditing.h"

#include <cstdlib>

#include "config/JsonDocument.h"
#include "win/TextCase.h"

namespace qrv::dialogs {

namespace {

config::PluginPropertyErrorReport OrSilent(const config::PluginPropertyErrorReport& report) {
    return report ? report : [](std::string_view) {};
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

long OldInteger(const std::string& text) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    return end == text.c_str() || *end != 0 ? 0 : value;
}

}  // namespace

std::string SetPluginPropertyValue(const std::string& text, std::string_view name, std::string_view value,
                                   const config::PluginPropertyErrorReport& report) {
    try {
        config::JsonPtr root = config::ParseJson(text);
        if (!root || !root->child) return text;
        cJSON* properties = cJSON_GetObjectItem(root->child, "properties");
        if (!properties) return text;
        const auto errors = OrSilent(report);
        for (cJSON* member = properties->child; member; member = member->next) {
            config::TPluginPropertyDef def;
            config::TPluginPropertyBounds bounds;
            if (!config::ReadPluginPropertyDef(member, def, bounds, errors)) continue;
            if (!member->string || name != member->string) continue;
            const std::string type = Lower(def.Type);
            const std::string old = config::JsonStringValue(cJSON_GetObjectItem(member, "inival"));
            std::string next;
            if (type == "bool") {
                const long v = value == "true" ? 1 : 0;
                if (v == OldInteger(old)) return text;
                next = std::to_string(v);
            } else if (type == "int32" || type == "uint32" || type == "float" || type == "double") {
                next = std::string(value);
            } else if (type == "string" || type == "combo" || type == "combodata") {
                if (win::TextEqualsNoCase(old, value)) return text;
                next = std::string(value);
            } else {
                return text;
            }
            if (cJSON_GetObjectItem(member, "inival"))
                cJSON_ReplaceItemInObject(member, "inival", cJSON_CreateString(next.c_str()));
            else
                cJSON_AddStringToObject(member, "inival", next.c_str());
            return config::PrintJson(root.get()).value_or(text);
        }
        return text;
    } catch (...) {
        return text;
    }
}

void ApplyPluginTypeAccess(config::TPropertyList& list, const config::PluginPropertyErrorReport&) {
    config::JsonPtr root = config::ParseJson(list.Value("PluginProperties"));
    if (!root) return;
    for (const cJSON* member = root->child; member; member = member->next) {
        if (!cJSON_IsObject(member) || !member->child) continue;
        const std::string property = Lower(config::JsonStringValue(member->child));
        const std::string type = Lower(config::JsonStringValue(cJSON_GetObjectItem(member, "type")));
        const std::string inival = config::JsonStringValue(cJSON_GetObjectItem(member, "inival"));
        if (type != "combo") continue;
        if (property == "_type_") list.SetValue("Type", inival);
        else if (property == "_access_") list.SetValue("Access", inival);
    }
}

}  // namespace qrv::dialogs
