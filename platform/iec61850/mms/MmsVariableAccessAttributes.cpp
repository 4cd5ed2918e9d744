/*
 * Converts the request and response bodies of the MMS GetVariableAccessAttributes service to and
 * from BER. The encoders wrap the output of the object-name and type-description codecs in context
 * tags; the decoders unwrap those tags, pass the inner part on and return nothing as soon as a
 * step fails.
 */
#include "MmsCodecs.h"
#include "iec61850/ber/BerWriter.h"

namespace iec61850::mms::codec {
using namespace ber;

Bytes EncodeVariableAccessAttributesRequest(const GetVariableAccessAttributesRequest& r) {
    return Tlv(ContextConstructed(0), EncodeObjectName(r.name));
}

std::optional<GetVariableAccessAttributesRequest> DecodeVariableAccessAttributesRequest(Content content) {
    Reader r(content);
    const auto name = r.Expect(ContextConstructed(0));
    if (!name || !r.AtEnd()) return std::nullopt;
    auto object = DecodeObjectNameIn(name->content);
    if (!object) return std::nullopt;
    return GetVariableAccessAttributesRequest{std::move(*object)};
}

Bytes EncodeVariableAccessAttributesResponse(const GetVariableAccessAttributesResponse& r) {
    return Join({Boolean(Context(0), r.deletable), Tlv(ContextConstructed(2), EncodeTypeDescription(r.type))});
}

std::optional<GetVariableAccessAttributesResponse> DecodeVariableAccessAttributesResponse(Content content) {
    Reader r(content);
    const auto deletable = r.Expect(Context(0));
    r.NextIf(ContextConstructed(1));  // an address, not used
    const auto type = r.Expect(ContextConstructed(2));
    if (!deletable || !type) return std::nullopt;
    // Trailing elements are read and dropped, so r.Failed() below still catches malformed bytes
    // after the type.
    while (r.Next()) {
    }
    const auto flag = DecodeBoolean(deletable->content);
    Reader inner(type->content);
    // The explicit tag must hold exactly one element, which goes to the type decoder whole, tag
    // included.
    const auto desc = inner.Next();
    if (r.Failed() || !flag || !desc || !inner.AtEnd()) return std::nullopt;
    auto decoded = DecodeTypeDescription(*desc);
    if (!decoded) return std::nullopt;
    return GetVariableAccessAttributesResponse{*flag, std::move(*decoded)};
}

}  // namespace iec61850::mms::codec
