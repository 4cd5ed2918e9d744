#pragma once
// Reading the Main element (the server root) into the process-wide
// settings, the same way for the run-time and the design-time build.
#include "config/PropertyList.h"
#include "core/RunSettings.h"
#include "runtime/ServerSettings.h"

namespace qrv {

class TModbus;

// Reads every Main setting in a fixed order. With a model root (the
// run-time build) the file-log switch also goes into the core (the model's
// switch, which the object logs consult), and MaxSizeRecords and
// MaxSizeDisplay into the root. Posts no message.
void ReadMainSettings(const config::TPropertyList& main, TMainSettings& core,
                      TServerSettings& server, TModbus* root);

}  // namespace qrv
