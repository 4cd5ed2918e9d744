#include "config/JsonDocument.h"

#include <cstdlib>

#include "win/TextCodec.h"

namespace qrv::config {

JsonPtr MakeJsonObject() { return JsonPtr(cJSON_CreateObject()); }

JsonPtr ParseJson(std::string_view utf8) {
    return JsonPtr(cJSON_ParseWithLength(utf8.data(), utf8.size()));
}

std::optional<std::string> PrintJson(const cJSON* json) {
    char* text = cJSON_Print(json);
    if (!text) return std::nullopt;
    std::string result(text);
    cJSON_free(text);
    return result;
}

std::string JsonStringValue(const cJSON* member) {
    return cJSON_IsString(member) && member->valuestring ? std::string(member->valuestring)
                                                         : std::string();
}

std::string AnsiToUtf8(std::string_view ansi) { return win::Windows1251ToUtf8(ansi); }

std::string Utf8ToAnsi(std::string_view utf8) { return win::Utf8ToWindows1251(utf8); }

}  // namespace qrv::config
