#pragma once
// The translation file of a protocol for the interface language:
// "qrvplugin-" + the protocol in lower case + "-" + language + ".loc" in
// the plug-in folder INPOUT, found in that spelling or else in any letter
// case. Windows-1251 text; for the language "ch" a byte-order mark (UTF-8
// or UTF-16) decides, else UTF-8. The parsed table holds UTF-8.
#include <string>
#include <string_view>

#include "config/JsonDocument.h"

namespace qrv::config {

// Null when the file is missing, unreadable or no JSON, and for a protocol
// or language name that would lead out of the folder.
JsonPtr LoadPluginLocalizationFile(const std::string& inputFolder, std::string_view protocol,
                                   std::string_view language);

}  // namespace qrv::config
