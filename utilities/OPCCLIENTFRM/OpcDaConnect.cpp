/*
 * Turns a server text into a live OPC server interface. The text is split into host, ProgID and
 * optional CLSID; a missing CLSID is looked up in the OPC server list of that host, and the server
 * is then created. An empty host chooses the local path, a named one the remote path, even when it
 * names this machine.
 */
#include "OpcDaConnect.h"

#include "OpcClientFrm.h"
#include "com/ClassObjects.h"
#include "com/Guid.h"
#include "com/ServerList.h"
#include "win/TextCodec.h"

namespace qrv::opcclient {

using namespace com;

std::optional<TServerText> ParseServerText(const std::string& text) {
    TServerText result;
    std::string rest = text;
    // The CLSID piece is cut off first, because in a text without a host its backslashes would be
    // taken for the host separator. "PC1\Srv.1\\" plus a CLSID leaves "PC1\Srv.1", which gives
    // host PC1 and ProgID Srv.1.
    const size_t two = text.find("\\\\");
    // Exactly two pieces around "\\" give an explicit CLSID.
    if (two != std::string::npos && text.find("\\\\", two + 2) == std::string::npos) {
        auto clsid = GuidFromText(std::string_view(text).substr(two + 2));
        if (!clsid) return std::nullopt;
        result.Clsid = *clsid;
        rest = text.substr(0, two);
    }
    const size_t one = rest.find('\\');
    if (one == std::string::npos) {
        result.ProgId = rest;
    } else {
        // Only the host is cut to 256 characters; the ProgID still starts right after the
        // separator.
        result.Host = rest.substr(0, std::min<size_t>(one, 256));
        result.ProgId = rest.substr(one + 1);
    }
    return result;
}

namespace {

// The result points into info and name, so both must live until the activation call returns. A
// null result means this machine.
COSERVERINFO* HostInfo(COSERVERINFO& info, std::u16string& name, const std::string& host) {
    // This machine's own name reaches the local sockets.
    name = win::Utf8ToUtf16(!host.empty() && host == LocalComputerName() ? "localhost" : host);
    if (name.empty()) return nullptr;
    info.pwszName = name.data();
    return &info;
}

}  // namespace

std::optional<CLSID> LookupServerClassId(const std::string& host, const std::string& progId) {
    COSERVERINFO info;
    std::u16string name;
    MULTI_QI result;
    result.pIID = &IOPCServerList::Iid;
    if (FAILED(CoCreateInstanceEx(CLSID_OpcServerList, nullptr, CLSCTX_ALL, HostInfo(info, name, host), 1, &result)))
        return std::nullopt;
    auto list = TComPtr<IOPCServerList>::Attach(static_cast<IOPCServerList*>(result.pItf));
    // Zeroed so that a call which succeeds without filling it in counts as not found below.
    CLSID clsid{};
    if (FAILED(list->CLSIDFromProgID(win::Utf8ToUtf16(progId).c_str(), &clsid)) || clsid.Data1 == 0)
        return std::nullopt;
    return clsid;
}

bool ConnectOpcServer(const std::string& text, TComPtr<IOPCServer>& server,
                      const std::function<void(const std::string&)>& log) {
    auto line = [&](const std::string& s) {
        if (log) log(s);
    };
    // An old connection is dropped before parsing, so a text that cannot be parsed also leaves the
    // caller with an empty pointer.
    server.Reset();
    const auto parsed = ParseServerText(text);
    if (!parsed) return false;
    if (parsed->Host.empty()) {
        CLSID clsid{};
        if (parsed->Clsid) {
            clsid = *parsed->Clsid;
        } else {
            line("CLSIDFromProgID");
            auto found = LookupServerClassId("", parsed->ProgId);
            if (!found) {
                line("Error CLSIDFromProgID");
                return false;
            }
            clsid = *found;
        }
        line("CoCreateInstance");
        if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IOPCServer::Iid, server.OutVoid())) || !server) {
            line("Error CoCreateInstance");
            return false;
        }
        return true;
    }
    CLSID clsid{};
    if (parsed->Clsid) {
        clsid = *parsed->Clsid;
    } else {
        line("REMCLSIDFromProgID");
        auto found = LookupServerClassId(parsed->Host, parsed->ProgId);
        if (!found) {
            line("Error REMCLSIDFromProgID");
            return false;
        }
        clsid = *found;
    }
    line("CoClassCreator::CreateRemote");
    COSERVERINFO info;
    std::u16string name;
    MULTI_QI result;
    result.pIID = &IOPCServer::Iid;
    // The call can succeed as a whole while the one requested interface failed, hence the separate
    // checks of hr and pItf.
    if (FAILED(CoCreateInstanceEx(clsid, nullptr, CLSCTX_REMOTE_SERVER, HostInfo(info, name, parsed->Host), 1,
                                  &result)) ||
        FAILED(result.hr) || !result.pItf) {
        line("Error CoClassCreator::CreateRemote");
        return false;
    }
    server = TComPtr<IOPCServer>::Attach(static_cast<IOPCServer*>(result.pItf));
    return true;
}

}  // namespace qrv::opcclient
