#include "core/LogLine.h"

#include <array>
#include <cstdio>

namespace qrv {

std::string_view LogLevelWord(int level) {
    static constexpr std::array<std::string_view, 9> kWords = {
        "", "Information", "Warning", "Error", "FATAL ERROR", "TRACE", "WRITE", "SCRIPT", "DEBUG"};
    if (level < 0 || level >= int(kWords.size())) return kWords[0];
    return kWords[size_t(level)];
}

std::string LogLinePrefix(const win::SYSTEMTIME& t, int level) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "[%04u-%02u-%02u %2u:%02u:%02u.%03u] ", unsigned(t.wYear),
                  unsigned(t.wMonth), unsigned(t.wDay), unsigned(t.wHour), unsigned(t.wMinute),
                  unsigned(t.wSecond), unsigned(t.wMilliseconds));
    std::string prefix(stamp);
    prefix += LogLevelWord(level);
    prefix += " : ";
    return prefix;
}

namespace {

bool NeedsEscape(std::string_view name, size_t i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7F || c == '%' || c == '/' || c == '\\') return true;
    if (c != '.') return false;
    return (i > 0 && name[i - 1] == '.') || (i + 1 < name.size() && name[i + 1] == '.');
}

}  // namespace

std::string EscapeLogFileName(std::string_view name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (!NeedsEscape(name, i)) {
            out += char(c);
            continue;
        }
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 0x0F];
    }
    return out;
}

std::string LogFilePath(const std::string& dataFolder, std::string_view name) {
    return dataFolder + "/SERVERLOGS/" + EscapeLogFileName(name) + ".log";
}

}  // namespace qrv
