#pragma once
// _PluginProperties: one accepted protocol package of the plug-in
// catalogue: its texts, templates and description, the node kinds it runs
// on, its default connection texts, the library loaded for it, what the
// library's OPCQX_PLUGIN_CREATE returned, its protocol lock and the state
// of its global initialisation.
//
// Filled once by the catalogue build on the main thread; afterwards only
// GlobalInitDone and GlobalInitResult change, under ProtocolLock.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "qrvPlugin.h"
#include "win/Sync.h"

namespace qrv::drivers {

// Node-kind flags of a package.
namespace NodeKind {
inline constexpr uint32_t Program = 0x01;
inline constexpr uint32_t Com = 0x02;
inline constexpr uint32_t TcpIp = 0x04;
inline constexpr uint32_t Udp = 0x08;
inline constexpr uint32_t ComSlave = 0x20;
inline constexpr uint32_t TcpIpSlave = 0x40;
inline constexpr uint32_t UdpSlave = 0x80;
}  // namespace NodeKind

inline constexpr const char* DefaultComConnection = "1;4;3;0;0;100;0";
inline constexpr const char* DefaultTcpConnection = "127.0.0.1;502;10;100";

// Lines "template name=template text".
using TTemplateList = std::vector<std::string>;

struct _PluginProperties {
    _PluginProperties() = default;
    _PluginProperties(const _PluginProperties&) = delete;
    _PluginProperties& operator=(const _PluginProperties&) = delete;

    // Null when reading the package failed; only entries with one are kept.
    PluginInfo* ProtocolInfo = nullptr;
    // The "Properties" entry parsed; null when absent, not JSON, or naming
    // an element against the server's name rule.
    qrv_Object* Description = nullptr;
    // Why the description was not taken, naming the package and the entry;
    // empty when it was taken or is absent.
    std::string DescriptionFault;
    int32_t Reserved1 = 0;
    int32_t Reserved2 = 0;
    // The library loaded for the catalogue (dlopen handle).
    void* Library = nullptr;
    // Made once with the entry; guards the global init and close.
    win::TCriticalSection ProtocolLock;
    // Protocol name in upper case, from the library's file name.
    std::string Name;
    std::optional<TTemplateList> ImportTemplates;
    bool UseUtil = false;
    std::optional<TTemplateList> ExportTemplates;
    uint32_t NodeKinds = 0;
    std::string LicenceText;
    std::string ProtocolDescription;
    std::string ShortProtocolDescription;
    std::string DriverDescription;
    int32_t Reserved3 = 0;
    std::string ComDefault = DefaultComConnection;
    std::string TcpIpDefault = DefaultTcpConnection;
    std::string UdpDefault = DefaultTcpConnection;
    std::string ComSlaveDefault = DefaultComConnection;
    std::string TcpIpSlaveDefault = DefaultTcpConnection;
    std::string UdpSlaveDefault = DefaultTcpConnection;
    bool GlobalInitDone = false;
    int32_t GlobalInitResult = 0;
    OpcQX_GlobalInitEntryPoint GlobalInit = nullptr;
    OpcQX_GlobalCloseEntryPoint GlobalClose = nullptr;
};

}  // namespace qrv::drivers
