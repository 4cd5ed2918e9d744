#pragma once
// Generic encoding of service structures. A structure lists its fields once,
// in wire order, in a member template Visit(v); enumerations travel as Int32,
// std::vector fields as arrays (ByteString excepted).
#include <concepts>
#include <type_traits>
#include <vector>

#include "core/BuiltinCodec.h"
#include "core/CodecError.h"

namespace opcua {

struct EncodeVisitor;
struct DecodeVisitor;

template <typename T>
concept Structure = requires(T& t, EncodeVisitor& e, DecodeVisitor& d) {
    t.Visit(e);
    t.Visit(d);
};

template <Structure T>
void Encode(BinaryWriter& w, const T& s);
template <Structure T>
void Decode(BinaryReader& r, T& s);

struct EncodeVisitor {
    BinaryWriter& w;
    void operator()(const ByteString& x) { Encode(w, x); }
    template <typename X>
    void operator()(const std::vector<X>& x) {
        w.Int32(int32_t(x.size()));
        for (const auto& e : x) (*this)(e);
    }
    template <typename X>
    void operator()(const X& x) {
        if constexpr (std::is_enum_v<X>)
            w.Int32(int32_t(x));
        else
            Encode(w, x);
    }
};

struct DecodeVisitor {
    BinaryReader& r;
    void operator()(ByteString& x) { Decode(r, x); }
    template <typename X>
    void operator()(std::vector<X>& x) {
        uint32_t n = r.ArrayLength();
        x.clear();
        x.reserve(std::min<uint32_t>(n, 1024));
        for (uint32_t i = 0; i < n; ++i) {
            x.emplace_back();
            (*this)(x.back());
        }
    }
    template <typename X>
    void operator()(X& x) {
        if constexpr (std::is_enum_v<X>)
            x = X(r.Int32());
        else
            Decode(r, x);
    }
};

template <Structure T>
void Encode(BinaryWriter& w, const T& s) {
    EncodeVisitor v{w};
    const_cast<T&>(s).Visit(v);  // the encode visitor only reads
}

template <Structure T>
void Decode(BinaryReader& r, T& s) {
    DecodeVisitor v{r};
    s.Visit(v);
}

// Wraps a structure in an ExtensionObject with its binary encoding id.
template <Structure T>
ExtensionObject ToExtensionObject(const T& s) {
    BinaryWriter w;
    Encode(w, s);
    return ExtensionObject{NodeId(0, T::kBinaryEncodingId), ExtensionObject::Encoding::Binary, w.Take()};
}

// True when the object holds a T in binary form; then decodes it, and the
// whole body must be used.
template <Structure T>
bool FromExtensionObject(const ExtensionObject& x, T& out, DecodeLimits limits = {}) {
    if (x.encoding != ExtensionObject::Encoding::Binary || x.typeId != NodeId(0, T::kBinaryEncodingId)) return false;
    BinaryReader r(x.body, limits);
    Decode(r, out);
    if (r.Remaining() != 0) throw CodecError(status::BadDecodingError, "bytes after an extension object body");
    return true;
}

// A service message body: the encoding id, then the structure.
template <Structure T>
std::vector<uint8_t> EncodeMessageBody(const T& s) {
    BinaryWriter w;
    Encode(w, NodeId(0, T::kBinaryEncodingId));
    Encode(w, s);
    return w.Take();
}

}  // namespace opcua
