#pragma once
// Appending to a log file and its size cap: once a file has grown past the
// cap it keeps only the lines that begin after the line holding the byte at
// the middle of the cap, moved to the front in place with one small buffer.
#include <cstdint>
#include <string>

namespace qrv {

// Appends the line at the end of the open file, then trims the file when
// it is past a cap of capKB kilobytes (0 or less: no cap). False when the
// line could not be written.
bool AppendLogLine(int fd, const std::string& line, int capKB);

// True when a file of oldSize bytes that has just grown by `added` bytes is
// past a cap of capKB kilobytes (a cap of 0 or less is none).
bool IsPastLogCap(int64_t oldSize, int64_t added, int capKB);

// Trims the open file `fd` to its newer half. Stops where a seek, read or
// write fails and cuts the file to what was moved so far.
void TrimLogFileToNewerHalf(int fd, int capKB);

}  // namespace qrv
