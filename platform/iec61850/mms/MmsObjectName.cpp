/*
 * Maps object names to BER and back, with the name's scope carried by the context tag: 0 for VMD,
 * 1 for domain, 2 for association. The read and named variable list codecs wrap such a name once
 * more, as a list entry, through the NamedVariable pair.
 */
#include "MmsCodecs.h"
#include "iec61850/ber/BerWriter.h"

namespace iec61850::mms::codec {
namespace {

using namespace ber;

constexpr Tag kIdentifier = Universal(universal::kVisibleString);

}  // namespace

Bytes EncodeObjectName(const ObjectName& name) {
    switch (name.scope) {
        case ObjectScope::Vmd: return String(Context(0), name.item);
        case ObjectScope::AssociationSpecific: return String(Context(2), name.item);
        case ObjectScope::Domain: break;
    }
    // Domain names end up here. Both strings have the same tag, so only their order tells them
    // apart: domain "LD0" with item "LLN0" becomes [1] { "LD0", "LLN0" }.
    return Constructed(ContextConstructed(1), {String(kIdentifier, name.domain), String(kIdentifier, name.item)});
}

std::optional<ObjectName> DecodeObjectName(const Element& e) {
    if (e.tag == Context(0)) return ObjectName{ObjectScope::Vmd, "", Text(e.content)};
    if (e.tag == Context(2)) return ObjectName{ObjectScope::AssociationSpecific, "", Text(e.content)};
    if (!(e.tag == ContextConstructed(1))) return std::nullopt;
    Reader r(e.content);
    const auto domain = r.Expect(kIdentifier);
    const auto item = r.Expect(kIdentifier);
    if (!domain || !item || !r.AtEnd()) return std::nullopt;
    return ObjectName{ObjectScope::Domain, Text(domain->content), Text(item->content)};
}

// For a name that sits inside another tag: the content must hold exactly one element, so empty
// content or a second element gives nothing.
std::optional<ObjectName> DecodeObjectNameIn(Content content) {
    Reader r(content);
    const auto e = r.Next();
    if (!e || !r.AtEnd()) return std::nullopt;
    return DecodeObjectName(*e);
}

Bytes EncodeNamedVariable(const ObjectName& name) {
    return Constructed(kSequenceTag, {Tlv(ContextConstructed(0), EncodeObjectName(name))});
}

std::optional<ObjectName> DecodeNamedVariable(const Element& e) {
    if (!(e.tag == kSequenceTag)) return std::nullopt;
    Reader r(e.content);
    const auto desc = r.Expect(ContextConstructed(0));
    r.NextIf(ContextConstructed(5));  // alternate access, not used
    if (!desc || !r.AtEnd()) return std::nullopt;
    return DecodeObjectNameIn(desc->content);
}

}  // namespace iec61850::mms::codec
