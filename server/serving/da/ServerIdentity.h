#pragma once
// The identities of the server: the class identifier, ProgID and
// description under which the OPC DA and the OPC HDA server register and
// serve, and the name and display name of the service. Set once at program
// start from the identity file, read by the registration and the servers.
#include <string>
#include <string_view>

#include "com/Types.h"

namespace qrv::serving {

struct TComServerIdentity {
    com::CLSID ClassId;
    std::string ProgId;
    std::string Description;
};

class TServerIdentity {
public:
    // The built-in identities.
    TServerIdentity();

    // Replace the identity of one server. A class identifier that is no GUID
    // in braces throws std::invalid_argument and changes nothing. The DA
    // ProgID and description keep at most MaxNameLength characters; the HDA
    // texts have no limit.
    void SetDAServerIdentity(std::string_view classId, std::string_view progId, std::string_view description);
    void SetHDAServerIdentity(std::string_view classId, std::string_view progId, std::string_view description);
    // Each name keeps at most MaxNameLength characters.
    void SetServiceNames(std::string_view name, std::string_view displayName);

    const TComServerIdentity& DAServer() const { return da_; }
    const TComServerIdentity& HDAServer() const { return hda_; }
    const std::string& GetServiceName() const { return serviceName_; }
    const std::string& GetServiceDisplayName() const { return serviceDisplayName_; }

    // Characters (not bytes) that fit a name buffer of 256 bytes.
    static constexpr size_t MaxNameLength = 255;

private:
    TComServerIdentity da_;
    TComServerIdentity hda_;
    std::string serviceName_;
    std::string serviceDisplayName_;
};

}  // namespace qrv::serving
