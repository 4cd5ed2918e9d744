/*
 * Turns whole MMS PDUs into BER and back, leaving the service bodies to the codec functions.
 * Encoding visits the PDU variant, writes the outer context tag and, for confirmed PDUs, the
 * invoke id and the tagged service. Decoding goes the other way: the outer tag picks a PDU
 * decoder, which splits off the invoke id and hands the service element to a second dispatch on
 * its tag. A failure at any level comes back as an empty optional, so no partly decoded PDU is
 * returned.
 */
#include "MmsPdu.h"

#include "MmsCodecs.h"
#include "iec61850/ber/BerWriter.h"

namespace iec61850::mms {
namespace {

using namespace ber;
using codec::Content;

constexpr Tag kInvokeId = Universal(universal::kInteger);
constexpr Tag kModifiers = kSequenceTag;

// The context tags of the PDU alternatives.
enum PduTag : uint32_t {
    kConfirmedRequest = 0,
    kConfirmedResponse = 1,
    kConfirmedError = 2,
    kUnconfirmed = 3,
    kReject = 4,
    // Tags 5 to 7 have no entry here, so a PDU carrying one of them ends in the default branch of
    // DecodeConstructed.
    kInitiateRequest = 8,
    kInitiateResponse = 9,
    kInitiateError = 10,
    kConcludeRequest = 11,
    kConcludeResponse = 12,
};

// The context tags of the services.
enum ServiceTag : uint32_t {
    kGetNameList = 1,
    kRead = 4,
    kGetVariableAccessAttributes = 6,
    kGetNamedVariableListAttributes = 12,
};

// Picks the service tag from the alternative held. The last alternative is fetched without a test,
// so a type added to ConfirmedRequest needs its own branch before it, or std::get throws
// std::bad_variant_access.
Bytes EncodeService(const ConfirmedRequest& s) {
    if (const auto* r = std::get_if<GetNameListRequest>(&s))
        return Tlv(ContextConstructed(kGetNameList), codec::EncodeGetNameListRequest(*r));
    if (const auto* r = std::get_if<ReadRequest>(&s))
        return Tlv(ContextConstructed(kRead), codec::EncodeReadRequest(*r));
    if (const auto* r = std::get_if<GetVariableAccessAttributesRequest>(&s))
        return Tlv(ContextConstructed(kGetVariableAccessAttributes),
                       codec::EncodeVariableAccessAttributesRequest(*r));
    return Tlv(ContextConstructed(kGetNamedVariableListAttributes),
                   codec::EncodeNamedVariableListRequest(std::get<GetNamedVariableListAttributesRequest>(s)));
}

// Mirrors the request overload and must use the same tag per service, since a response names its
// service by that tag alone. The last alternative is again taken without a test.
Bytes EncodeService(const ConfirmedResponse& s) {
    if (const auto* r = std::get_if<GetNameListResponse>(&s))
        return Tlv(ContextConstructed(kGetNameList), codec::EncodeGetNameListResponse(*r));
    if (const auto* r = std::get_if<ReadResponse>(&s))
        return Tlv(ContextConstructed(kRead), codec::EncodeReadResponse(*r));
    if (const auto* r = std::get_if<GetVariableAccessAttributesResponse>(&s))
        return Tlv(ContextConstructed(kGetVariableAccessAttributes),
                       codec::EncodeVariableAccessAttributesResponse(*r));
    return Tlv(ContextConstructed(kGetNamedVariableListAttributes),
                   codec::EncodeNamedVariableListResponse(std::get<GetNamedVariableListAttributesResponse>(s)));
}

// Lifts an optional of one concrete type into an optional of the variant T that can hold it, for
// example ReadRequest into ConfirmedRequest. An empty input stays empty, which lets the
// dispatchers return a codec's result in one line.
template <typename T>
std::optional<T> Widen(auto decoded) {
    if (!decoded) return std::nullopt;
    return T(std::move(*decoded));
}

std::optional<ConfirmedRequest> DecodeRequestService(const Element& e) {
    // The switch looks at the number alone, so class and form are checked first. Otherwise a
    // universal element numbered 4 would be taken for a Read.
    if (!e.tag.constructed || e.tag.cls != TagClass::Context) return std::nullopt;
    switch (e.tag.number) {
        case kGetNameList: return Widen<ConfirmedRequest>(codec::DecodeGetNameListRequest(e.content));
        case kRead: return Widen<ConfirmedRequest>(codec::DecodeReadRequest(e.content));
        case kGetVariableAccessAttributes:
            return Widen<ConfirmedRequest>(codec::DecodeVariableAccessAttributesRequest(e.content));
        case kGetNamedVariableListAttributes:
            return Widen<ConfirmedRequest>(codec::DecodeNamedVariableListRequest(e.content));
        default: return std::nullopt;
    }
}

// Response counterpart of DecodeRequestService. It goes by the tag in the response only; whether
// that is the service that was asked for is left to the caller, who knows the invoke id.
std::optional<ConfirmedResponse> DecodeResponseService(const Element& e) {
    if (!e.tag.constructed || e.tag.cls != TagClass::Context) return std::nullopt;
    switch (e.tag.number) {
        case kGetNameList: return Widen<ConfirmedResponse>(codec::DecodeGetNameListResponse(e.content));
        case kRead: return Widen<ConfirmedResponse>(codec::DecodeReadResponse(e.content));
        case kGetVariableAccessAttributes:
            return Widen<ConfirmedResponse>(codec::DecodeVariableAccessAttributesResponse(e.content));
        case kGetNamedVariableListAttributes:
            return Widen<ConfirmedResponse>(codec::DecodeNamedVariableListResponse(e.content));
        default: return std::nullopt;
    }
}

std::optional<uint32_t> InvokeId(const Element& e) {
    const auto value = DecodeUnsigned(e.content);
    // The decoded value can be wider than 32 bits. Without the bound, 4294967296 would be cut to
    // invoke id 0 and could be matched to the wrong request.
    if (!value || *value > UINT32_MAX) return std::nullopt;
    return uint32_t(*value);
}

std::optional<MmsPdu> DecodeConfirmedRequest(Content content) {
    Reader r(content);
    const auto id = r.Expect(kInvokeId);
    // The optional modifier list comes between the id and the service. It has to be stepped over,
    // or Next() would return it as the service; its content is not kept.
    r.NextIf(kModifiers);
    const auto service = r.Next();
    if (!id || !service || !r.AtEnd()) return std::nullopt;
    const auto invokeId = InvokeId(*id);
    auto decoded = DecodeRequestService(*service);
    if (!invokeId || !decoded) return std::nullopt;
    return ConfirmedRequestPdu{*invokeId, std::move(*decoded)};
}

// Same shape as a confirmed request but with no modifier list, so the service must follow the
// invoke id directly.
std::optional<MmsPdu> DecodeConfirmedResponse(Content content) {
    Reader r(content);
    const auto id = r.Expect(kInvokeId);
    const auto service = r.Next();
    if (!id || !service || !r.AtEnd()) return std::nullopt;
    const auto invokeId = InvokeId(*id);
    auto decoded = DecodeResponseService(*service);
    if (!invokeId || !decoded) return std::nullopt;
    return ConfirmedResponsePdu{*invokeId, std::move(*decoded)};
}

std::optional<MmsPdu> DecodeConfirmedError(Content content) {
    Reader r(content);
    // Here the invoke id has context tag 0 instead of the universal integer tag used in requests
    // and responses. InvokeId() reads the content only, so it serves both forms.
    const auto id = r.Expect(Context(0));
    r.NextIf(Context(1));  // modifier position
    const auto error = r.Expect(ContextConstructed(2));
    if (!id || !error || !r.AtEnd()) return std::nullopt;
    const auto invokeId = InvokeId(*id);
    const auto decoded = codec::DecodeServiceError(error->content);
    if (!invokeId || !decoded) return std::nullopt;
    return ConfirmedErrorPdu{*invokeId, *decoded};
}

// Visitor for EncodeMmsPdu with one overload per alternative of MmsPdu. A new alternative without
// an overload here stops std::visit from compiling.
struct Encoder {
    Bytes operator()(const ConfirmedRequestPdu& p) const {
        return Constructed(ContextConstructed(kConfirmedRequest),
                           {Unsigned(kInvokeId, p.invokeId), EncodeService(p.service)});
    }
    Bytes operator()(const ConfirmedResponsePdu& p) const {
        return Constructed(ContextConstructed(kConfirmedResponse),
                           {Unsigned(kInvokeId, p.invokeId), EncodeService(p.service)});
    }
    Bytes operator()(const ConfirmedErrorPdu& p) const {
        return Constructed(ContextConstructed(kConfirmedError),
                           {Unsigned(Context(0), p.invokeId),
                            Tlv(ContextConstructed(2), codec::EncodeServiceError(p.error))});
    }
    Bytes operator()(const RejectPdu& p) const { return Tlv(ContextConstructed(kReject), codec::EncodeReject(p)); }
    Bytes operator()(const InitiateRequestPdu& p) const {
        return Tlv(ContextConstructed(kInitiateRequest), codec::EncodeInitiate(p.parameters));
    }
    Bytes operator()(const InitiateResponsePdu& p) const {
        return Tlv(ContextConstructed(kInitiateResponse), codec::EncodeInitiate(p.parameters));
    }
    Bytes operator()(const InitiateErrorPdu& p) const {
        return Tlv(ContextConstructed(kInitiateError), codec::EncodeServiceError(p.error));
    }
    // The conclude PDUs have no content and use a primitive tag, unlike the other PDUs. That is
    // why DecodeMmsPdu handles them outside DecodeConstructed.
    Bytes operator()(const ConcludeRequestPdu&) const { return Null(Context(kConcludeRequest)); }
    Bytes operator()(const ConcludeResponsePdu&) const { return Null(Context(kConcludeResponse)); }
    // The content is already encoded and goes out unchanged under the outer tag, the reverse of
    // what DecodeConstructed stores.
    Bytes operator()(const UnconfirmedPdu& p) const { return Tlv(ContextConstructed(kUnconfirmed), p.content); }
};

std::optional<MmsPdu> DecodeConstructed(uint32_t tag, Content content) {
    switch (tag) {
        case kConfirmedRequest: return DecodeConfirmedRequest(content);
        case kConfirmedResponse: return DecodeConfirmedResponse(content);
        case kConfirmedError: return DecodeConfirmedError(content);
        // Kept as raw octets without parsing, so the content itself cannot make this branch fail.
        case kUnconfirmed: return UnconfirmedPdu{Copy(content)};
        case kReject: return Widen<MmsPdu>(codec::DecodeReject(content));
        // Initiate request and response share one parameter codec; the outer tag alone decides
        // which PDU type is built.
        case kInitiateRequest: {
            auto p = codec::DecodeInitiate(content);
            if (!p) return std::nullopt;
            return InitiateRequestPdu{std::move(*p)};
        }
        case kInitiateResponse: {
            auto p = codec::DecodeInitiate(content);
            if (!p) return std::nullopt;
            return InitiateResponsePdu{std::move(*p)};
        }
        case kInitiateError: {
            const auto e = codec::DecodeServiceError(content);
            if (!e) return std::nullopt;
            return InitiateErrorPdu{*e};
        }
        default: return std::nullopt;
    }
}

}  // namespace

Bytes EncodeMmsPdu(const MmsPdu& pdu) { return std::visit(Encoder{}, pdu); }

std::optional<MmsPdu> DecodeMmsPdu(std::span<const uint8_t> bytes) {
    Reader r(bytes);
    const auto e = r.Next();
    // The input must be exactly one context-class element. Trailing octets fail the decode, so the
    // caller has to pass one complete PDU at a time.
    if (!e || !r.AtEnd() || e->tag.cls != TagClass::Context) return std::nullopt;
    if (e->tag.constructed) return DecodeConstructed(e->tag.number, e->content);
    // Primitive elements are accepted only as conclude PDUs, which must have null content.
    if (!IsNull(e->content)) return std::nullopt;
    if (e->tag.number == kConcludeRequest) return ConcludeRequestPdu{};
    if (e->tag.number == kConcludeResponse) return ConcludeResponsePdu{};
    return std::nullopt;
}

}  // namespace iec61850::mms
