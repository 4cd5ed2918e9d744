#pragma once
// Recording stand-ins for systemctl, useradd and id in a temporary folder,
// and the environment that points the install script at them and at a
// temporary unit folder, so that no test touches the real system.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/TempFolder.h"

namespace qrv::service::testing {

// Whether user qrv, in none of the path's owners or groups, may search every
// folder down to the path, as the install script meets the modes.
inline bool OthersMaySearch(const std::filesystem::path& path) {
    std::filesystem::path step;
    for (const auto& part : std::filesystem::absolute(path)) {
        step /= part;
        struct stat status {};
        if (::stat(step.c_str(), &status) != 0 || !(status.st_mode & S_IXOTH)) return false;
    }
    return true;
}

// A temporary folder whose programs user qrv can reach: the system's
// temporary folder when it can (a TMPDIR in a home folder of mode 0700 is
// closed to it), else /tmp when that can, else the system's one.
inline std::filesystem::path ServiceUserTempBase() {
    const std::filesystem::path system = std::filesystem::temp_directory_path();
    for (const std::filesystem::path& base : {system, std::filesystem::path("/tmp")})
        if (OthersMaySearch(base)) return base;
    return system;
}

// Why a test that installs a program for user qrv cannot run here; empty
// when it can.
inline std::string NoServiceUserTempReason() {
    if (OthersMaySearch(ServiceUserTempBase())) return {};
    return "neither " + std::filesystem::temp_directory_path().string() +
           " nor /tmp is open to user qrv down to it, so no program can be put where qrv may run it";
}

class TFakeServiceTools {
public:
    TFakeServiceTools() {
        std::filesystem::create_directories(Units());
        Script("systemctl", R"sh(echo "$*" >> "$FAKE/systemctl.log"
case $1 in
  show)
    unit=${@: -1}
    if [ -f "$FAKE/units/$unit" ]; then
      echo LoadState=loaded
      echo "ActiveState=$(cat "$FAKE/state" 2>/dev/null || echo inactive)"
    else
      echo LoadState=not-found
      echo ActiveState=inactive
    fi ;;
  stop) echo deactivating > "$FAKE/state"; echo inactive > "$FAKE/state.next" ;;
  is-system-running) cat "$FAKE/system" 2>/dev/null || echo running ;;
esac
# A stop takes one status query to finish.
if [ "$1" = show ] && [ -f "$FAKE/state.next" ] && [ "$(cat "$FAKE/state")" = deactivating ]; then
  mv "$FAKE/state.next" "$FAKE/state"
fi
exit 0)sh");
        Script("useradd", R"(echo "$*" >> "$FAKE/useradd.log"; touch "$FAKE/user")");
        Script("id", R"([ -f "$FAKE/user" ])");
    }

    std::string Units() const { return folder / "units"; }
    std::string Path(const std::string& name) const { return folder / name; }
    std::string Read(const std::string& name) const { return ReadWholeFile(folder / name); }
    void SetState(const std::string& state) const { WriteWholeFile(folder / "state", state + "\n"); }
    // What "systemctl is-system-running" answers ("running" unless set).
    void SetSystem(const std::string& state) const { WriteWholeFile(folder / "system", state + "\n"); }

    // Sets the variables in this process, which the script inherits.
    void Export() const {
        setenv("FAKE", folder.Path().c_str(), 1);
        setenv("QRV_UNIT_DIR", Units().c_str(), 1);
        setenv("QRV_SYSTEMCTL", Path("systemctl").c_str(), 1);
        setenv("QRV_USERADD", Path("useradd").c_str(), 1);
        setenv("QRV_ID", Path("id").c_str(), 1);
    }

    // Where user qrv can reach the programs the tests install.
    TTempFolder folder{ServiceUserTempBase()};

private:
    void Script(const std::string& name, const std::string& body) const {
        const std::string path = folder / name;
        WriteWholeFile(path, "#!/bin/bash\n" + body + "\n");
        chmod(path.c_str(), 0755);
    }
};

}  // namespace qrv::service::testing
