/*
 * Defines the headers that open service requests and responses, and the fault that replaces a
 * response when a call fails as a whole.
 */
#pragma once
// Request and response headers and the service fault.
#include "services/Structure.h"

namespace opcua {

struct RequestHeader {
    // Names the session by the token issued in CreateSessionResponse; it is null while no session
    // exists.
    NodeId authenticationToken;
    DateTime timestamp = 0;
    uint32_t requestHandle = 0;
    uint32_t returnDiagnostics = 0;
    std::string auditEntryId;
    uint32_t timeoutHint = 0;
    ExtensionObject additionalHeader;
    template <typename V>
    void Visit(V& v) {
        v(authenticationToken), v(timestamp), v(requestHandle), v(returnDiagnostics), v(auditEntryId),
            v(timeoutHint), v(additionalHeader);
    }
};

struct ResponseHeader {
    DateTime timestamp = 0;
    // Copied from the request so that the client can pair the answer with its call.
    uint32_t requestHandle = 0;
    StatusCode serviceResult = 0;
    DiagnosticInfo serviceDiagnostics;
    std::vector<std::string> stringTable;
    ExtensionObject additionalHeader;
    template <typename V>
    void Visit(V& v) {
        v(timestamp), v(requestHandle), v(serviceResult), v(serviceDiagnostics), v(stringTable), v(additionalHeader);
    }
};

// Its own encoding id lets a client expecting another response recognise the failure before
// decoding the rest.
struct ServiceFault {
    static constexpr uint32_t kBinaryEncodingId = 397;
    ResponseHeader responseHeader;
    template <typename V>
    void Visit(V& v) {
        v(responseHeader);
    }
};

}  // namespace opcua
