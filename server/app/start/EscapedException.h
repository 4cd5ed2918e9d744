#pragma once
// An exception that escaped program start or an event handler: the server
// cannot go on, so it leaves a dump report and the caller ends the process
// with exit code 1.
#include <string>

namespace qrv::app {

inline constexpr int EscapedExceptionExitCode = 1;

// One line naming the exception (`what` may be null) on stderr, then the
// dumps of the data folder pruned and a dump without exception record
// written; no dump while the data folder is not known yet.
void ReportEscapedException(const std::string& dataFolder, const char* what);

}  // namespace qrv::app
