#pragma once
// Run-time objects the core names before the subsystems that define them
// exist in the same build: they are only passed on as pointers here.
#include <cstdint>

namespace qrv {

class TTeg;          // run-time tag
class TBaseDevice;   // run-time device
class TModbus;       // root of the run-time model
struct _ZaprosFT;    // request record of a tag

class TCommNode;
class TCommands;
class INodeDevice;

// The main window's handle as the shell hands it out.
using TWindowHandle = uintptr_t;

}  // namespace qrv
