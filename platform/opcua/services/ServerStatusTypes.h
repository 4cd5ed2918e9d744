/*
 * Defines the structured value with which the server reports its state, clock and build. BuildInfo
 * is nested inline in the status, so changing its Visit order shifts the fields that follow it
 * there too.
 */
#pragma once
// ServerStatusDataType and BuildInfo, read by clients at connect.
#include "services/Structure.h"

namespace opcua {

enum class ServerState : int32_t {
    Running = 0,
    Failed = 1,
    NoConfiguration = 2,
    Suspended = 3,
    Shutdown = 4,
    Test = 5,
    CommunicationFault = 6,
    Unknown = 7,
};

struct BuildInfo {
    // Used when a BuildInfo is sent as a value of its own; inside ServerStatusDataType the id is
    // not written.
    static constexpr uint32_t kBinaryEncodingId = 340;
    std::string productUri;
    std::string manufacturerName;
    std::string productName;
    std::string softwareVersion;
    std::string buildNumber;
    DateTime buildDate = 0;
    template <typename V>
    void Visit(V& v) {
        v(productUri), v(manufacturerName), v(productName), v(softwareVersion), v(buildNumber), v(buildDate);
    }
};

struct ServerStatusDataType {
    static constexpr uint32_t kBinaryEncodingId = 864;
    DateTime startTime = 0;
    DateTime currentTime = 0;
    ServerState state = ServerState::Running;
    BuildInfo buildInfo;
    // Meaningful, like the reason below, while state is Shutdown.
    uint32_t secondsTillShutdown = 0;
    LocalizedText shutdownReason;
    template <typename V>
    void Visit(V& v) {
        v(startTime), v(currentTime), v(state), v(buildInfo), v(secondsTillShutdown), v(shutdownReason);
    }
};

}  // namespace opcua
