#pragma once
// The MMS PDUs of an association wrapped in the session, presentation and
// ACSE layers above the transport, and unwrapped again: the connect TSDU
// with the initiate request, the peer's answer, data TSDUs, and the
// release. Pure functions of bytes.
#include <optional>
#include <span>
#include <variant>

#include "iec61850/mms/MmsPdu.h"

namespace iec61850::client {

using ber::Bytes;

// Presentation contexts the association proposes.
constexpr int64_t kAcseContext = 1;
constexpr int64_t kMmsContext = 3;

Bytes ConnectTsdu(const mms::InitiateRequestPdu& initiate);

enum class AnswerKind { Accepted, Refused, Malformed };

struct ConnectAnswer {
    AnswerKind kind = AnswerKind::Malformed;
    // The initiate response of an accepted association.
    std::optional<mms::InitiateResponsePdu> initiate;
};

// The peer's answer to the connect TSDU: accepted with an initiate
// response, or refused (by the session, presentation, ACSE or MMS).
ConnectAnswer DecodeConnectAnswer(std::span<const uint8_t> tsdu);

Bytes DataTsdu(const mms::MmsPdu& pdu);

// A TSDU of an open association: an MMS PDU, or the end of the association
// (the peer's abort, disconnect or finish), or something malformed.
struct DataEnd {};
struct DataMalformed {};
using DataReceived = std::variant<mms::MmsPdu, DataEnd, DataMalformed>;
DataReceived DecodeDataTsdu(std::span<const uint8_t> tsdu);

// The release request (finish, with the ACSE release request).
Bytes ReleaseTsdu();
// True for a disconnect carrying a release response.
bool IsReleaseResponse(std::span<const uint8_t> tsdu);

}  // namespace iec61850::client
