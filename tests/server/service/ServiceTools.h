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

    // Sets the variables in this process, which the script inherits.
    void Export() const {
        setenv("FAKE", folder.Path().c_str(), 1);
        setenv("QRV_UNIT_DIR", Units().c_str(), 1);
        setenv("QRV_SYSTEMCTL", Path("systemctl").c_str(), 1);
        setenv("QRV_USERADD", Path("useradd").c_str(), 1);
        setenv("QRV_ID", Path("id").c_str(), 1);
    }

    TTempFolder folder;

private:
    void Script(const std::string& name, const std::string& body) const {
        const std::string path = folder / name;
        WriteWholeFile(path, "#!/bin/bash\n" + body + "\n");
        chmod(path.c_str(), 0755);
    }
};

}  // namespace qrv::service::testing
