#pragma once
// Reading of a gettext .mo catalogue (either byte order). The data comes
// from a file on disk: every offset and length is checked against it.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qrv {

// Original text to translation, both UTF-8. A catalogue whose header names
// the charset windows-1251 (or cp1251) is converted; any other is taken as
// UTF-8. Of a plural entry the singular and its first form are kept; the
// header entry and empty translations are left out. Nothing for data that
// is not a well-formed catalogue.
std::optional<std::unordered_map<std::string, std::string>> ParseMoCatalogue(std::string_view data);

}  // namespace qrv
