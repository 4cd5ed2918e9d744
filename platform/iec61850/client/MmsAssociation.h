#pragma once
// One MMS association with a server: transport connection, association
// with the initiate exchange, confirmed requests matched to their answers
// by invoke ID, and the conclude and release at the end. Synchronous: each
// call waits for its answer up to the time-out. An answer that comes after
// its request timed out is dropped when it arrives. Anything malformed from
// the peer closes the connection.
#include <cstdint>
#include <optional>
#include <string>

#include "TransportLink.h"
#include "iec61850/IedTypes.h"
#include "iec61850/mms/MmsPdu.h"

namespace iec61850::client {

struct MmsAnswer {
    IedError error = IED_ERROR_OK;
    std::optional<mms::ConfirmedResponse> response;
};

class MmsAssociation {
public:
    explicit MmsAssociation(int timeoutMs) : timeoutMs_(timeoutMs) {}

    // The host is a dotted IPv4 address.
    IedError Connect(const std::string& host, uint16_t port);
    bool Connected() const { return connected_; }
    // A response of the request's own service, or the error.
    MmsAnswer Request(const mms::ConfirmedRequest& service);
    // Conclude, release and close; nothing when not connected.
    void Release();
    // Closes the transport at once.
    void Drop();

private:
    MmsAnswer Await(uint32_t invokeId, size_t service);
    IedError Lost(IedError error);

    int timeoutMs_;
    TransportLink link_;
    bool connected_ = false;
    uint32_t nextInvokeId_ = 1;
};

}  // namespace iec61850::client
