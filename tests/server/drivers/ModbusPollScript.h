#pragma once
// The script of a device "Dev" of a node "N" of the protocol "SCRIPT" that
// polls TModbusTcpServer.
namespace qrv::drivers::testing {

// Reads `n` holding registers from 0 of unit 1 in one transaction of
// exactly 9 + 2n answer bytes and writes them into the tags R0.. of the
// device. Every event function is present: a missing one stops the
// device's script for the run.
inline constexpr const char* kModbusPollScript = R"(
local tid = 0
function OnInit() end
function OnAfterReading() end
function OnBeforeReading()
  local n = 3
  tid = (tid + 1) % 65536
  local request = {math.floor(tid / 256), tid % 256, 0, 0, 0, 6, 1, 3, 0, 0, 0, n}
  local r = {server.SendAndReceiveDataByMask(0, #request, nil, request, nil, 9 + 2 * n)}
  if r[1] ~= 9 + 2 * n then return end
  local b = r[2]
  for i = 0, n - 1 do
    server.WriteTag('N.Dev.R' .. i, (b[10 + 2 * i] % 256) * 256 + b[11 + 2 * i] % 256)
  end
end
)";

}  // namespace qrv::drivers::testing
