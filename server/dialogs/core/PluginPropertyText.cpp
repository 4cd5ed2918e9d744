#include "dialogs/core/PluginPropertyText.h"

#include <charconv>

#include "config/JsonDocument.h"
#include "config/PluginPropertyDefs.h"
#include "config/TextCase.h"
#include "dialogs/core/PluginJson.h"
#include "drivers/TextFold.h"

namespace qrv::dialogs {

namespace {

int IntegerOrZero(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// The new "inival" for a property of that type, or nothing when it stays.
std::optional<std::string> NewInitialValue(const std::string& type, const std::string& old,
                                           const std::string& value) {
    using config::TextEqualsNoCase;
    if (TextEqualsNoCase(type, "bool")) {
        const int wanted = value == "true" ? 1 : 0;
        if (wanted == IntegerOrZero(old)) return std::nullopt;
        return std::to_string(wanted);
    }
    for (const char* numeric : {"int32", "uint32", "float", "double"})
        if (TextEqualsNoCase(type, numeric)) return value;
    for (const char* text : {"string", "combo", "combodata"})
        if (TextEqualsNoCase(type, text)) {
            if (TextEqualsNoCase(old, value)) return std::nullopt;
            return value;
        }
    return std::nullopt;
}

}  // namespace

std::string SetPluginPropertyValue(IDialogHost& host, const std::string& text, const std::string& property,
                                   const std::string& value) {
    const config::JsonPtr root = config::ParseJson(text);
    if (!root || !root->child) return text;
    cJSON* properties = cJSON_GetObjectItem(root->child, "properties");
    if (!properties) return text;
    const config::PluginPropertyErrorReport report = [&host](std::string_view literal) {
        host.ShowServerMessage(host.TranslateText(literal));
    };
    for (cJSON* member = properties->child; member; member = member->next) {
        config::TPluginPropertyDef def;
        config::TPluginPropertyBounds bounds;
        if (!config::ReadPluginPropertyDef(member, def, bounds, report)) continue;
        if (def.Name != property) continue;
        // The old value as written: the reader normalises some of them.
        cJSON* inival = cJSON_GetObjectItem(member, "inival");
        const std::optional<std::string> replacement =
            NewInitialValue(def.Type, config::JsonStringValue(inival), value);
        if (!replacement || !inival) return text;
        const std::string key = inival->string;
        cJSON_ReplaceItemInObjectCaseSensitive(member, key.c_str(), cJSON_CreateString(replacement->c_str()));
        return config::PrintJson(root.get()).value_or(text);
    }
    return text;
}

void ApplyPluginTypeAccess(config::TPropertyList& list) {
    const config::JsonPtr root = config::ParseJson(list.Value("PluginProperties"));
    if (!root) return;
    for (const cJSON* member = root->child; member; member = member->next) {
        if (!cJSON_IsObject(member) || !cJSON_IsString(member->child)) continue;
        if (!config::TextEqualsNoCase(MemberText(member, "type"), "combo")) continue;
        const std::string name = drivers::ToLowerText(config::JsonStringValue(member->child));
        if (name == "_type_") list.SetValue("Type", MemberText(member, "inival"));
        else if (name == "_access_") list.SetValue("Access", MemberText(member, "inival"));
    }
}

}  // namespace qrv::dialogs
