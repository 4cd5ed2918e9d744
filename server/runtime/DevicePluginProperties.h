#pragma once
// The protocol properties of a plug-in device: every property of its
// PluginProperties set reaches the device's plug-in record as a name and a
// value text, read as the configuration reads one definition.
#include "config/PluginPropertyDefs.h"
#include "config/PropertyList.h"

namespace qrv {

class TDevice;
class TRuntimeContext;

// Sets with "properties" at the root and sets wrapping them in their first
// member are both read. A bad definition is reported and still passed on
// with what was read (its inival or "0"); a text that is no JSON passes
// nothing. Devices without a plug-in record are left alone.
void LoadPluginProperties(TDevice& device, const config::TPropertyList& list,
                          const config::PluginPropertyErrorReport& report);

// The builder's report: no box from the builder's thread, but an error
// message of the server naming the device, logged when run mode has its
// message lists.
config::PluginPropertyErrorReport LogPluginPropertyErrors(TRuntimeContext& context,
                                                          const TDevice& device);

}  // namespace qrv
