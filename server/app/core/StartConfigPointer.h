#pragma once
// The start-configuration pointer "__startconfigqxp__" in SERVERCFG: its
// first line names the start configuration relative to SERVERCFG. The file
// is Windows-1251 text; a line ending in CR (a file made on Windows) is
// read without it.
#include <optional>
#include <string>

namespace qrv::app {

inline constexpr const char* ConfigFolderName = "SERVERCFG";
inline constexpr const char* StartConfigPointerName = "__startconfigqxp__";

// dataFolder + "/SERVERCFG/__startconfigqxp__".
std::string StartConfigPointerPath(const std::string& dataFolder);

// The first line as UTF-8: nothing when the file does not exist or cannot
// be read, an empty text for an empty file.
std::optional<std::string> ReadStartConfigPointer(const std::string& pointerPath);

// The project the pointer names: dataFolder + "/SERVERCFG/" + its first line
// (a sub-path is joined as it stands); empty for a missing, unreadable or
// empty pointer.
std::string StartConfigCandidate(const std::string& dataFolder);

}  // namespace qrv::app
