/*
 * Encodes and decodes normal-mode presentation PDUs and the fully encoded user data inside them. A
 * connect or accept is a SET holding a mode selector and the normal-mode parameters, while a
 * refusal is a bare SEQUENCE of parameters, and the outer tag is how the decoder tells them apart.
 * Lists of contexts, results and data values go through one shared template that takes the item
 * decoder as an argument. Decoding copies the payload octets into the result, and a malformed
 * known field rejects the whole PDU.
 */
#include "Presentation.h"

#include "iec61850/ber/BerReader.h"
#include "iec61850/ber/BerWriter.h"

namespace iec61850::osi {
namespace {

using namespace ber;

constexpr Tag kUserDataTag = Application(1);
constexpr Tag kModeSelector = ContextConstructed(0);
constexpr Tag kNormalMode = ContextConstructed(2);
constexpr Tag kProtocolVersion = Context(0);
constexpr int64_t kNormalModeValue = 1;
// A bit string of one bit, set, held in the top position of its octet.
const BitString kVersion1{{0x80}, 1};

// The transfer syntax is written when given; otherwise an empty string takes its place and adds
// nothing. The data goes under tag 0 as a single ASN.1 value, so it must already be encoded.
Bytes EncodePdv(const Pdv& pdv) {
    Bytes out;
    if (pdv.transferSyntax) out = ObjectIdentifier(Universal(universal::kObjectIdentifier), *pdv.transferSyntax);
    const Bytes id = Integer(Universal(universal::kInteger), pdv.contextId);
    const Bytes value = Tlv(ContextConstructed(0), pdv.data);
    return Constructed(kSequenceTag, {out, id, value});
}

std::optional<Pdv> DecodePdv(std::span<const uint8_t> content) {
    Reader r(content);
    Pdv pdv;
    if (auto oid = r.NextIf(Universal(universal::kObjectIdentifier))) {
        pdv.transferSyntax = DecodeObjectIdentifier(oid->content);
        if (!pdv.transferSyntax) return std::nullopt;
    }
    const auto id = r.Expect(Universal(universal::kInteger));
    // Taken without a fixed tag because two forms are allowed; the tag is checked below.
    const auto value = r.Next();
    if (!id || !value || !r.AtEnd()) return std::nullopt;
    const auto contextId = DecodeInteger(id->content);
    // Single ASN.1 values and octet-aligned ones are both accepted and stored alike. Which form
    // was received is lost, and encoding again uses the first.
    const bool single = value->tag == ContextConstructed(0);
    const bool octets = value->tag == Context(1);
    if (!contextId || (!single && !octets)) return std::nullopt;
    pdv.contextId = *contextId;
    pdv.data = Copy(value->content);
    return pdv;
}

Bytes ModeSelector() { return Constructed(kModeSelector, {Integer(Context(0), kNormalModeValue)}); }

bool ReadModeSelector(std::span<const uint8_t> content) {
    Reader r(content);
    const auto mode = r.Expect(Context(0));
    // The optional integer is compared directly with the constant, so a value that does not decode
    // is unequal and fails as well.
    return mode && r.AtEnd() && DecodeInteger(mode->content) == kNormalModeValue;
}

// An absent value writes nothing, while a present but empty one writes a tag with zero length, so
// the two stay distinct on the wire.
Bytes OptionalOctets(const Tag& tag, const std::optional<Bytes>& value) {
    return value ? Tlv(tag, *value) : Bytes{};
}

// Writes the id, the abstract syntax and a nested SEQUENCE of transfer syntaxes; DecodeContext
// expects exactly this order.
Bytes EncodeContext(const PresentationContext& c) {
    Bytes list;
    for (const auto& s : c.transferSyntaxes) {
        const Bytes oid = ObjectIdentifier(Universal(universal::kObjectIdentifier), s);
        list.insert(list.end(), oid.begin(), oid.end());
    }
    return Constructed(kSequenceTag, {Integer(Universal(universal::kInteger), c.id),
                                      ObjectIdentifier(Universal(universal::kObjectIdentifier), c.abstractSyntax),
                                      Tlv(kSequenceTag, list)});
}

std::optional<PresentationContext> DecodeContext(std::span<const uint8_t> content) {
    Reader r(content);
    const auto id = r.Expect(Universal(universal::kInteger));
    const auto abstract = r.Expect(Universal(universal::kObjectIdentifier));
    const auto list = r.Expect(kSequenceTag);
    // All three elements are tested together, before any content is used. Unlike the outer
    // parameters, a context may not carry extra elements.
    if (!id || !abstract || !list || !r.AtEnd()) return std::nullopt;
    PresentationContext c;
    const auto contextId = DecodeInteger(id->content);
    const auto syntax = DecodeObjectIdentifier(abstract->content);
    if (!contextId || !syntax) return std::nullopt;
    c.id = *contextId;
    c.abstractSyntax = *syntax;
    Reader names(list->content);
    while (auto name = names.Next()) {
        // A wrong tag and an identifier that does not decode both give an empty optional, so the
        // single test below covers them. An empty list is accepted.
        const auto transfer = name->tag == Universal(universal::kObjectIdentifier)
                                  ? DecodeObjectIdentifier(name->content)
                                  : std::nullopt;
        if (!transfer) return std::nullopt;
        c.transferSyntaxes.push_back(*transfer);
    }
    if (names.Failed()) return std::nullopt;
    return c;
}

// Only the result code is mandatory. The fields must be written in tag order 0, 1, 2, since
// DecodeResult looks for the optional ones in that sequence.
Bytes EncodeResult(const PresentationContextResult& r) {
    Bytes out = Integer(Context(0), r.result);
    if (r.transferSyntax) {
        const Bytes oid = ObjectIdentifier(Context(1), *r.transferSyntax);
        out.insert(out.end(), oid.begin(), oid.end());
    }
    if (r.providerReason) {
        const Bytes reason = Integer(Context(2), *r.providerReason);
        out.insert(out.end(), reason.begin(), reason.end());
    }
    return Tlv(kSequenceTag, out);
}

std::optional<PresentationContextResult> DecodeResult(std::span<const uint8_t> content) {
    Reader r(content);
    const auto result = r.Expect(Context(0));
    if (!result) return std::nullopt;
    PresentationContextResult out;
    const auto value = DecodeInteger(result->content);
    if (!value) return std::nullopt;
    out.result = *value;
    if (auto syntax = r.NextIf(Context(1))) {
        out.transferSyntax = DecodeObjectIdentifier(syntax->content);
        // A present but undecodable field is an error, not an absent one.
        if (!out.transferSyntax) return std::nullopt;
    }
    if (auto reason = r.NextIf(Context(2))) {
        out.providerReason = DecodeInteger(reason->content);
        if (!out.providerReason) return std::nullopt;
    }
    // Also rejects optional fields that arrive out of order, as they are still unread here.
    if (!r.AtEnd()) return std::nullopt;
    return out;
}

// Runs the item decoder over every element, each of which must be a SEQUENCE. Values are appended,
// so a field that occurs twice extends the list. After a failure the list may be partly filled and
// callers discard it.
template <typename T, typename Decode>
bool DecodeList(std::span<const uint8_t> content, std::vector<T>& out, Decode decode) {
    Reader r(content);
    while (auto item = r.Next()) {
        if (!(item->tag == kSequenceTag)) return false;
        auto value = decode(item->content);
        if (!value) return false;
        out.push_back(std::move(*value));
    }
    return !r.Failed();
}

bool ReadUserData(const Element& e, std::vector<Pdv>& out) {
    // User data without a single value counts as malformed. For that reason the PDU encoders leave
    // the field out when the list is empty.
    return DecodeList(e.content, out, DecodePdv) && !out.empty();
}

// The mode selector and the normal-mode parameters of a SET, in either order.
std::optional<Element> NormalModeOf(std::span<const uint8_t> set) {
    Reader r(set);
    std::optional<Element> normal;
    bool mode = false;
    while (auto e = r.Next()) {
        if (e->tag == kModeSelector) {
            // A second selector, or one for another mode, is refused.
            if (mode || !ReadModeSelector(e->content)) return std::nullopt;
            mode = true;
        } else if (e->tag == kNormalMode) {
            if (normal) return std::nullopt;
            // Kept until the loop ends, because the selector that validates it may still follow.
            // The element's content refers to the caller's bytes, which must outlive it.
            normal = e;
        }
    }
    if (r.Failed() || !mode) return std::nullopt;
    // Empty when the parameters were missing; callers treat that like any other failure.
    return normal;
}

std::optional<Bytes> OctetsOf(const Element& e) { return Copy(e.content); }

// The normal-mode parameters of a CPA or CPR.
bool ReadAcceptParameters(std::span<const uint8_t> content, PresentationAccept& a) {
    Reader r(content);
    while (auto e = r.Next()) {
        if (e->tag == Context(3)) {
            // Stores a copy, so the selector does not depend on the input buffer.
            a.respondingSelector = OctetsOf(*e);
        } else if (e->tag == ContextConstructed(5)) {
            if (!DecodeList(e->content, a.results, DecodeResult)) return false;
        } else if (a.refused && e->tag == Context(10)) {
            // Reached only for a refusal, so a.refused has to be set before this function is
            // called. In an accept the same tag is skipped as unknown.
            a.providerReason = DecodeInteger(e->content);
            if (!a.providerReason) return false;
        } else if (e->tag == kUserDataTag) {
            if (!ReadUserData(*e, a.userData)) return false;
        }
    }
    return !r.Failed();
}

}  // namespace

// Joins the values in order under one application tag. An empty list gives an element that
// DecodeUserData rejects, so callers should pass at least one value.
Bytes EncodeUserData(const std::vector<Pdv>& pdvs) {
    Bytes content;
    for (const auto& pdv : pdvs) {
        const Bytes e = EncodePdv(pdv);
        content.insert(content.end(), e.begin(), e.end());
    }
    return Tlv(kUserDataTag, content);
}

std::optional<std::vector<Pdv>> DecodeUserData(std::span<const uint8_t> bytes) {
    Reader outer(bytes);
    const auto data = outer.Expect(kUserDataTag);
    std::vector<Pdv> pdvs;
    // The element must fill the input and hold at least one value.
    if (!data || !outer.AtEnd() || !ReadUserData(*data, pdvs)) return std::nullopt;
    return pdvs;
}

Bytes EncodePresentationConnect(const PresentationConnect& cp) {
    Bytes contexts;
    for (const auto& c : cp.contexts) {
        const Bytes e = EncodeContext(c);
        contexts.insert(contexts.end(), e.begin(), e.end());
    }
    // The contexts field is written even when empty, unlike the selectors and user data, which
    // vanish when absent.
    const Bytes normal = Constructed(
        kNormalMode, {BitStringElement(kProtocolVersion, kVersion1), OptionalOctets(Context(1), cp.callingSelector),
                      OptionalOctets(Context(2), cp.calledSelector), Tlv(ContextConstructed(4), contexts),
                      cp.userData.empty() ? Bytes{} : EncodeUserData(cp.userData)});
    return Constructed(kSetTag, {ModeSelector(), normal});
}

std::optional<PresentationConnect> DecodePresentationConnect(std::span<const uint8_t> bytes) {
    Reader outer(bytes);
    const auto set = outer.Expect(kSetTag);
    if (!set || !outer.AtEnd()) return std::nullopt;
    const auto normal = NormalModeOf(set->content);
    if (!normal) return std::nullopt;
    PresentationConnect cp;
    Reader p(normal->content);
    // Order is not enforced and unknown parameters, the protocol version among them, are passed
    // over. A repeated selector replaces the earlier one.
    while (auto e = p.Next()) {
        if (e->tag == Context(1)) cp.callingSelector = OctetsOf(*e);
        if (e->tag == Context(2)) cp.calledSelector = OctetsOf(*e);
        if (e->tag == ContextConstructed(4) && !DecodeList(e->content, cp.contexts, DecodeContext)) return std::nullopt;
        if (e->tag == kUserDataTag && !ReadUserData(*e, cp.userData)) return std::nullopt;
    }
    if (p.Failed()) return std::nullopt;
    return cp;
}

Bytes EncodePresentationAccept(const PresentationAccept& a) {
    Bytes results;
    for (const auto& r : a.results) {
        const Bytes e = EncodeResult(r);
        results.insert(results.end(), e.begin(), e.end());
    }
    // Accept and refusal share these parameters. The provider reason is written only for a
    // refusal, so one set on an accept is dropped.
    const Bytes parameters =
        Join({BitStringElement(kProtocolVersion, kVersion1), OptionalOctets(Context(3), a.respondingSelector),
              Tlv(ContextConstructed(5), results),
              a.refused && a.providerReason ? Integer(Context(10), *a.providerReason) : Bytes{},
              a.userData.empty() ? Bytes{} : EncodeUserData(a.userData)});
    // A refusal has no mode selector; its parameters sit directly in the SEQUENCE.
    if (a.refused) return Tlv(kSequenceTag, parameters);
    return Constructed(kSetTag, {ModeSelector(), Tlv(kNormalMode, parameters)});
}

std::optional<PresentationAccept> DecodePresentationAccept(std::span<const uint8_t> bytes) {
    Reader outer(bytes);
    const auto top = outer.Next();
    if (!top || !outer.AtEnd()) return std::nullopt;
    PresentationAccept a;
    if (top->tag == kSequenceTag) {
        // Set before reading the parameters, as it enables the provider reason there.
        a.refused = true;
        if (!ReadAcceptParameters(top->content, a)) return std::nullopt;
        return a;
    }
    if (!(top->tag == kSetTag)) return std::nullopt;
    const auto normal = NormalModeOf(top->content);
    if (!normal || !ReadAcceptParameters(normal->content, a)) return std::nullopt;
    return a;
}

}  // namespace iec61850::osi
