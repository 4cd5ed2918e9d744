#pragma once
// The translation file (.loc): a JSON skeleton for translators with one
// "ls" message per visible property description of the protocol under
// "dt" and a fixed empty one under "rt". Windows-1251, CR LF after every
// line; messages are JSON-escaped, so the file stays JSON.
#include <string>

#include "model/ProtocolTree.h"

namespace qrv::drivercraft {

// The file's text in memory (UTF-8): each description whose property has
// "visible" exactly "true" once, in the order first met in pre-order.
std::string BuildTranslationText(const ProtocolTree& tree);
// Replaces the file only when the whole text was written; false otherwise.
bool SaveTranslationFile(const ProtocolTree& tree, const std::string& path);

}  // namespace qrv::drivercraft
