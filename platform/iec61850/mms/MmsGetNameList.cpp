#include "MmsCodecs.h"
#include "iec61850/ber/BerWriter.h"

namespace iec61850::mms::codec {
namespace {

using namespace ber;

constexpr Tag kIdentifier = Universal(universal::kVisibleString);

Bytes EncodeScope(const GetNameListRequest& r) {
    switch (r.scope) {
        case ObjectScope::Vmd: return Null(Context(0));
        case ObjectScope::Domain: return String(Context(1), r.domain);
        case ObjectScope::AssociationSpecific: break;
    }
    return Null(Context(2));
}

bool ReadScope(Content content, GetNameListRequest& r) {
    Reader reader(content);
    const auto e = reader.Next();
    if (!e || !reader.AtEnd() || e->tag.cls != TagClass::Context || e->tag.constructed || e->tag.number > 2)
        return false;
    r.scope = ObjectScope(e->tag.number);
    if (r.scope == ObjectScope::Domain) r.domain = Text(e->content);
    return r.scope == ObjectScope::Domain || IsNull(e->content);
}

bool ReadObjectClass(Content content, GetNameListRequest& r) {
    Reader reader(content);
    const auto basic = reader.Expect(Context(0));
    const auto value = basic ? DecodeInteger(basic->content) : std::nullopt;
    if (!value || !reader.AtEnd()) return false;
    r.objectClass = *value;
    return true;
}

}  // namespace

Bytes EncodeGetNameListRequest(const GetNameListRequest& r) {
    return Join({Tlv(ContextConstructed(0), Integer(Context(0), r.objectClass)),
                 Tlv(ContextConstructed(1), EncodeScope(r)),
                 r.continueAfter ? String(Context(2), *r.continueAfter) : Bytes{}});
}

std::optional<GetNameListRequest> DecodeGetNameListRequest(Content content) {
    GetNameListRequest out;
    Reader r(content);
    const auto objectClass = r.Expect(ContextConstructed(0));
    const auto scope = r.Expect(ContextConstructed(1));
    if (!objectClass || !scope || !ReadObjectClass(objectClass->content, out) || !ReadScope(scope->content, out))
        return std::nullopt;
    if (auto after = r.NextIf(Context(2))) out.continueAfter = Text(after->content);
    if (!r.AtEnd()) return std::nullopt;
    return out;
}

Bytes EncodeGetNameListResponse(const GetNameListResponse& r) {
    Bytes names;
    for (const auto& n : r.identifiers) {
        const Bytes b = String(kIdentifier, n);
        names.insert(names.end(), b.begin(), b.end());
    }
    return Join({Tlv(ContextConstructed(0), names), Boolean(Context(1), r.moreFollows)});
}

std::optional<GetNameListResponse> DecodeGetNameListResponse(Content content) {
    GetNameListResponse out;
    Reader r(content);
    const auto list = r.Expect(ContextConstructed(0));
    if (!list) return std::nullopt;
    if (auto more = r.NextIf(Context(1))) {
        const auto b = DecodeBoolean(more->content);
        if (!b) return std::nullopt;
        out.moreFollows = *b;
    }
    if (!r.AtEnd()) return std::nullopt;
    Reader names(list->content);
    while (auto n = names.Next()) {
        if (!(n->tag == kIdentifier)) return std::nullopt;
        out.identifiers.push_back(Text(n->content));
    }
    if (names.Failed()) return std::nullopt;
    return out;
}

}  // namespace iec61850::mms::codec
