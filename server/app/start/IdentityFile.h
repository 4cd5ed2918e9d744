#pragma once
// The identity file locale/REG.REG of the program folder: lines 1 to 3 the
// OPC DA class identifier, ProgID and description, lines 4 to 6 the same of
// OPC HDA, line 7 unused, lines 8 and 9 the service name and display name,
// line 10 the name of the instance mutex. A group applies when all its lines
// exist and are not empty and its first line is not "NONE" (both exact).
// Windows-1251 text, or UTF-8 or UTF-16 by its byte-order mark.
#include <optional>
#include <string>
#include <vector>

#include "serving/da/ServerIdentity.h"

namespace qrv::app {

// The lines of a text file read as above; none when it cannot be read.
std::optional<std::vector<std::string>> ReadTextFileLines(const std::string& path);

// Applies the groups in the order DA, HDA, service names, mutex name. Any
// failure (a missing file or line, a class identifier that is no GUID)
// ends the reading silently; groups applied before stay applied. The
// mutex name of line 10, or none.
std::optional<std::string> ReadIdentityFile(const std::string& path, serving::TServerIdentity& identity);

}  // namespace qrv::app
