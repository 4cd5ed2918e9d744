#pragma once
// The translation file (.loc): a JSON skeleton for translators with one
// "ls" message per visible property description of the protocol under
// "dt" and a fixed empty one under "rt". Windows-1251, CR LF after every
// line; messages are JSON-escaped, so the file stays JSON.
#include <string>
#include <unordered_map>

#include "model/ProtocolTree.h"

namespace qrv::drivercraft {

// The translations a translator gave (msgid to msgstr, UTF-8).
using TranslatedTexts = std::unordered_map<std::string, std::string>;

// The file's text in memory (UTF-8): each description whose property has
// "visible" exactly "true" once, in the order first met in pre-order, with
// its kept translation or an empty one.
std::string BuildTranslationText(const ProtocolTree& tree, const TranslatedTexts& kept = {});
// The filled "dt" messages of a translation file; none when it is missing
// or no JSON.
TranslatedTexts ReadTranslatedTexts(const std::string& path);
// Rewrites the file with the tree's messages, keeping what a translator
// already filled in; replaces it only when the whole text was written.
bool SaveTranslationFile(const ProtocolTree& tree, const std::string& path);

}  // namespace qrv::drivercraft
