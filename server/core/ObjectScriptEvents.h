#pragma once
// The event runners of device and tag scripts as the node thread calls
// them. The scripting subsystem implements IObjectScriptEvents and sets it
// in the run's device context; each runner returns the failure text, empty
// when nothing failed or nothing ran, and logs nothing itself. The runners
// of a tag also take the tag's history step after its reading or write.
#include <string>

#include "core/CoreTypes.h"

namespace qrv {

// Event code of a tag's OnRead (read script) and OnWrite (write script);
// the others are those of ScriptEvent.
inline constexpr int kTagScriptValueEvent = 4;

class IObjectScriptEvents {
public:
    virtual ~IObjectScriptEvents() = default;

    // Device script: 0 OnInit, 1 OnBeforeReading, 2 OnAfterReading, 3 OnClose.
    virtual std::string RunScriptEvent(TBaseDevice& device, int event) = 0;
    // Tag read script: 0 OnInit, 3 OnClose, 4 OnRead.
    virtual std::string RunReadScript(TTeg& tag, int event) = 0;
    // Tag write script: 0 OnInit, 3 OnClose, 4 OnWrite.
    virtual std::string RunWriteScript(TTeg& tag, int event) = 0;
};

// Through the runners of the device's context. Without runners a device
// event does nothing, and a tag's event 4 takes only the history step.
std::string RunDeviceScriptEvent(TBaseDevice& device, int event);
std::string RunTagReadScript(TTeg& tag, int event);
std::string RunTagWriteScript(TTeg& tag, int event);

}  // namespace qrv
