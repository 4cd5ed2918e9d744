#pragma once
// The registration switches of the command line. Only the first argument
// counts: upper-cased, it is searched for each switch text in the order of
// the enumeration, and the first one that occurs anywhere in it wins (so
// "/REGSERVERASSERVICE" is found before "/REGSERVER", which it contains).
#include <string>
#include <vector>

namespace qrv::app {

enum class TStartSwitch { None, UnregServer, WCopyRegServer, RegServerAsService, RegServer, Run };

TStartSwitch FindStartSwitch(const std::vector<std::string>& arguments);

}  // namespace qrv::app
