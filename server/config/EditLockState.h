#pragma once
// The configuration edit lock: set by the project loader, read and changed
// by the main window, the edit-password dialog and the server root page.
#include <string>

#include "config/ConfigMarkers.h"

namespace qrv::config {

struct EditLockState {
    std::string CfgPsw = kNoPasswordMarker;  // edit password, or the no-password marker
    bool CfgPswOn = false;                   // the configuration carries an edit password
    bool CfgEditEnabled = false;             // the password was given since loading
    bool CfgTampered = false;                // the loaded file failed its consistency check
};

}  // namespace qrv::config
