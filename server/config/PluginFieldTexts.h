#pragma once
// Texts of the protocol property fields: the get-string descriptor of a
// property name and the captions of a plug-in's translation table.
#include <cjson/cJSON.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace qrv::config {

// "{#sff:first:second#}rest" gives "sff", first, second, rest (second
// empty without its ":"); any other kind, or a text without both "{#" and
// "#}", gives nothing.
std::optional<std::array<std::string, 4>> ParseGetStringDescriptor(std::string_view text);

// The translation of a caption: under the table's member "dt", the first
// member "ls" whose first item is the text gives its second item (both
// non-empty strings, exact case). The text itself without a match or
// without a table.
std::string TranslatePluginText(const cJSON* table, const std::string& text);

}  // namespace qrv::config
