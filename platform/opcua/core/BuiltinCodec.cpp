/*
 * Writes and reads the compound built-in types, usually led by a byte that tells which form or
 * which fields follow. Encode derives that byte from the value, and Decode refuses unknown bits in
 * it, because the length of what they announce would be unknown and the rest of the message would
 * be misread. Variant and DataValue reach each other through EncodeElement and DecodeElement, so
 * their decoders hold a DepthGuard, as does the self-nesting DiagnosticInfo. Failures throw
 * CodecError and can leave a target partly filled or a buffer partly written.
 */
#include "core/BuiltinCodec.h"

#include "core/CodecError.h"

namespace opcua {
namespace {

// The low six bits of a NodeId's first byte, which choose the layout of the identifier after it.
enum NodeIdEncoding : uint8_t {
    TwoByte = 0x00,
    FourByte = 0x01,
    Numeric = 0x02,
    String = 0x03,
    GuidForm = 0x04,
    Opaque = 0x05,
};
// These two flags share the first byte with the form above and are used by ExpandedNodeId alone.
constexpr uint8_t kNamespaceUriFlag = 0x80;
constexpr uint8_t kServerIndexFlag = 0x40;

// Writes the identifier with the caller's flags merged into its first byte; whatever the flags
// announce must be written by the caller afterwards.
void EncodeNodeId(BinaryWriter& w, const NodeId& v, uint8_t flags) {
    switch (v.kind) {
    case NodeId::Kind::Numeric:
        // Picks the shortest form that holds both numbers. Namespace 0 with id 85 becomes 00 55;
        // namespace 2 with id 1001 becomes 01 02 E9 03; namespace 2 with id 70000 needs the full
        // form, 02 02 00 70 11 01 00.
        if (v.ns == 0 && v.numeric <= 0xFF) {
            w.Byte(TwoByte | flags);
            w.Byte(uint8_t(v.numeric));
        } else if (v.ns <= 0xFF && v.numeric <= 0xFFFF) {
            w.Byte(FourByte | flags);
            // This form has a single byte for the namespace, hence the limit of 0xFF in the test
            // above.
            w.Byte(uint8_t(v.ns));
            w.UInt16(uint16_t(v.numeric));
        } else {
            w.Byte(Numeric | flags);
            w.UInt16(v.ns);
            w.UInt32(v.numeric);
        }
        return;
    case NodeId::Kind::String:
        w.Byte(String | flags);
        w.UInt16(v.ns);
        w.String(v.text);
        return;
    case NodeId::Kind::Guid:
        w.Byte(GuidForm | flags);
        w.UInt16(v.ns);
        w.Guid(v.guid);
        return;
    case NodeId::Kind::Opaque:
        w.Byte(Opaque | flags);
        w.UInt16(v.ns);
        w.Bytes(v.opaque);
        return;
    }
}

// Reads the identifier part; returns the flag bits of the encoding byte.
uint8_t DecodeNodeId(BinaryReader& r, NodeId& v) {
    uint8_t enc = r.Byte();
    // Clears what an earlier use left in v. The numeric forms below set no kind and rely on the
    // one a fresh NodeId has.
    v = NodeId();
    // Masks out the two flag bits, so 0x81 is read as the four-byte form with a namespace URI to
    // follow.
    switch (enc & 0x3F) {
    case TwoByte:
        v.numeric = r.Byte();
        break;
    case FourByte:
        v.ns = r.Byte();
        v.numeric = r.UInt16();
        break;
    case Numeric:
        v.ns = r.UInt16();
        v.numeric = r.UInt32();
        break;
    case String:
        v.ns = r.UInt16();
        v.kind = NodeId::Kind::String;
        v.text = r.String();
        break;
    case GuidForm:
        v.ns = r.UInt16();
        v.kind = NodeId::Kind::Guid;
        v.guid = r.Guid();
        break;
    case Opaque:
        v.ns = r.UInt16();
        v.kind = NodeId::Kind::Opaque;
        v.opaque = r.Bytes();
        break;
    default:
        throw CodecError(status::BadDecodingError, "unknown NodeId encoding");
    }
    // The flagged fields are still unread here; the caller reads them or refuses the flags.
    return enc & 0xC0;
}

// Fetches the stored alternative as exactly T. A Variant whose type disagrees with its elements
// ends in CodecError instead of a null dereference.
template <typename T>
const T& Element(const VariantElement& e) {
    const T* p = std::get_if<T>(&e);
    if (!p) throw CodecError(status::BadEncodingError, "Variant element does not match its type");
    return *p;
}

// Writes one element without its type, which the Variant's first byte states once for all
// elements. Types with the same C++ representation share a case: a StatusCode is held as uint32_t
// and a DateTime as int64_t.
void EncodeElement(BinaryWriter& w, VariantType type, const VariantElement& e) {
    switch (type) {
    case VariantType::Null: return;
    case VariantType::Boolean: return Encode(w, Element<bool>(e));
    case VariantType::SByte: return Encode(w, Element<int8_t>(e));
    case VariantType::Byte: return Encode(w, Element<uint8_t>(e));
    case VariantType::Int16: return Encode(w, Element<int16_t>(e));
    case VariantType::UInt16: return Encode(w, Element<uint16_t>(e));
    case VariantType::Int32: return Encode(w, Element<int32_t>(e));
    case VariantType::UInt32:
    case VariantType::StatusCode: return Encode(w, Element<uint32_t>(e));
    case VariantType::Int64:
    case VariantType::DateTime: return Encode(w, Element<int64_t>(e));
    case VariantType::UInt64: return Encode(w, Element<uint64_t>(e));
    case VariantType::Float: return Encode(w, Element<float>(e));
    case VariantType::Double: return Encode(w, Element<double>(e));
    case VariantType::String:
    // StringValue keeps an empty text as length 0, whereas the Encode overload for std::string
    // would turn it into null.
    case VariantType::XmlElement: return w.StringValue(Element<std::string>(e));
    case VariantType::Guid: return Encode(w, Element<Guid>(e));
    case VariantType::ByteString: return Encode(w, Element<ByteString>(e));
    case VariantType::NodeId: return Encode(w, Element<NodeId>(e));
    case VariantType::ExpandedNodeId: return Encode(w, Element<ExpandedNodeId>(e));
    case VariantType::QualifiedName: return Encode(w, Element<QualifiedName>(e));
    case VariantType::LocalizedText: return Encode(w, Element<LocalizedText>(e));
    case VariantType::ExtensionObject: return Encode(w, Element<ExtensionObject>(e));
    // DataValue and Variant elements are held in a Boxed wrapper, so they are dereferenced before
    // encoding.
    case VariantType::DataValue: return Encode(w, *Element<Boxed<DataValue>>(e));
    case VariantType::Variant: return Encode(w, *Element<Boxed<Variant>>(e));
    case VariantType::DiagnosticInfo: return Encode(w, Element<DiagnosticInfo>(e));
    }
    throw CodecError(status::BadEncodingError, "unknown Variant type");
}

// Wraps the decoded T as the matching alternative, the same one that Element looks for when the
// value is encoded again.
template <typename T>
VariantElement Read(BinaryReader& r) {
    return DecodeValue<T>(r);
}

// Mirror of EncodeElement: a type added to one switch needs the same representation in the other,
// or a decoded Variant could not be written back.
VariantElement DecodeElement(BinaryReader& r, VariantType type) {
    switch (type) {
    case VariantType::Null: return std::monostate{};
    case VariantType::Boolean: return Read<bool>(r);
    case VariantType::SByte: return Read<int8_t>(r);
    case VariantType::Byte: return Read<uint8_t>(r);
    case VariantType::Int16: return Read<int16_t>(r);
    case VariantType::UInt16: return Read<uint16_t>(r);
    case VariantType::Int32: return Read<int32_t>(r);
    case VariantType::UInt32:
    case VariantType::StatusCode: return Read<uint32_t>(r);
    case VariantType::Int64:
    case VariantType::DateTime: return Read<int64_t>(r);
    case VariantType::UInt64: return Read<uint64_t>(r);
    case VariantType::Float: return Read<float>(r);
    case VariantType::Double: return Read<double>(r);
    case VariantType::String:
    case VariantType::XmlElement: return Read<std::string>(r);
    case VariantType::Guid: return Read<Guid>(r);
    case VariantType::ByteString: return Read<ByteString>(r);
    case VariantType::NodeId: return Read<NodeId>(r);
    case VariantType::ExpandedNodeId: return Read<ExpandedNodeId>(r);
    case VariantType::QualifiedName: return Read<QualifiedName>(r);
    case VariantType::LocalizedText: return Read<LocalizedText>(r);
    case VariantType::ExtensionObject: return Read<ExtensionObject>(r);
    // Nested values pass through their own Decode, which counts the nesting depth.
    case VariantType::DataValue: return Boxed<DataValue>(DecodeValue<DataValue>(r));
    case VariantType::Variant: return Boxed<Variant>(DecodeValue<Variant>(r));
    case VariantType::DiagnosticInfo: return Read<DiagnosticInfo>(r);
    }
    throw CodecError(status::BadDecodingError, "unknown Variant type");
}

// Flags in a Variant's first byte, above the six bits of the type.
constexpr uint8_t kArrayFlag = 0x80;
constexpr uint8_t kDimensionsFlag = 0x40;
constexpr uint8_t kLastVariantType = uint8_t(VariantType::DiagnosticInfo);

// Checks that the dimensions multiply to the number of elements: {2, 3} fits six elements, {2, 4}
// does not.
void CheckDimensions(const Variant& v) {
    uint64_t product = 1;
    for (int32_t d : v.dimensions) {
        if (d < 0) throw CodecError(status::BadDecodingError, "negative array dimension");
        product *= uint64_t(d);
        // Stopping here keeps the product from overflowing, as it is at most the element count
        // before each multiplication by a 32-bit number.
        if (product > v.elements.size()) break;
    }
    if (product != v.elements.size())
        throw CodecError(status::BadDecodingError, "array dimensions do not match the length");
}

}  // namespace

void Encode(BinaryWriter& w, const NodeId& v) { EncodeNodeId(w, v, 0); }

void Decode(BinaryReader& r, NodeId& v) {
    // A plain NodeId has no place for a namespace URI or server index, so flags that announce them
    // are an error.
    if (DecodeNodeId(r, v) != 0) throw CodecError(status::BadDecodingError, "NodeId with expanded flags");
}

void Encode(BinaryWriter& w, const ExpandedNodeId& v) {
    // The flags must be known before the identifier is written, because they sit in its first
    // byte. An empty URI and a server index of 0 are left out and read back as those same values.
    uint8_t flags = (v.namespaceUri.empty() ? 0 : kNamespaceUriFlag) | (v.serverIndex ? kServerIndexFlag : 0);
    EncodeNodeId(w, v.nodeId, flags);
    if (flags & kNamespaceUriFlag) w.String(v.namespaceUri);
    if (flags & kServerIndexFlag) w.UInt32(v.serverIndex);
}

void Decode(BinaryReader& r, ExpandedNodeId& v) {
    uint8_t flags = DecodeNodeId(r, v.nodeId);
    // The URI comes before the server index; both are reset when absent, so a reused target keeps
    // nothing old.
    v.namespaceUri = (flags & kNamespaceUriFlag) ? r.String() : std::string();
    v.serverIndex = (flags & kServerIndexFlag) ? r.UInt32() : 0;
}

void Encode(BinaryWriter& w, const QualifiedName& v) {
    w.UInt16(v.ns);
    w.String(v.name);
}

void Decode(BinaryReader& r, QualifiedName& v) {
    v.ns = r.UInt16();
    v.name = r.String();
}

void Encode(BinaryWriter& w, const LocalizedText& v) {
    // Empty parts are left out: a text without a locale has mask 0x02 and is followed by the text
    // alone.
    uint8_t mask = (v.locale.empty() ? 0 : 0x01) | (v.text.empty() ? 0 : 0x02);
    w.Byte(mask);
    if (mask & 0x01) w.String(v.locale);
    if (mask & 0x02) w.String(v.text);
}

void Decode(BinaryReader& r, LocalizedText& v) {
    uint8_t mask = r.Byte();
    if (mask & ~0x03) throw CodecError(status::BadDecodingError, "LocalizedText with unknown fields");
    v.locale = (mask & 0x01) ? r.String() : std::string();
    v.text = (mask & 0x02) ? r.String() : std::string();
}

void Encode(BinaryWriter& w, const ExtensionObject& v) {
    Encode(w, v.typeId);
    w.Byte(uint8_t(v.encoding));
    if (v.encoding == ExtensionObject::Encoding::None) return;
    // Written by hand because Bytes would turn an empty body into length -1; here it stays 0.
    w.Int32(int32_t(v.body.size()));
    w.Raw(v.body);
}

void Decode(BinaryReader& r, ExtensionObject& v) {
    Decode(r, v.typeId);
    uint8_t enc = r.Byte();
    if (enc > 2) throw CodecError(status::BadDecodingError, "unknown ExtensionObject encoding");
    v.encoding = ExtensionObject::Encoding(enc);
    // With encoding 0 not even a length follows, so reading one would consume the next field.
    // Otherwise the body stays undecoded bytes.
    v.body = enc == 0 ? ByteString() : r.Bytes();
}

void Encode(BinaryWriter& w, const DiagnosticInfo& v) {
    // A negative index means absent, since 0 is a usable index. With only symbolicId 3 and
    // localizedText 5 set, the mask is 0x05, followed by 3 and 5.
    uint8_t mask = (v.symbolicId >= 0 ? 0x01 : 0) | (v.namespaceUri >= 0 ? 0x02 : 0) |
                   (v.localizedText >= 0 ? 0x04 : 0) | (v.locale >= 0 ? 0x08 : 0) |
                   (v.hasAdditionalInfo ? 0x10 : 0) | (v.hasInnerStatusCode ? 0x20 : 0) |
                   (v.inner.empty() ? 0 : 0x40);
    w.Byte(mask);
    if (mask & 0x01) w.Int32(v.symbolicId);
    if (mask & 0x02) w.Int32(v.namespaceUri);
    // The locale goes before the localized text although its bit is the higher one; Decode keeps
    // the same order.
    if (mask & 0x08) w.Int32(v.locale);
    if (mask & 0x04) w.Int32(v.localizedText);
    if (mask & 0x10) w.String(v.additionalInfo);
    if (mask & 0x20) w.UInt32(v.innerStatusCode);
    // Only the first entry of inner is written, and Decode stores at most one.
    if (mask & 0x40) Encode(w, v.inner.front());
}

void Decode(BinaryReader& r, DiagnosticInfo& v) {
    // Each inner level takes another guard, so a long chain in a message ends in CodecError rather
    // than exhausting the stack.
    BinaryReader::DepthGuard guard(r);
    v = DiagnosticInfo();
    uint8_t mask = r.Byte();
    if (mask & 0x80) throw CodecError(status::BadDecodingError, "DiagnosticInfo with unknown fields");
    if (mask & 0x01) v.symbolicId = r.Int32();
    if (mask & 0x02) v.namespaceUri = r.Int32();
    if (mask & 0x08) v.locale = r.Int32();
    if (mask & 0x04) v.localizedText = r.Int32();
    v.hasAdditionalInfo = mask & 0x10;
    if (v.hasAdditionalInfo) v.additionalInfo = r.String();
    v.hasInnerStatusCode = mask & 0x20;
    if (v.hasInnerStatusCode) v.innerStatusCode = r.UInt32();
    if (mask & 0x40) v.inner.push_back(DecodeValue<DiagnosticInfo>(r));
}

void Encode(BinaryWriter& w, const Variant& v) {
    if (v.type == VariantType::Null) {
        w.Byte(0);
        return;
    }
    // A scalar carries no count, so any other number of elements would put the reader out of step.
    if (!v.isArray && v.elements.size() != 1)
        throw CodecError(status::BadEncodingError, "scalar Variant without exactly one value");
    bool dims = v.isArray && !v.dimensions.empty();
    // Six elements with dimensions {2, 3} are written as this byte with both flags, the count 6,
    // the six values, then 2, 2, 3.
    w.Byte(uint8_t(v.type) | (v.isArray ? kArrayFlag : 0) | (dims ? kDimensionsFlag : 0));
    if (v.isArray) w.Int32(int32_t(v.elements.size()));
    for (const auto& e : v.elements) EncodeElement(w, v.type, e);
    if (dims) EncodeArray(w, v.dimensions);
}

void Decode(BinaryReader& r, Variant& v) {
    BinaryReader::DepthGuard guard(r);
    v = Variant();
    uint8_t enc = r.Byte();
    uint8_t type = enc & 0x3F;
    // Tested before the cast, so that v.type only ever receives a known type.
    if (type > kLastVariantType) throw CodecError(status::BadDecodingError, "unknown Variant type");
    v.type = VariantType(type);
    v.isArray = enc & kArrayFlag;
    bool dims = enc & kDimensionsFlag;
    if (v.type == VariantType::Null) {
        // A null Variant is the single byte 0; flags on it would announce a count or dimensions
        // that have no elements.
        if (enc != 0) throw CodecError(status::BadDecodingError, "null Variant with flags");
        return;
    }
    if (dims && !v.isArray) throw CodecError(status::BadDecodingError, "scalar Variant with dimensions");
    // Each element takes at least one byte, so ArrayLength refuses a count above the bytes left. A
    // null array reads as an empty one.
    uint32_t n = v.isArray ? r.ArrayLength() : 1;
    // Bounds the first allocation; a larger array grows as its elements are decoded.
    v.elements.reserve(std::min<uint32_t>(n, 1024));
    for (uint32_t i = 0; i < n; ++i) v.elements.push_back(DecodeElement(r, v.type));
    if (!dims) return;
    DecodeArray(r, v.dimensions);
    CheckDimensions(v);
}

void Encode(BinaryWriter& w, const DataValue& v) {
    // Timestamps and picoseconds of 0 count as absent. Value and status have flags of their own,
    // so a status of 0 can still be sent explicitly.
    uint8_t mask = (v.hasValue ? 0x01 : 0) | (v.hasStatus ? 0x02 : 0) | (v.sourceTimestamp ? 0x04 : 0) |
                   (v.serverTimestamp ? 0x08 : 0) | (v.sourcePicoseconds ? 0x10 : 0) |
                   (v.serverPicoseconds ? 0x20 : 0);
    w.Byte(mask);
    if (mask & 0x01) Encode(w, v.value);
    if (mask & 0x02) w.UInt32(v.status);
    if (mask & 0x04) w.Int64(v.sourceTimestamp);
    // Each picoseconds field follows its own timestamp, so the order on the wire is not the order
    // of the mask bits.
    if (mask & 0x10) w.UInt16(v.sourcePicoseconds);
    if (mask & 0x08) w.Int64(v.serverTimestamp);
    if (mask & 0x20) w.UInt16(v.serverPicoseconds);
}

void Decode(BinaryReader& r, DataValue& v) {
    BinaryReader::DepthGuard guard(r);
    // Absent fields keep the defaults of a fresh DataValue, not those of an earlier decode.
    v = DataValue();
    uint8_t mask = r.Byte();
    if (mask & 0xC0) throw CodecError(status::BadDecodingError, "DataValue with unknown fields");
    v.hasValue = mask & 0x01;
    if (v.hasValue) Decode(r, v.value);
    v.hasStatus = mask & 0x02;
    if (v.hasStatus) v.status = r.UInt32();
    if (mask & 0x04) v.sourceTimestamp = r.Int64();
    if (mask & 0x10) v.sourcePicoseconds = r.UInt16();
    if (mask & 0x08) v.serverTimestamp = r.Int64();
    if (mask & 0x20) v.serverPicoseconds = r.UInt16();
}

}  // namespace opcua
