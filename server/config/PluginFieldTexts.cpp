#include "config/PluginFieldTexts.h"

namespace qrv::config {

namespace {

constexpr std::string_view kStart = "{#";
constexpr std::string_view kEnd = "#}";

// A non-empty string item, or null.
const char* NonEmptyString(const cJSON* item) {
    if (!cJSON_IsString(item) || !item->valuestring || !*item->valuestring) return nullptr;
    return item->valuestring;
}

}  // namespace

std::optional<std::array<std::string, 4>> ParseGetStringDescriptor(std::string_view text) {
    const size_t end = text.find(kEnd);
    if (text.find(kStart) == text.npos || end == text.npos || end < kStart.size())
        return std::nullopt;
    const std::string_view body = text.substr(kStart.size(), end - kStart.size());
    const size_t colon = body.find(':');
    if (colon == body.npos || body.substr(0, colon) != "sff") return std::nullopt;
    const std::string_view args = body.substr(colon + 1);
    const size_t second = args.find(':');
    return std::array<std::string, 4>{
        "sff", std::string(args.substr(0, second)),
        second == args.npos ? std::string() : std::string(args.substr(second + 1)),
        std::string(text.substr(end + kEnd.size()))};
}

std::string TranslatePluginText(const cJSON* table, const std::string& text) {
    const cJSON* pairs = table ? cJSON_GetObjectItemCaseSensitive(table, "dt") : nullptr;
    if (!pairs) return text;
    for (const cJSON* pair = pairs->child; pair; pair = pair->next) {
        if (!pair->string || std::string_view(pair->string) != "ls") continue;
        const char* source = NonEmptyString(cJSON_GetArrayItem(pair, 0));
        const char* translation = NonEmptyString(cJSON_GetArrayItem(pair, 1));
        if (source && translation && text == source) return translation;
    }
    return text;
}

}  // namespace qrv::config
