#pragma once
// cJSON trees with owners, and their text forms. In memory every JSON text
// is UTF-8; files hold Windows-1251 and are converted at the file boundary.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <cjson/cJSON.h>

namespace qrv::config {

struct JsonDeleter {
    void operator()(cJSON* json) const { cJSON_Delete(json); }
};
using JsonPtr = std::unique_ptr<cJSON, JsonDeleter>;

JsonPtr MakeJsonObject();
// Null when the text is no JSON.
JsonPtr ParseJson(std::string_view utf8);
// The indented form; nothing when printing fails.
std::optional<std::string> PrintJson(const cJSON* json);

// The string value of a member, or empty for a member that is no string.
std::string JsonStringValue(const cJSON* member);

// Windows-1251 bytes of files <-> UTF-8 texts in memory. Characters that
// Windows-1251 lacks become "?".
std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);

}  // namespace qrv::config
