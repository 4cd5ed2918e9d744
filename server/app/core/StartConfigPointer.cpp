/*
 * Finds the configuration to start with: builds the pointer's path, reads and decodes its first
 * line and joins that to the same folder. Whether the named project exists is not checked here.
 */
#include "app/core/StartConfigPointer.h"

#include "win/Files.h"
#include "win/TextCodec.h"

namespace qrv::app {

std::string StartConfigPointerPath(const std::string& dataFolder) {
    return dataFolder + "/" + ConfigFolderName + "/" + StartConfigPointerName;
}

std::optional<std::string> ReadStartConfigPointer(const std::string& pointerPath) {
    if (!win::FileExists(pointerPath)) return std::nullopt;
    const std::optional<std::string> bytes = win::ReadFile(pointerPath);
    if (!bytes) return std::nullopt;
    // Without a line break find returns npos, and substr then takes the whole text.
    std::string line = bytes->substr(0, bytes->find('\n'));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return win::Windows1251ToUtf8(line);
}

std::string StartConfigCandidate(const std::string& dataFolder) {
    const std::optional<std::string> line = ReadStartConfigPointer(StartConfigPointerPath(dataFolder));
    if (!line || line->empty()) return {};
    return dataFolder + "/" + ConfigFolderName + "/" + *line;
}

}  // namespace qrv::app
