#pragma once
// The programs as `cmake --install` places this build into a prefix: the
// tests that start a program run it from that tree (or from the build's
// program folder), never from copies of their own.
#include <fcntl.h>

#include <string>

#include "win/Process.h"
#include "win/UniqueFd.h"

namespace qrvtest {

// Installs into `prefix`; the program folder in it, or empty when the
// install failed (its output is then in `prefix`.log).
inline std::string InstallBuild(const std::string& prefix) {
    const std::string log = prefix + ".log";
    win::TUniqueFd out(::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    win::ProcessStart start{QRV_CMAKE, {QRV_CMAKE, "--install", QRV_BUILD_DIR, "--prefix", prefix}, "", std::nullopt,
                            out.Get(), out.Get()};
    win::TProcess install;
    if (install.Start(start) != 0) return "";
    const auto exit = install.Wait(120000);
    if (!exit) install.Terminate();
    return exit && exit->code == 0 ? prefix + "/" + QRV_PROGRAM_FOLDER_DESTINATION : "";
}

}  // namespace qrvtest
