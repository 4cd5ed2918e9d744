#pragma once
// The codecs of the parts of MMS PDUs, used by the PDU codec. Encoders of a
// service give the content of its element (inside the service's tag);
// decoders take that content and give nothing when it is malformed.
#include <optional>
#include <span>

#include "MmsPdu.h"
#include "iec61850/IedTypes.h"
#include "iec61850/ber/BerReader.h"

namespace iec61850::mms::codec {

using Content = std::span<const uint8_t>;

// Data and type descriptions are decoded this many levels deep; an array
// or structure below is kept without its elements, marked beyondNesting,
// so that a well-formed PDU still decodes.
constexpr int kMaxNesting = kMaxTypeNesting;

// ObjectName, the CHOICE element itself.
Bytes EncodeObjectName(const ObjectName& name);
std::optional<ObjectName> DecodeObjectName(const ber::Element& e);
// An element holding exactly one ObjectName.
std::optional<ObjectName> DecodeObjectNameIn(Content content);

Bytes EncodeData(const Data& data);
std::optional<Data> DecodeData(const ber::Element& e, int depth = 0);

Bytes EncodeTypeDescription(const TypeDescription& type);
std::optional<TypeDescription> DecodeTypeDescription(const ber::Element& e, int depth = 0);

Bytes EncodeInitiate(const InitiateParameters& p);
std::optional<InitiateParameters> DecodeInitiate(Content content);

Bytes EncodeServiceError(const ServiceError& error);
std::optional<ServiceError> DecodeServiceError(Content content);
Bytes EncodeReject(const RejectPdu& reject);
std::optional<RejectPdu> DecodeReject(Content content);

Bytes EncodeGetNameListRequest(const GetNameListRequest& r);
std::optional<GetNameListRequest> DecodeGetNameListRequest(Content content);
Bytes EncodeGetNameListResponse(const GetNameListResponse& r);
std::optional<GetNameListResponse> DecodeGetNameListResponse(Content content);

Bytes EncodeReadRequest(const ReadRequest& r);
std::optional<ReadRequest> DecodeReadRequest(Content content);
Bytes EncodeReadResponse(const ReadResponse& r);
std::optional<ReadResponse> DecodeReadResponse(Content content);

Bytes EncodeVariableAccessAttributesRequest(const GetVariableAccessAttributesRequest& r);
std::optional<GetVariableAccessAttributesRequest> DecodeVariableAccessAttributesRequest(Content content);
Bytes EncodeVariableAccessAttributesResponse(const GetVariableAccessAttributesResponse& r);
std::optional<GetVariableAccessAttributesResponse> DecodeVariableAccessAttributesResponse(Content content);

Bytes EncodeNamedVariableListRequest(const GetNamedVariableListAttributesRequest& r);
std::optional<GetNamedVariableListAttributesRequest> DecodeNamedVariableListRequest(Content content);
Bytes EncodeNamedVariableListResponse(const GetNamedVariableListAttributesResponse& r);
std::optional<GetNamedVariableListAttributesResponse> DecodeNamedVariableListResponse(Content content);

// A VariableDescription naming a variable: the SEQUENCE of a list of
// variables (variableDescription, no alternate access).
Bytes EncodeNamedVariable(const ObjectName& name);
std::optional<ObjectName> DecodeNamedVariable(const ber::Element& e);

}  // namespace iec61850::mms::codec
