#pragma once
// The own log of a node, device or tag: made at its first message in
// SERVERLOGS, named after the object, without a size cap, and written by
// level only while the matching Main switch is on.
#include <memory>
#include <string>

#include "core/Log.h"

namespace qrv {

class TCoreContext;

// False when bit 0 of createLogFile is clear or server-wide file logging is
// off; otherwise writes the text at the level (1 LogInfo, 2 LogWarning,
// 3 LogError, 5 LogTrace, 6 LogWrite, 7 LogScript; 4, 8 and others write
// nothing), creating `log` for `name` on first use, and answers true.
// Failures of the file are swallowed.
bool WriteObjectLog(TCoreContext& context, std::unique_ptr<TLog>& log, int createLogFile,
                    const std::string& name, int level, const std::string& text);

}  // namespace qrv
