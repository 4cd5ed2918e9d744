#pragma once
// The server texts of the OPC DA utility and the connection they name:
// ProgID, ProgID + "\\" + CLSID, host + "\" + ProgID and
// host + "\" + ProgID + "\\" + CLSID ("\\" two backslashes).
#include <functional>
#include <optional>
#include <string>

#include "com/OpcDa.h"
#include "com/Unknown.h"

namespace qrv::opcclient {

struct TServerText {
    std::string Host;    // empty: this machine
    std::string ProgId;  // the text before "\\" without the host
    std::optional<com::CLSID> Clsid;
};

// Parses the text; nullopt when the piece after "\\" is no CLSID.
std::optional<TServerText> ParseServerText(const std::string& text);

// The CLSID of a ProgID from the server list of the host; nullopt when it
// is not found or its first 32-bit part is 0.
std::optional<com::CLSID> LookupServerClassId(const std::string& host, const std::string& progId);

// The connection sequence of the form and the watchdog: every step is
// logged before it runs (when a log is given) and its failure after it.
// False on any failure.
bool ConnectOpcServer(const std::string& text, com::TComPtr<com::IOPCServer>& server,
                      const std::function<void(const std::string&)>& log = {});

}  // namespace qrv::opcclient
