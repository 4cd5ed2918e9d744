/*
 * Defines the PDUs as plain value types, with two levels of variants: MmsPdu selects the PDU, and
 * inside a confirmed PDU the service variant selects the request or response body. The tags are
 * not stored, because the encoder derives them from the alternative held. EncodeMmsPdu and
 * DecodeMmsPdu are the way between these values and octets, and the defaulted comparisons let two
 * PDUs be compared as a whole.
 */
#pragma once
// The MMS PDUs an IEC 61850 client sends and receives: initiate, conclude,
// confirmed requests, responses and errors of GetNameList, Read,
// GetVariableAccessAttributes and GetNamedVariableListAttributes, and
// reject. Unconfirmed PDUs are recognised but not looked into.
#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "MmsTypes.h"

namespace iec61850::mms {

// ObjectClass basic values used by the client.
constexpr int64_t kNamedVariable = 0;
constexpr int64_t kNamedVariableList = 2;
constexpr int64_t kDomain = 9;

// Shared by the initiate request, where the values are proposals, and the initiate response, where
// they are the negotiated result. An empty optional is distinct from a stated 0 and compares
// unequal to it.
struct InitiateParameters {
    std::optional<int64_t> localDetail;
    int64_t maxServOutstandingCalling = 1;
    int64_t maxServOutstandingCalled = 1;
    std::optional<int64_t> dataStructureNestingLevel;
    int64_t versionNumber = 1;
    BitString parameterCbb;
    BitString servicesSupported;
    bool operator==(const InitiateParameters&) const = default;
};

struct InitiateRequestPdu {
    InitiateParameters parameters;
    bool operator==(const InitiateRequestPdu&) const = default;
};

struct InitiateResponsePdu {
    InitiateParameters parameters;
    bool operator==(const InitiateResponsePdu&) const = default;
};

// ServiceError: the error class (its tag, 0 vmd-state .. 12 others) and
// the code within it.
struct ServiceError {
    // Becomes the context tag number on the wire, so it must lie in 0 to 12 for the decoder to
    // accept it again.
    int64_t errorClass = 0;
    int64_t code = 0;
    bool operator==(const ServiceError&) const = default;
};

namespace error_class {
constexpr int64_t kDefinition = 2;
constexpr int64_t kService = 4;
constexpr int64_t kAccess = 7;
}  // namespace error_class

struct InitiateErrorPdu {
    ServiceError error;
    bool operator==(const InitiateErrorPdu&) const = default;
};

struct GetNameListRequest {
    int64_t objectClass = kNamedVariable;
    ObjectScope scope = ObjectScope::Vmd;
    std::string domain;
    // Name after which the listing resumes. A long listing is fetched in rounds: while a response
    // has moreFollows set, the next request carries the last identifier received.
    std::optional<std::string> continueAfter;
    bool operator==(const GetNameListRequest&) const = default;
};

struct GetNameListResponse {
    std::vector<std::string> identifiers;
    // Starts as true because that is the value the standard gives an absent field.
    bool moreFollows = true;
    bool operator==(const GetNameListResponse&) const = default;
};

struct ReadRequest {
    bool variablesInResult = false;
    std::vector<ObjectName> variables;
    bool operator==(const ReadRequest&) const = default;
};

// One outcome of a read. When failure is set it decides the encoding and data is ignored;
// otherwise data holds the value. The code is a plain integer, so values outside DataAccessError
// are kept as received.
struct AccessResult {
    std::optional<int64_t> failure;  // a DataAccessError
    Data data;
    bool operator==(const AccessResult&) const = default;
};

// The results carry no names, so each one belongs to the requested variable at the same position.
struct ReadResponse {
    std::vector<AccessResult> results;
    bool operator==(const ReadResponse&) const = default;
};

struct GetVariableAccessAttributesRequest {
    ObjectName name;
    bool operator==(const GetVariableAccessAttributesRequest&) const = default;
};

struct GetVariableAccessAttributesResponse {
    bool deletable = false;
    TypeDescription type;
    bool operator==(const GetVariableAccessAttributesResponse&) const = default;
};

struct GetNamedVariableListAttributesRequest {
    ObjectName name;
    bool operator==(const GetNamedVariableListAttributesRequest&) const = default;
};

struct GetNamedVariableListAttributesResponse {
    bool deletable = false;
    std::vector<ObjectName> variables;
    bool operator==(const GetNamedVariableListAttributesResponse&) const = default;
};

using ConfirmedRequest = std::variant<GetNameListRequest, ReadRequest, GetVariableAccessAttributesRequest,
                                      GetNamedVariableListAttributesRequest>;
using ConfirmedResponse = std::variant<GetNameListResponse, ReadResponse, GetVariableAccessAttributesResponse,
                                       GetNamedVariableListAttributesResponse>;

// The invoke id comes back in the matching response or error, which is how a reply is paired with
// its request. Ids of outstanding requests must therefore differ.
struct ConfirmedRequestPdu {
    uint32_t invokeId = 0;
    ConfirmedRequest service;
    bool operator==(const ConfirmedRequestPdu&) const = default;
};

struct ConfirmedResponsePdu {
    uint32_t invokeId = 0;
    ConfirmedResponse service;
    bool operator==(const ConfirmedResponsePdu&) const = default;
};

struct ConfirmedErrorPdu {
    uint32_t invokeId = 0;
    ServiceError error;
    bool operator==(const ConfirmedErrorPdu&) const = default;
};

struct RejectPdu {
    // Empty when the reject names no invoke id, in which case it cannot be tied to one request.
    std::optional<uint32_t> originalInvokeId;
    // The rejected PDU's kind (1 confirmed request .. 11 conclude error)
    // and the reason within it.
    int64_t rejectedKind = 1;
    int64_t reason = 0;
    bool operator==(const RejectPdu&) const = default;
};

namespace reject {
// These two belong to different fields: the first is a rejectedKind, the second a reason within
// that kind. Rejecting an unknown confirmed service thus uses 1 for both.
constexpr int64_t kConfirmedRequest = 1;
constexpr int64_t kUnrecognisedService = 1;
}  // namespace reject

struct ConcludeRequestPdu {
    bool operator==(const ConcludeRequestPdu&) const = default;
};

struct ConcludeResponsePdu {
    bool operator==(const ConcludeResponsePdu&) const = default;
};

// Holds the octets inside the outer tag, without that tag and its length.
struct UnconfirmedPdu {
    Bytes content;
    bool operator==(const UnconfirmedPdu&) const = default;
};

using MmsPdu = std::variant<ConfirmedRequestPdu, ConfirmedResponsePdu, ConfirmedErrorPdu, RejectPdu,
                            InitiateRequestPdu, InitiateResponsePdu, InitiateErrorPdu, ConcludeRequestPdu,
                            ConcludeResponsePdu, UnconfirmedPdu>;

// Returns the complete PDU with its outer tag. There is no failure result, so ranges such as
// rejectedKind 1 to 11 are for the caller to keep.
Bytes EncodeMmsPdu(const MmsPdu& pdu);
// Nothing for a malformed PDU or one of a service not listed above.
std::optional<MmsPdu> DecodeMmsPdu(std::span<const uint8_t> bytes);

}  // namespace iec61850::mms
