#pragma once
// Writer of server.cfg: 28 CR LF lines of XML declared Windows-1251.
#include <string>

#include "config/WindowSettings.h"

namespace qrv::config {

// The file's text (UTF-8 here; the file holds its Windows-1251 bytes).
std::string ServerCfgText(const WindowSettings& settings);
// Writes the whole file, replacing it only when complete; false on failure,
// which callers ignore.
bool SaveServerCfg(const std::string& path, const WindowSettings& settings);
// Writes the file from the settings when it does not exist yet.
bool EnsureServerCfg(const std::string& path, const WindowSettings& settings);

}  // namespace qrv::config
