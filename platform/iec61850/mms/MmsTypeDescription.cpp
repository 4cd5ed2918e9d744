/*
 * Converts type descriptions, the recursive answer to GetVariableAccessAttributes, to and from
 * BER. The context tag of an element names its kind; arrays and structures hold further
 * descriptions, each in an explicit tag. Decoding recurses from DecodeTypeDescription through
 * DecodeArray or DecodeStructure into Inner, which goes back to DecodeTypeDescription one level
 * deeper. The depth passed along bounds that recursion. Encoding walks the same tree without a
 * depth limit.
 */
#include "MmsCodecs.h"
#include "iec61850/ber/BerWriter.h"

namespace iec61850::mms::codec {
namespace {

using namespace ber;

constexpr Tag kInteger = Universal(universal::kInteger);

// The DataKind values double as tag numbers, so a kind converts to its tag by a cast.
Tag TagOf(DataKind kind, bool constructed = false) { return Context(uint32_t(kind), constructed); }

Bytes EncodeComponent(const TypeDescription& c) {
    return Constructed(kSequenceTag, {c.componentName ? String(Context(0), *c.componentName) : Bytes{},
                                      Tlv(ContextConstructed(1), EncodeTypeDescription(c))});
}

Bytes EncodeArray(const TypeDescription& t) {
    // An array should have its element type as the first component. Without one the [2] wrapper is
    // empty, which DecodeArray turns down.
    const Bytes element = t.components.empty() ? Bytes{} : EncodeTypeDescription(t.components.front());
    return Constructed(TagOf(DataKind::Array, true), {t.packed ? Boolean(Context(0), true) : Bytes{},
                                                      Unsigned(Context(1), t.elementCount),
                                                      Tlv(ContextConstructed(2), element)});
}

Bytes EncodeStructure(const TypeDescription& t) {
    Bytes components;
    for (const auto& c : t.components) {
        const Bytes b = EncodeComponent(c);
        components.insert(components.end(), b.begin(), b.end());
    }
    return Constructed(TagOf(DataKind::Structure, true),
                       {t.packed ? Boolean(Context(0), true) : Bytes{}, Tlv(ContextConstructed(1), components)});
}

// The one TypeDescription inside an explicit tag.
std::optional<TypeDescription> Inner(Content content, int depth) {
    Reader r(content);
    const auto e = r.Next();
    if (!e || !r.AtEnd()) return std::nullopt;
    // The one place where depth grows, so it counts the arrays and structures around a type. The
    // explicit tags themselves add nothing.
    return DecodeTypeDescription(*e, depth + 1);
}

// Reads the optional packed flag from the caller's reader, which moves on past it. An absent flag
// is a success and leaves packed false; only a malformed boolean returns false.
bool ReadPacked(Reader& r, TypeDescription& t) {
    if (auto packed = r.NextIf(Context(0))) {
        const auto b = DecodeBoolean(packed->content);
        if (!b) return false;
        t.packed = *b;
    }
    return true;
}

std::optional<TypeDescription> DecodeArray(Content content, int depth) {
    TypeDescription t;
    t.kind = DataKind::Array;
    Reader r(content);
    if (!ReadPacked(r, t)) return std::nullopt;
    const auto count = r.Expect(Context(1));
    const auto element = r.Expect(ContextConstructed(2));
    if (!count || !element || !r.AtEnd()) return std::nullopt;
    const auto n = DecodeUnsigned(count->content);
    auto type = Inner(element->content, depth);
    // elementCount has 32 bits, so a larger count is refused instead of being cut down: 4294967297
    // would otherwise become 1.
    if (!n || *n > UINT32_MAX || !type) return std::nullopt;
    t.elementCount = uint32_t(*n);
    t.components.push_back(std::move(*type));
    return t;
}

std::optional<TypeDescription> DecodeComponent(const Element& e, int depth) {
    if (!(e.tag == kSequenceTag)) return std::nullopt;
    Reader r(e.content);
    std::optional<std::string> name;
    if (auto n = r.NextIf(Context(0))) name = Text(n->content);
    const auto type = r.Expect(ContextConstructed(1));
    if (!type || !r.AtEnd()) return std::nullopt;
    auto desc = Inner(type->content, depth);
    // Inner builds a fresh description that knows nothing of its name, so the name is attached
    // afterwards. It stays empty for an unnamed component, and a failed type is passed on as it
    // is.
    if (desc) desc->componentName = std::move(name);
    return desc;
}

std::optional<TypeDescription> DecodeStructure(Content content, int depth) {
    TypeDescription t;
    t.kind = DataKind::Structure;
    Reader r(content);
    if (!ReadPacked(r, t)) return std::nullopt;
    const auto components = r.Expect(ContextConstructed(1));
    if (!components || !r.AtEnd()) return std::nullopt;
    // An empty component list is valid and gives a structure without components.
    Reader c(components->content);
    while (auto e = c.Next()) {
        auto component = DecodeComponent(*e, depth);
        if (!component) return std::nullopt;
        t.components.push_back(std::move(*component));
    }
    if (c.Failed()) return std::nullopt;
    return t;
}

// The content is two integers with the same tag, told apart by order: total width, then exponent
// width. A single precision value has 32 and 8, stored in size and exponentWidth.
std::optional<TypeDescription> DecodeFloat(Content content) {
    Reader r(content);
    const auto format = r.Expect(kInteger);
    const auto exponent = r.Expect(kInteger);
    if (!format || !exponent || !r.AtEnd()) return std::nullopt;
    const auto f = DecodeInteger(format->content);
    const auto x = DecodeInteger(exponent->content);
    if (!f || !x) return std::nullopt;
    TypeDescription t;
    t.kind = DataKind::FloatingPoint;
    t.size = *f;
    t.exponentWidth = *x;
    return t;
}

// Kinds whose description is a single integer, kept in size. DecodeSimple refuses a kind that
// neither this, IsNullKind nor the binary time branch covers.
bool HasSize(DataKind kind) {
    switch (kind) {
        case DataKind::BitString:
        case DataKind::Integer:
        case DataKind::Unsigned:
        case DataKind::OctetString:
        case DataKind::VisibleString:
        case DataKind::Bcd:
        case DataKind::MmsString: return true;
        default: return false;
    }
}

// Kinds without parameters, described by a null. Encoder and decoder both ask here, which keeps
// the two in step.
bool IsNullKind(DataKind kind) {
    return kind == DataKind::Boolean || kind == DataKind::GeneralizedTime || kind == DataKind::ObjectId ||
           kind == DataKind::UtcTime;
}

std::optional<TypeDescription> DecodeSimple(const Element& e) {
    // DataKind has 8 bits, so this cast relies on the range check in DecodeTypeDescription.
    // Without it tag 259 would turn into 3, a Boolean.
    const auto kind = DataKind(e.tag.number);
    TypeDescription t;
    t.kind = kind;
    if (IsNullKind(kind)) {
        if (!IsNull(e.content)) return std::nullopt;
        return t;
    }
    if (kind == DataKind::BinaryTime) {
        const auto b = DecodeBoolean(e.content);
        if (!b) return std::nullopt;
        t.withDate = *b;
        return t;
    }
    if (!HasSize(kind)) return std::nullopt;
    const auto size = DecodeInteger(e.content);
    if (!size) return std::nullopt;
    t.size = *size;
    return t;
}

}  // namespace

Bytes EncodeTypeDescription(const TypeDescription& t) {
    // A type name takes precedence over kind, which keeps its default Boolean in a description
    // decoded from a name.
    if (t.typeName) return Tlv(ContextConstructed(0), EncodeObjectName(*t.typeName));
    switch (t.kind) {
        case DataKind::Array: return EncodeArray(t);
        case DataKind::Structure: return EncodeStructure(t);
        case DataKind::FloatingPoint:
            return Constructed(TagOf(t.kind, true), {Integer(kInteger, t.size), Integer(kInteger, t.exponentWidth)});
        case DataKind::BinaryTime: return Boolean(TagOf(t.kind), t.withDate);
        default: break;
    }
    if (IsNullKind(t.kind)) return Null(TagOf(t.kind));
    // What remains is described by its size, written as a signed integer, so a negative size is
    // carried too.
    return Integer(TagOf(t.kind), t.size);
}

std::optional<TypeDescription> DecodeTypeDescription(const Element& e, int depth) {
    if (e.tag.cls != TagClass::Context) return std::nullopt;
    const bool nested = e.tag == TagOf(DataKind::Array, true) || e.tag == TagOf(DataKind::Structure, true);
    // At the limit an array or structure is not entered but returned as a stub with its kind and
    // beyondNesting set. The rest of the description stays usable, whereas an empty result would
    // discard all of it. Simple types at this depth are still decoded.
    if (nested && depth >= kMaxNesting) {
        TypeDescription cut;
        cut.kind = DataKind(e.tag.number);
        cut.beyondNesting = true;
        return cut;
    }
    const uint32_t n = e.tag.number;
    if (e.tag == ContextConstructed(0)) {
        auto name = DecodeObjectNameIn(e.content);
        if (!name) return std::nullopt;
        TypeDescription t;
        t.typeName = std::move(*name);
        return t;
    }
    if (e.tag == TagOf(DataKind::Array, true)) return DecodeArray(e.content, depth);
    if (e.tag == TagOf(DataKind::Structure, true)) return DecodeStructure(e.content, depth);
    if (e.tag == TagOf(DataKind::FloatingPoint, true)) return DecodeFloat(e.content);
    // Tags 0, 1, 2 and 7 are valid only in the constructed forms handled above, and 8 and 14
    // describe no type here. Each number that passes has a branch in DecodeSimple, so a change to
    // this list has to be matched there.
    if (e.tag.constructed || n < 3 || n > 17 || n == 7 || n == 8 || n == 14) return std::nullopt;
    return DecodeSimple(e);
}

}  // namespace iec61850::mms::codec
