/*
 * Converts the bodies of the GetNamedVariableListAttributes request and response to and from BER.
 * A request body is just the encoded object name; the service tag around either body is added and
 * checked by the PDU layer. Decoding is all or nothing: one bad entry or a trailing element
 * discards the whole response.
 */
#include "MmsCodecs.h"
#include "iec61850/ber/BerWriter.h"

namespace iec61850::mms::codec {
using namespace ber;

Bytes EncodeNamedVariableListRequest(const GetNamedVariableListAttributesRequest& r) {
    return EncodeObjectName(r.name);
}

std::optional<GetNamedVariableListAttributesRequest> DecodeNamedVariableListRequest(Content content) {
    auto name = DecodeObjectNameIn(content);
    if (!name) return std::nullopt;
    return GetNamedVariableListAttributesRequest{std::move(*name)};
}

Bytes EncodeNamedVariableListResponse(const GetNamedVariableListAttributesResponse& r) {
    Bytes list;
    for (const auto& v : r.variables) {
        const Bytes b = EncodeNamedVariable(v);
        list.insert(list.end(), b.begin(), b.end());
    }
    // The deletable flag is written even when false, because the decoder requires it ahead of the
    // list.
    return Join({Boolean(Context(0), r.deletable), Tlv(ContextConstructed(1), list)});
}

std::optional<GetNamedVariableListAttributesResponse> DecodeNamedVariableListResponse(Content content) {
    Reader r(content);
    const auto deletable = r.Expect(Context(0));
    const auto list = r.Expect(ContextConstructed(1));
    const auto flag = deletable ? DecodeBoolean(deletable->content) : std::nullopt;
    if (!flag || !list || !r.AtEnd()) return std::nullopt;
    GetNamedVariableListAttributesResponse out{*flag, {}};
    Reader variables(list->content);
    while (auto v = variables.Next()) {
        auto name = DecodeNamedVariable(*v);
        if (!name) return std::nullopt;
        out.variables.push_back(std::move(*name));
    }
    // Next() comes back empty both at the end and on a malformed element. Without this check a
    // damaged list would pass as a shorter one.
    if (variables.Failed()) return std::nullopt;
    return out;
}

}  // namespace iec61850::mms::codec
