#pragma once
// `SendAndReceiveData` and `SendAndReceiveDataByMask` of the table `server`:
// a script's request/answer transaction through the node thread of its
// node, raw or by masks with DCON, Modbus CRC or LRC checks.
#include <lua.hpp>

namespace qrv {

const luaL_Reg* TransactionFunctionsOfServer();

}  // namespace qrv
