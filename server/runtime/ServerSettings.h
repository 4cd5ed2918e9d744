#pragma once
// The Main settings the run-time core does not read itself. They keep the
// values of the last reading until the next build or until the Main page
// stores new ones.
#include <string>

namespace qrv {

struct TServerSettings {
    // FPPrecisionKoefficient as given; the core's precision is its working
    // value (this one when in 0 to 15, else 6).
    int RequestedPrecision = 6;
    bool EditorUndoRedo = true;
    // The file-log switch the property pages consult.
    bool CreateLogFile = false;
    // Level switch "tracedebug": Server.log only.
    bool LogDebug = false;
    bool OpenFromTray = true;
    bool MinimizedWindow = false;
    bool RemoteAccess = false;
    std::string RemoteLogin;
    std::string RemotePsw;
    // "string", "int32" or anything else (native 64-bit) for OPC DA.
    std::string ConversionOPCDAInt64 = "string";
    std::string ConversionOPCHDAInt64 = "string";
};

// The working precision for a requested one.
inline int WorkingPrecision(int requested) {
    return requested >= 0 && requested <= 15 ? requested : 6;
}

}  // namespace qrv
