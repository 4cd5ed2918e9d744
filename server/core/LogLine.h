#pragma once
// Pieces shared by the log files: level words, the time prefix of a line,
// and the names of log files made from element names.
#include <string>
#include <string_view>

#include "win/Time.h"

namespace qrv {

// Level numbers of TLog and TDebugLog.
namespace LogLevel {
inline constexpr int Information = 1;
inline constexpr int Warning = 2;
inline constexpr int Error = 3;
inline constexpr int FatalError = 4;
inline constexpr int Trace = 5;
inline constexpr int Write = 6;
inline constexpr int Script = 7;
inline constexpr int Debug = 8;
}  // namespace LogLevel

// "Information", "Warning", ... for 1 to 8, the empty word for 0 and for
// anything outside 0 to 8.
std::string_view LogLevelWord(int level);

// "[2024-03-05  7:04:09.012] Information : " for the given local time.
std::string LogLinePrefix(const win::SYSTEMTIME& localTime, int level);

// The element name as a file name that stays inside its folder: "%", path
// separators, control characters and every "." next to another "." become
// "%" and two hex digits. Distinct names give distinct file names.
std::string EscapeLogFileName(std::string_view name);

// <data folder>/SERVERLOGS/<escaped name>.log
std::string LogFilePath(const std::string& dataFolder, std::string_view name);

}  // namespace qrv
