#pragma once
// The script of a device of the protocol "SCRIPT" on a TCPIP node that
// polls TModbusTcpServer.
#include <string>
#include <vector>

namespace qrv::drivers::testing {

// Reads one holding register from 0 of unit 1 per tag of `tags` (full tag
// names, in order) in one transaction of exactly 9 + 2n answer bytes and
// writes them into those tags. Every event function is present: a missing
// one stops the device's script for the run.
inline std::string ModbusPollScript(const std::vector<std::string>& tags) {
    std::string names;
    for (const std::string& tag : tags) names += (names.empty() ? "'" : ", '") + tag + "'";
    return "\nlocal tid = 0\nlocal tags = {" + names + "}\n" + R"(function OnInit() end
function OnAfterReading() end
function OnBeforeReading()
  local n = #tags
  tid = (tid + 1) % 65536
  local request = {math.floor(tid / 256), tid % 256, 0, 0, 0, 6, 1, 3, 0, 0, 0, n}
  local r = {server.SendAndReceiveDataByMask(0, #request, nil, request, nil, 9 + 2 * n)}
  if r[1] ~= 9 + 2 * n then return end
  local b = r[2]
  for i = 0, n - 1 do
    server.WriteTag(tags[i + 1], (b[10 + 2 * i] % 256) * 256 + b[11 + 2 * i] % 256)
  end
end
)";
}

// The poll of three registers into the tags R0.. of the device "Dev" of the
// node "N".
inline std::string ModbusPollScript() { return ModbusPollScript({"N.Dev.R0", "N.Dev.R1", "N.Dev.R2"}); }

}  // namespace qrv::drivers::testing
