// Typed readers of a property set with defaults.
#include <cstdint>
#include <cstring>

#include "JsonNode.h"
#include "NumberText.h"
#include "Texts.h"

namespace {

// The key without a "{#...#}" prefix.
const char* BareKey(const char* key) {
    const char* close = std::strstr(key, "#}");
    return close && std::strstr(key, "{#") ? close + 2 : key;
}

// The text of the first member whose bare key equals key; null when there is
// none or its value is not a string.
const char* PropertyText(qrv_Object* properties, const char* key) {
    const cJSON* set = qrv::Node(properties);
    if (!set || !key) return nullptr;
    for (const cJSON* member = set->child; member; member = member->next) {
        if (!member->string || std::strcmp(BareKey(member->string), key) != 0) continue;
        return cJSON_IsString(member) ? member->valuestring : nullptr;
    }
    return nullptr;
}

bool IsWord(const char* text, const char* lower, const char* title, const char* upper) {
    return !std::strcmp(text, lower) || !std::strcmp(text, title) || !std::strcmp(text, upper);
}

}  // namespace

extern "C" {

bool qrv_property_as_bool(qrv_Object* properties, const char* key, bool defaultValue) {
    const char* text = PropertyText(properties, key);
    if (!text) return defaultValue;
    if (IsWord(text, "true", "True", "TRUE")) return true;
    if (IsWord(text, "false", "False", "FALSE")) return false;
    int64_t number = 0;
    if (!qrv::ScanInt64(text, number) || number < INT32_MIN || number > INT32_MAX) return defaultValue;
    return number != 0;
}

OpcQX_Int32 qrv_property_as_int(qrv_Object* properties, const char* key, OpcQX_Int32 defaultValue) {
    int64_t number = 0;
    if (!qrv::ScanInt64(PropertyText(properties, key), number)) return defaultValue;
    if (number < INT32_MIN || number > INT32_MAX) return defaultValue;
    return OpcQX_Int32(number);
}

OpcQX_UInt32 qrv_property_as_uint(qrv_Object* properties, const char* key, OpcQX_UInt32 defaultValue) {
    int64_t number = 0;
    if (!qrv::ScanInt64(PropertyText(properties, key), number)) return defaultValue;
    if (number < INT32_MIN || number > int64_t(UINT32_MAX)) return defaultValue;
    return OpcQX_UInt32(number);
}

OpcQX_Float qrv_property_as_float(qrv_Object* properties, const char* key, OpcQX_Float defaultValue) {
    float number = 0.0f;
    return qrv::ScanFloat(PropertyText(properties, key), number) ? number : defaultValue;
}

OpcQX_Double qrv_property_as_double(qrv_Object* properties, const char* key, OpcQX_Double defaultValue) {
    double number = 0.0;
    return qrv::ScanDouble(PropertyText(properties, key), number) ? number : defaultValue;
}

char* qrv_property_as_string(qrv_Object* properties, const char* key, const char* defaultValue) {
    const char* text = PropertyText(properties, key);
    return qrv::CopyText(qrv::IsEmpty(text) ? defaultValue : text);
}

}  // extern "C"
