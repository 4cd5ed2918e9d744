#pragma once
// What a failed device or node script leaves behind. The script is not run
// again in the run, so the values of the tags it feeds freeze: from the
// failure on they are served with a bad quality (configuration error) by
// every side, and the failure goes to the system messages as well as to the
// script messages, where publish lines would soon push it out of view.
// Called on the node thread, at the call that returned the failure.
#include <string>

#include "core/CoreTypes.h"

namespace qrv {

// Only the first failure of a script acts; later calls do nothing.
void ShowFailedDeviceScript(TBaseDevice& device, const std::string& error);
void ShowFailedNodeScript(TCommNode& node, const std::string& error);

}  // namespace qrv
