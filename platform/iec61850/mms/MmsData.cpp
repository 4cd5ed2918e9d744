#include "MmsCodecs.h"
#include "iec61850/ber/BerWriter.h"

namespace iec61850::mms::codec {
namespace {

using namespace ber;

Tag TagOf(DataKind kind, bool constructed = false) { return Context(uint32_t(kind), constructed); }

bool IsKnownKind(uint32_t n) { return n >= 1 && n <= 17 && n != 8; }

bool ValidOctets(DataKind kind, size_t size) {
    switch (kind) {
        case DataKind::FloatingPoint: return size == 5 || size == 9;
        case DataKind::BinaryTime: return size == 4 || size == 6;
        case DataKind::UtcTime: return size == 8;
        default: return true;
    }
}

std::optional<Data> DecodeElements(DataKind kind, Content content, int depth) {
    Data d;
    d.kind = kind;
    Reader r(content);
    while (auto e = r.Next()) {
        auto element = DecodeData(*e, depth + 1);
        if (!element) return std::nullopt;
        d.elements.push_back(std::move(*element));
    }
    if (r.Failed()) return std::nullopt;
    return d;
}

}  // namespace

Bytes EncodeData(const Data& d) {
    switch (d.kind) {
        case DataKind::Array:
        case DataKind::Structure: {
            Bytes content;
            for (const auto& e : d.elements) {
                const Bytes b = EncodeData(e);
                content.insert(content.end(), b.begin(), b.end());
            }
            return Tlv(TagOf(d.kind, true), content);
        }
        case DataKind::Boolean: return Boolean(TagOf(d.kind), d.boolean);
        case DataKind::BitString:
        case DataKind::BooleanArray: return BitStringElement(TagOf(d.kind), d.bits);
        case DataKind::Integer:
        case DataKind::Bcd: return Integer(TagOf(d.kind), d.integer);
        case DataKind::Unsigned: return Unsigned(TagOf(d.kind), d.unsignedValue);
        case DataKind::FloatingPoint:
        case DataKind::OctetString:
        case DataKind::BinaryTime:
        case DataKind::UtcTime: return Tlv(TagOf(d.kind), d.octets);
        case DataKind::ObjectId: return ObjectIdentifier(TagOf(d.kind), d.text);
        case DataKind::VisibleString:
        case DataKind::GeneralizedTime:
        case DataKind::MmsString: break;
    }
    return String(TagOf(d.kind), d.text);
}

std::optional<Data> DecodeData(const Element& e, int depth) {
    if (e.tag.cls != TagClass::Context || !IsKnownKind(e.tag.number)) return std::nullopt;
    const auto kind = DataKind(e.tag.number);
    const bool constructed = kind == DataKind::Array || kind == DataKind::Structure;
    if (e.tag.constructed != constructed) return std::nullopt;
    if (constructed && depth >= kMaxNesting) {
        Data cut;
        cut.kind = kind;
        cut.beyondNesting = true;
        return cut;
    }
    if (constructed) return DecodeElements(kind, e.content, depth);
    Data d;
    d.kind = kind;
    switch (kind) {
        case DataKind::Boolean: {
            const auto b = DecodeBoolean(e.content);
            if (!b) return std::nullopt;
            d.boolean = *b;
            return d;
        }
        case DataKind::BitString:
        case DataKind::BooleanArray: {
            auto bits = DecodeBitString(e.content);
            if (!bits) return std::nullopt;
            d.bits = std::move(*bits);
            return d;
        }
        case DataKind::Integer:
        case DataKind::Bcd: {
            const auto i = DecodeInteger(e.content);
            if (!i) return std::nullopt;
            d.integer = *i;
            return d;
        }
        case DataKind::Unsigned: {
            const auto u = DecodeUnsigned(e.content);
            if (!u) return std::nullopt;
            d.unsignedValue = *u;
            return d;
        }
        case DataKind::ObjectId: {
            auto oid = DecodeObjectIdentifier(e.content);
            if (!oid) return std::nullopt;
            d.text = std::move(*oid);
            return d;
        }
        case DataKind::VisibleString:
        case DataKind::GeneralizedTime:
        case DataKind::MmsString: d.text = Text(e.content); return d;
        default: break;
    }
    if (!ValidOctets(kind, e.content.size())) return std::nullopt;
    d.octets = Copy(e.content);
    return d;
}

}  // namespace iec61850::mms::codec
