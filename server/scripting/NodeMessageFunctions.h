#pragma once
// Messages of scripts and plug-in devices into the message views and logs.
#include <string>

namespace qrv {

class TBaseDevice;

// Posts the text at the level "script" for the device, with the source
// "node.device"; nothing for a null device or without a router.
void LogDeviceScriptMessage(TBaseDevice* device, const std::string& text);

}  // namespace qrv
