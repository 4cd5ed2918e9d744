#include "dialogs/core/PluginJson.h"

#include "config/JsonDocument.h"
#include "config/TextCase.h"

namespace qrv::dialogs {

std::string MemberText(const cJSON* object, const char* name) {
    return config::JsonStringValue(Member(object, name));
}

int MemberCount(const cJSON* object) {
    return object && (cJSON_IsObject(object) || cJSON_IsArray(object)) ? cJSON_GetArraySize(object) : 0;
}

const cJSON* MemberAt(const cJSON* object, int position) {
    if (position < 0 || position >= MemberCount(object)) return nullptr;
    return cJSON_GetArrayItem(object, position);
}

bool MemberIsTrue(const cJSON* object, const char* name) { return MemberText(object, name) == "true"; }

bool MemberIsTrueNoCase(const cJSON* object, const char* name) {
    return config::TextEqualsNoCase(MemberText(object, name), "true");
}

const cJSON* CatalogueDescription(const drivers::TPluginCatalogue* catalogue, int position) {
    if (!catalogue) return nullptr;
    // A description node of the plug-in interface is a node of the JSON library.
    return reinterpret_cast<const cJSON*>(catalogue->GetPluginDescription(position));
}

std::string PrintWrapped(const std::string& name, const cJSON* value) {
    config::JsonPtr wrapper = config::MakeJsonObject();
    cJSON* copy = value ? cJSON_Duplicate(value, 1) : cJSON_CreateObject();
    if (!copy) return std::string();
    cJSON_AddItemToObject(wrapper.get(), name.c_str(), copy);
    return config::PrintJson(wrapper.get()).value_or(std::string());
}

}  // namespace qrv::dialogs
