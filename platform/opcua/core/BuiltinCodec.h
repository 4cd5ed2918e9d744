/*
 * Selects the wire form of a value by its C++ type. Simple types go straight to one BinaryWriter
 * or BinaryReader method, while the compound ones are defined in BuiltinCodec.cpp. The templates
 * at the end call Encode and Decode by argument type, so they also accept a structure that has its
 * own pair in this namespace. Fields carry no names on the wire, so both halves of a pair must
 * keep the same order.
 */
#pragma once
// Encode and Decode of every built-in type, as overloads so that the
// service structures and arrays can be written generically.
#include <algorithm>
#include <vector>

#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"
#include "core/Types.h"

namespace opcua {

// A string literal passed to Encode would land here, as pointer to bool ranks before a conversion
// to std::string; pass a std::string.
inline void Encode(BinaryWriter& w, bool v) { w.Boolean(v); }
inline void Encode(BinaryWriter& w, int8_t v) { w.SByte(v); }
inline void Encode(BinaryWriter& w, uint8_t v) { w.Byte(v); }
inline void Encode(BinaryWriter& w, int16_t v) { w.Int16(v); }
inline void Encode(BinaryWriter& w, uint16_t v) { w.UInt16(v); }
inline void Encode(BinaryWriter& w, int32_t v) { w.Int32(v); }
inline void Encode(BinaryWriter& w, uint32_t v) { w.UInt32(v); }
inline void Encode(BinaryWriter& w, int64_t v) { w.Int64(v); }
inline void Encode(BinaryWriter& w, uint64_t v) { w.UInt64(v); }
inline void Encode(BinaryWriter& w, float v) { w.Float(v); }
inline void Encode(BinaryWriter& w, double v) { w.Double(v); }
// An empty text goes out as null; Variant elements avoid this overload for that reason.
inline void Encode(BinaryWriter& w, const std::string& v) { w.String(v); }
inline void Encode(BinaryWriter& w, const ByteString& v) { w.Bytes(v); }
inline void Encode(BinaryWriter& w, const Guid& v) { w.Guid(v); }
void Encode(BinaryWriter& w, const NodeId& v);
void Encode(BinaryWriter& w, const ExpandedNodeId& v);
void Encode(BinaryWriter& w, const QualifiedName& v);
void Encode(BinaryWriter& w, const LocalizedText& v);
void Encode(BinaryWriter& w, const ExtensionObject& v);
void Encode(BinaryWriter& w, const DiagnosticInfo& v);
void Encode(BinaryWriter& w, const Variant& v);
void Encode(BinaryWriter& w, const DataValue& v);

// The decoders fill an existing object, which lets DecodeArray read straight into a vector's
// element.
inline void Decode(BinaryReader& r, bool& v) { v = r.Boolean(); }
inline void Decode(BinaryReader& r, int8_t& v) { v = r.SByte(); }
inline void Decode(BinaryReader& r, uint8_t& v) { v = r.Byte(); }
inline void Decode(BinaryReader& r, int16_t& v) { v = r.Int16(); }
inline void Decode(BinaryReader& r, uint16_t& v) { v = r.UInt16(); }
inline void Decode(BinaryReader& r, int32_t& v) { v = r.Int32(); }
inline void Decode(BinaryReader& r, uint32_t& v) { v = r.UInt32(); }
inline void Decode(BinaryReader& r, int64_t& v) { v = r.Int64(); }
inline void Decode(BinaryReader& r, uint64_t& v) { v = r.UInt64(); }
inline void Decode(BinaryReader& r, float& v) { v = r.Float(); }
inline void Decode(BinaryReader& r, double& v) { v = r.Double(); }
inline void Decode(BinaryReader& r, std::string& v) { v = r.String(); }
inline void Decode(BinaryReader& r, ByteString& v) { v = r.Bytes(); }
inline void Decode(BinaryReader& r, Guid& v) { v = r.Guid(); }
void Decode(BinaryReader& r, NodeId& v);
void Decode(BinaryReader& r, ExpandedNodeId& v);
void Decode(BinaryReader& r, QualifiedName& v);
void Decode(BinaryReader& r, LocalizedText& v);
void Decode(BinaryReader& r, ExtensionObject& v);
void Decode(BinaryReader& r, DiagnosticInfo& v);
void Decode(BinaryReader& r, Variant& v);
void Decode(BinaryReader& r, DataValue& v);

// Writes the count, then the elements. An empty vector is written as count 0, not as null.
template <typename T>
void EncodeArray(BinaryWriter& w, const std::vector<T>& values) {
    w.Int32(int32_t(values.size()));
    for (const auto& v : values) Encode(w, v);
}

template <typename T>
void DecodeArray(BinaryReader& r, std::vector<T>& values) {
    // Uses the default minimum of one byte per element, so a count above the bytes left is
    // refused; null gives an empty vector.
    uint32_t n = r.ArrayLength();
    values.clear();
    // Grows as elements arrive, so a lying count runs out of bytes first.
    values.reserve(std::min<uint32_t>(n, 1024));
    for (uint32_t i = 0; i < n; ++i) {
        // The element is created first and decoded in place, so T must be default-constructible.
        values.emplace_back();
        Decode(r, values.back());
    }
}

template <typename T>
T DecodeValue(BinaryReader& r) {
    // The braces zero plain numbers, so T starts from a defined value before Decode fills it.
    T v{};
    Decode(r, v);
    return v;
}

}  // namespace opcua
