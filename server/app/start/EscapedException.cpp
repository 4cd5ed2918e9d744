#include "app/start/EscapedException.h"

#include <iostream>

#include "win/CrashDumps.h"

namespace qrv::app {

void ReportEscapedException(const std::string& dataFolder, const char* what) {
    std::cerr << "qrv: an exception escaped" << (what ? std::string(": ") + what : std::string()) << std::endl;
    if (dataFolder.empty()) return;
    win::PruneCrashDumps(dataFolder);
    win::WriteCrashDump(dataFolder);
}

}  // namespace qrv::app
