/*
 * Encodes and decodes the bodies of the Read service. A request is an optional flag and a list of
 * named variables; a response is a list in which each entry is either a failure code or a Data
 * value. Entries keep their order in both directions, which matters because results are matched to
 * variables by position.
 */
#include "MmsCodecs.h"
#include "iec61850/ber/BerWriter.h"

namespace iec61850::mms::codec {
namespace {

using namespace ber;

std::optional<AccessResult> DecodeAccessResult(const Element& e) {
    AccessResult result;
    // Data alternatives are numbered from 1, so a primitive tag 0 can only be a failure code.
    // Everything else is passed to DecodeData.
    if (e.tag == Context(0)) {
        result.failure = DecodeInteger(e.content);
        if (!result.failure) return std::nullopt;
        return result;
    }
    auto data = DecodeData(e);
    if (!data) return std::nullopt;
    result.data = std::move(*data);
    return result;
}

}  // namespace

Bytes EncodeReadRequest(const ReadRequest& r) {
    Bytes list;
    for (const auto& v : r.variables) {
        const Bytes b = EncodeNamedVariable(v);
        list.insert(list.end(), b.begin(), b.end());
    }
    // A false flag is left out, and the decoder reads its absence as false. The list is wrapped
    // twice: [1] marks the variable specification and the inner [0] selects its list-of-variables
    // form.
    return Join({r.variablesInResult ? Boolean(Context(0), true) : Bytes{},
                 Tlv(ContextConstructed(1), Tlv(ContextConstructed(0), list))});
}

std::optional<ReadRequest> DecodeReadRequest(Content content) {
    ReadRequest out;
    Reader r(content);
    if (auto with = r.NextIf(Context(0))) {
        const auto b = DecodeBoolean(with->content);
        if (!b) return std::nullopt;
        out.variablesInResult = *b;
    }
    const auto desc = r.Expect(ContextConstructed(1));
    if (!desc || !r.AtEnd()) return std::nullopt;
    Reader choice(desc->content);
    // Only the list-of-variables form is accepted; a read that refers to a named variable list
    // gives nothing.
    const auto list = choice.Expect(ContextConstructed(0));
    if (!list || !choice.AtEnd()) return std::nullopt;
    Reader variables(list->content);
    while (auto v = variables.Next()) {
        auto name = DecodeNamedVariable(*v);
        if (!name) return std::nullopt;
        out.variables.push_back(std::move(*name));
    }
    if (variables.Failed()) return std::nullopt;
    return out;
}

Bytes EncodeReadResponse(const ReadResponse& r) {
    Bytes list;
    for (const auto& result : r.results) {
        // Neither form needs a wrapper, since the entry's own tag tells the decoder which it is.
        const Bytes b = result.failure ? Integer(Context(0), *result.failure) : EncodeData(result.data);
        list.insert(list.end(), b.begin(), b.end());
    }
    return Tlv(ContextConstructed(1), list);
}

std::optional<ReadResponse> DecodeReadResponse(Content content) {
    ReadResponse out;
    Reader r(content);
    r.NextIf(ContextConstructed(0));  // the list of variables read, when repeated
    const auto list = r.Expect(ContextConstructed(1));
    if (!list || !r.AtEnd()) return std::nullopt;
    Reader results(list->content);
    while (auto e = results.Next()) {
        auto result = DecodeAccessResult(*e);
        if (!result) return std::nullopt;
        out.results.push_back(std::move(*result));
    }
    if (results.Failed()) return std::nullopt;
    return out;
}

}  // namespace iec61850::mms::codec
