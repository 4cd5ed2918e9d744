/*
 * Translates association control APDUs between the AcseApdu variant and BER. EncodeAcse picks the
 * outer application tag from the variant's alternative and concatenates the fields in tag order,
 * while DecodeAcse reads one outer element and lets its tag choose the decoder for the content.
 * The decoders share small readers for explicitly tagged values, titles, qualifiers and EXTERNAL
 * lists, and each failure comes back as an empty optional. Unknown fields are mostly skipped, so a
 * peer may send more than is kept here.
 */
#include "Acse.h"

#include "iec61850/ber/BerReader.h"
#include "iec61850/ber/BerWriter.h"

namespace iec61850::osi {
namespace {

using namespace ber;

constexpr Tag kAarq = Application(0);
constexpr Tag kAare = Application(1);
constexpr Tag kRlrq = Application(2);
constexpr Tag kRlre = Application(3);
constexpr Tag kAbrt = Application(4);
constexpr Tag kUserInformation = ContextConstructed(30);
constexpr Tag kExternal = Universal(universal::kExternal, true);
constexpr Tag kOid = Universal(universal::kObjectIdentifier);
constexpr Tag kInteger = Universal(universal::kInteger);
// One significant bit, set, in the top position of the single octet.
const BitString kVersion1{{0x80}, 1};

Bytes Explicit(uint32_t n, const Bytes& inner) { return Tlv(ContextConstructed(n), inner); }

// The qualifier's tag number is the title's plus one, so one parameter serves each address: 2
// gives 2 and 3 for called, 6 gives 6 and 7 for calling, 4 gives 4 and 5 for responding. An absent
// half adds no bytes.
Bytes EncodeAddress(const AcseAddress& a, uint32_t titleTag) {
    Bytes out;
    if (a.apTitle) out = Explicit(titleTag, ObjectIdentifier(kOid, *a.apTitle));
    if (a.aeQualifier) {
        const Bytes q = Explicit(titleTag + 1, Integer(kInteger, *a.aeQualifier));
        out.insert(out.end(), q.begin(), q.end());
    }
    return out;
}

Bytes EncodeUserInformation(const std::vector<AcseExternal>& externals) {
    // With no externals the whole field is left out instead of being sent empty.
    if (externals.empty()) return {};
    Bytes content;
    for (const auto& x : externals) {
        // Absent references become empty byte strings, which add nothing to the content. The data
        // is written under tag 0 as it stands, so it must already be a complete encoded value.
        const Bytes e = Constructed(
            kExternal, {x.directReference ? ObjectIdentifier(kOid, *x.directReference) : Bytes{},
                        x.indirectReference ? Integer(kInteger, *x.indirectReference) : Bytes{},
                        Explicit(0, x.data)});
        content.insert(content.end(), e.begin(), e.end());
    }
    return Tlv(kUserInformation, content);
}

// Reads the optional parts in their fixed order, because NextIf looks at the next element alone. A
// reference that is present but cannot be decoded fails the whole value, so it is not mistaken for
// an absent one.
std::optional<AcseExternal> DecodeExternal(std::span<const uint8_t> content) {
    Reader r(content);
    AcseExternal x;
    if (auto oid = r.NextIf(kOid)) {
        x.directReference = DecodeObjectIdentifier(oid->content);
        if (!x.directReference) return std::nullopt;
    }
    if (auto id = r.NextIf(kInteger)) {
        x.indirectReference = DecodeInteger(id->content);
        if (!x.indirectReference) return std::nullopt;
    }
    r.NextIf(Universal(7));  // data-value-descriptor
    const auto encoding = r.Next();
    if (!encoding || !r.AtEnd()) return std::nullopt;
    // Tag 0 holds a single ASN.1 value and tag 1 octet-aligned data. Both end up in the same
    // field, so the form received is not remembered and encoding writes tag 0. Another form is
    // refused.
    if (!(encoding->tag == ContextConstructed(0)) && !(encoding->tag == Context(1))) return std::nullopt;
    x.data = Copy(encoding->content);
    return x;
}

// Appends to the list, and may leave earlier values in it when a later one fails. The callers then
// drop the whole APDU.
bool DecodeUserInformation(std::span<const uint8_t> content, std::vector<AcseExternal>& out) {
    Reader r(content);
    while (auto e = r.Next()) {
        if (!(e->tag == kExternal)) return false;
        auto x = DecodeExternal(e->content);
        if (!x) return false;
        out.push_back(std::move(*x));
    }
    // The loop also stops on malformed bytes; this tells that case from a normal end.
    return !r.Failed();
}

// The single element inside an explicit tag.
std::optional<Element> Inner(const Element& e) {
    Reader r(e.content);
    auto inner = r.Next();
    if (!inner || !r.AtEnd()) return std::nullopt;
    return inner;
}

std::optional<std::string> ExplicitOid(const Element& e) {
    const auto inner = Inner(e);
    if (!inner || !(inner->tag == kOid)) return std::nullopt;
    return DecodeObjectIdentifier(inner->content);
}

std::optional<int64_t> ExplicitInteger(const Element& e) {
    const auto inner = Inner(e);
    if (!inner || !(inner->tag == kInteger)) return std::nullopt;
    return DecodeInteger(inner->content);
}

// Other forms of titles and qualifiers are well formed but not kept.
bool ReadTitle(const Element& e, std::optional<std::string>& title) {
    const auto inner = Inner(e);
    if (!inner) return false;
    // An identifier that does not decode leaves the title empty, which the next line turns into a
    // failure. Any other form returns true with the title untouched.
    if (inner->tag == kOid) title = DecodeObjectIdentifier(inner->content);
    return inner->tag != kOid || title.has_value();
}

bool ReadQualifier(const Element& e, std::optional<int64_t>& qualifier) {
    const auto inner = Inner(e);
    if (!inner) return false;
    if (inner->tag == kInteger) qualifier = DecodeInteger(inner->content);
    return inner->tag != kInteger || qualifier.has_value();
}

// Fields are matched by tag number in whatever order they come. A repeated title or qualifier
// overwrites the earlier one, while repeated user information accumulates.
std::optional<AcseApdu> DecodeAarq(std::span<const uint8_t> content) {
    AarqApdu a;
    bool context = false;
    Reader r(content);
    while (auto e = r.Next()) {
        const uint32_t n = e->tag.number;
        // The protocol version is written as a primitive element, so this test passes over it and
        // its value is not checked on decoding.
        if (!e->tag.constructed || e->tag.cls != TagClass::Context) continue;
        bool ok = true;
        if (n == 1) {
            const auto oid = ExplicitOid(*e);
            // Sets the flag that makes the application context mandatory after the loop; a name
            // that does not decode also ends the loop through ok.
            ok = context = oid.has_value();
            if (oid) a.applicationContext = *oid;
        }
        if (n == 2) ok = ReadTitle(*e, a.called.apTitle);
        if (n == 3) ok = ReadQualifier(*e, a.called.aeQualifier);
        if (n == 6) ok = ReadTitle(*e, a.calling.apTitle);
        if (n == 7) ok = ReadQualifier(*e, a.calling.aeQualifier);
        if (n == 30) ok = DecodeUserInformation(e->content, a.userInformation);
        if (!ok) return std::nullopt;
    }
    if (r.Failed() || !context) return std::nullopt;
    return a;
}

// The diagnostic is tagged twice: the inner tag number is the source, and the integer inside it
// the reason. In short-form BER, source 1 with diagnostic 0 is A3 05 A1 03 02 01 00. Checking for
// 1 or 2 first keeps the cast within the enum.
bool ReadDiagnostic(const Element& e, AareApdu& a) {
    const auto inner = Inner(e);
    if (!inner || inner->tag.cls != TagClass::Context || (inner->tag.number != 1 && inner->tag.number != 2))
        return false;
    const auto value = ExplicitInteger(*inner);
    if (!value) return false;
    a.diagnosticSource = AcseDiagnosticSource(inner->tag.number);
    a.diagnostic = *value;
    return true;
}

std::optional<AcseApdu> DecodeAare(std::span<const uint8_t> content) {
    AareApdu a;
    bool context = false, result = false;
    Reader r(content);
    while (auto e = r.Next()) {
        const uint32_t n = e->tag.number;
        if (!e->tag.constructed || e->tag.cls != TagClass::Context) continue;
        bool ok = true;
        if (n == 1) {
            const auto oid = ExplicitOid(*e);
            ok = context = oid.has_value();
            if (oid) a.applicationContext = *oid;
        }
        if (n == 2) {
            const auto value = ExplicitInteger(*e);
            ok = result = value.has_value();
            if (value) a.result = *value;
        }
        if (n == 3) ok = ReadDiagnostic(*e, a);
        if (n == 4) ok = ReadTitle(*e, a.responding.apTitle);
        if (n == 5) ok = ReadQualifier(*e, a.responding.aeQualifier);
        if (n == 30) ok = DecodeUserInformation(e->content, a.userInformation);
        if (!ok) return std::nullopt;
    }
    // Context name and result are mandatory. A missing diagnostic is accepted and leaves the
    // defaults, service user and 0.
    if (r.Failed() || !context || !result) return std::nullopt;
    return a;
}

// Request and response have the same content, so the caller passes in which of the two tags it
// saw. Both fields are optional, and an empty body is valid.
std::optional<AcseApdu> DecodeRelease(std::span<const uint8_t> content, bool response) {
    ReleaseApdu a;
    a.response = response;
    Reader r(content);
    while (auto e = r.Next()) {
        if (e->tag == Context(0)) {
            a.reason = DecodeInteger(e->content);
            if (!a.reason) return std::nullopt;
        } else if (e->tag == kUserInformation && !DecodeUserInformation(e->content, a.userInformation)) {
            return std::nullopt;
        }
    }
    if (r.Failed()) return std::nullopt;
    return a;
}

// The source is required and must come first. Anything after it, user information included, is
// checked for form and then dropped.
std::optional<AcseApdu> DecodeAbort(std::span<const uint8_t> content) {
    Reader r(content);
    const auto source = r.Expect(Context(0));
    const auto value = source ? DecodeInteger(source->content) : std::nullopt;
    if (!value) return std::nullopt;
    while (r.Next()) {
    }
    if (r.Failed()) return std::nullopt;
    return AbortApdu{*value};
}

}  // namespace

Bytes EncodeAcse(const AcseApdu& apdu) {
    if (const auto* q = std::get_if<AarqApdu>(&apdu))
        return Constructed(kAarq, {BitStringElement(Context(0), kVersion1),
                                   Explicit(1, ObjectIdentifier(kOid, q->applicationContext)),
                                   EncodeAddress(q->called, 2), EncodeAddress(q->calling, 6),
                                   EncodeUserInformation(q->userInformation)});
    if (const auto* e = std::get_if<AareApdu>(&apdu))
        return Constructed(
            kAare, {BitStringElement(Context(0), kVersion1), Explicit(1, ObjectIdentifier(kOid, e->applicationContext)),
                    Explicit(2, Integer(kInteger, e->result)),
                    Explicit(3, Explicit(uint32_t(e->diagnosticSource), Integer(kInteger, e->diagnostic))),
                    EncodeAddress(e->responding, 4), EncodeUserInformation(e->userInformation)});
    if (const auto* l = std::get_if<ReleaseApdu>(&apdu))
        return Constructed(l->response ? kRlre : kRlrq, {l->reason ? Integer(Context(0), *l->reason) : Bytes{},
                                                         EncodeUserInformation(l->userInformation)});
    // Abort is the one alternative left, so std::get cannot throw for a variant that holds a
    // value. A new alternative needs its own branch above this line.
    return Constructed(kAbrt, {Integer(Context(0), std::get<AbortApdu>(apdu).source)});
}

std::optional<AcseApdu> DecodeAcse(std::span<const uint8_t> bytes) {
    Reader outer(bytes);
    const auto e = outer.Next();
    // Exactly one element must fill the input; bytes after the APDU make it invalid.
    if (!e || !outer.AtEnd()) return std::nullopt;
    if (e->tag == kAarq) return DecodeAarq(e->content);
    if (e->tag == kAare) return DecodeAare(e->content);
    if (e->tag == kRlrq || e->tag == kRlre) return DecodeRelease(e->content, e->tag == kRlre);
    if (e->tag == kAbrt) return DecodeAbort(e->content);
    return std::nullopt;
}

}  // namespace iec61850::osi
