#pragma once
// The device control functions of `server`: poll requests, update checks,
// fields of the bound device, Sleep that wakes on termination, skipped
// cycles and switching nodes and devices on and off.
#include <lua.hpp>

namespace qrv {

const luaL_Reg* DeviceControlFunctions();

}  // namespace qrv
