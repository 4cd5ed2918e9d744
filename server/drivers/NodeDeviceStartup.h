#pragma once
// The start-up and close steps every node driver takes with its node's
// devices and the node's script: once before the first cycle, the
// devices are attached to the thread, plug-in devices load their library
// (their subdevices linked to the device's record) and the scripts run
// OnInit; at the end the scripts run OnClose and the plug-ins are closed
// and unloaded. Shared by the node drivers; node thread only.
namespace qrv {
class TCommands;
}

namespace qrv::drivers {

// Node script event (0..3); a failure becomes a "script" node message.
void RunNodeScriptEvent(TCommands& thread, int event);
// Nothing unless the node is enabled and starts for the first time; false
// then.
bool StartNodeDevices(TCommands& thread);
// Nothing unless the node is enabled.
void CloseNodeDevices(TCommands& thread);

}  // namespace qrv::drivers
