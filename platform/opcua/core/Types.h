/*
 * Defines the plain values that the codecs pass around, from Guid and NodeId up to Variant and
 * DataValue. They own their contents, and comparison goes by content across all fields. Variant
 * and DataValue can hold each other; Boxed breaks that cycle by keeping the nested value on the
 * heap. Nothing here checks that a Variant's type matches its elements, so whoever builds one has
 * to keep them in step.
 */
#pragma once
// The built-in types of the binary encoding, as plain values.
// Text is UTF-8; a null String or ByteString on the wire reads as empty.
#include <array>
#include <compare>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace opcua {

using ByteString = std::vector<uint8_t>;
// 100-ns units since 1601-01-01 UTC; 0 is the null time.
using DateTime = int64_t;
using StatusCode = uint32_t;

struct Guid {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    std::array<uint8_t, 8> data4{};
    auto operator<=>(const Guid&) const = default;
};

// Only the identifier field that kind names has a meaning. The others should keep their defaults,
// because comparison covers them too: a leftover text would make two equal numeric ids differ.
struct NodeId {
    enum class Kind : uint8_t { Numeric, String, Guid, Opaque };

    uint16_t ns = 0;
    Kind kind = Kind::Numeric;
    uint32_t numeric = 0;
    std::string text;  // String identifier
    opcua::Guid guid;
    ByteString opaque;

    NodeId() = default;
    NodeId(uint16_t nsIndex, uint32_t id) : ns(nsIndex), numeric(id) {}
    NodeId(uint16_t nsIndex, std::string id) : ns(nsIndex), kind(Kind::String), text(std::move(id)) {}

    bool IsNull() const;
    // "i=84", "ns=1;s=Node1.Dev1.T1", "ns=2;g=...", "b=<base64>".
    std::string ToString() const;
    // False when the text is no valid NodeId form.
    static bool Parse(std::string_view text, NodeId& out);

    // Orders by ns, then kind, then the identifier fields, which lets a NodeId serve as a key in
    // ordered containers.
    auto operator<=>(const NodeId&) const = default;
};

// Compared field by field, so an id given by namespaceUri does not equal the same id given by
// namespace index.
struct ExpandedNodeId {
    NodeId nodeId;
    std::string namespaceUri;
    uint32_t serverIndex = 0;
    auto operator<=>(const ExpandedNodeId&) const = default;
};

struct QualifiedName {
    uint16_t ns = 0;
    std::string name;
    auto operator<=>(const QualifiedName&) const = default;
};

struct LocalizedText {
    std::string locale;
    std::string text;
    auto operator<=>(const LocalizedText&) const = default;
};

// The body stays as undecoded bytes, and encoding tells how they are to be read.
struct ExtensionObject {
    enum class Encoding : uint8_t { None = 0, Binary = 1, Xml = 2 };
    NodeId typeId;
    Encoding encoding = Encoding::None;
    ByteString body;
    auto operator<=>(const ExtensionObject&) const = default;
};

// Holds a value of a recursive type by pointer, with value semantics.
template <typename T>
class Boxed {
public:
    Boxed() : p_(std::make_unique<T>()) {}
    // Not explicit, so a plain T converts where a box is expected.
    Boxed(T value) : p_(std::make_unique<T>(std::move(value))) {}
    Boxed(const Boxed& other) : p_(std::make_unique<T>(*other.p_)) {}
    // A moved-from box holds no value. It may be destroyed or assigned to, but not dereferenced,
    // copied or compared.
    Boxed(Boxed&&) noexcept = default;
    Boxed& operator=(const Boxed& other) {
        // The copy is finished before the old value is freed, so this also works when other lives
        // inside the value being replaced.
        if (this != &other) p_ = std::make_unique<T>(*other.p_);
        return *this;
    }
    Boxed& operator=(Boxed&&) noexcept = default;
    T& operator*() { return *p_; }
    const T& operator*() const { return *p_; }
    T* operator->() { return p_.get(); }
    const T* operator->() const { return p_.get(); }
    bool operator==(const Boxed& other) const { return *p_ == *other.p_; }

private:
    std::unique_ptr<T> p_;
};

struct DiagnosticInfo {
    int32_t symbolicId = -1;
    int32_t namespaceUri = -1;
    int32_t localizedText = -1;
    int32_t locale = -1;
    std::string additionalInfo;
    // Tells an absent text from an empty one; hasInnerStatusCode does the same for a status of 0.
    bool hasAdditionalInfo = false;
    StatusCode innerStatusCode = 0;
    bool hasInnerStatusCode = false;
    // A struct cannot contain itself by value, but a vector of the still incomplete type is
    // allowed.
    std::vector<DiagnosticInfo> inner;  // zero or one
    bool operator==(const DiagnosticInfo&) const = default;
};

// The numbers are the built-in type ids of the OPC UA binary encoding, so they must not be
// renumbered.
enum class VariantType : uint8_t {
    Null = 0,
    Boolean = 1,
    SByte = 2,
    Byte = 3,
    Int16 = 4,
    UInt16 = 5,
    Int32 = 6,
    UInt32 = 7,
    Int64 = 8,
    UInt64 = 9,
    Float = 10,
    Double = 11,
    String = 12,
    DateTime = 13,
    Guid = 14,
    ByteString = 15,
    XmlElement = 16,
    NodeId = 17,
    ExpandedNodeId = 18,
    StatusCode = 19,
    QualifiedName = 20,
    LocalizedText = 21,
    ExtensionObject = 22,
    DataValue = 23,
    Variant = 24,
    DiagnosticInfo = 25,
};

// Declared ahead so that VariantElement can name boxes of them before either is complete.
struct Variant;
struct DataValue;

// One element of a Variant. DateTime is stored as int64_t, StatusCode as
// uint32_t and XmlElement as std::string; the Variant's type tells them apart.
using VariantElement =
    std::variant<std::monostate, bool, int8_t, uint8_t, int16_t, uint16_t, int32_t, uint32_t, int64_t,
                 uint64_t, float, double, std::string, Guid, ByteString, NodeId, ExpandedNodeId,
                 QualifiedName, LocalizedText, ExtensionObject, Boxed<DataValue>, Boxed<Variant>,
                 DiagnosticInfo>;

struct Variant {
    VariantType type = VariantType::Null;
    bool isArray = false;
    std::vector<VariantElement> elements;  // one for a scalar
    std::vector<int32_t> dimensions;       // only for multi-dimensional arrays

    // Goes by type alone: an empty Int32 array is not null.
    bool IsNull() const { return type == VariantType::Null; }
    bool IsScalar() const { return !isArray && elements.size() == 1; }
    bool operator==(const Variant&) const = default;

    // The type is passed separately because the element cannot show it: an int64_t may be an Int64
    // or a DateTime.
    static Variant Scalar(VariantType type, VariantElement value) {
        Variant v;
        v.type = type;
        v.elements.push_back(std::move(value));
        return v;
    }
    // Leaves dimensions empty; a multi-dimensional array needs them set afterwards.
    static Variant Array(VariantType type, std::vector<VariantElement> values) {
        Variant v;
        v.type = type;
        v.isArray = true;
        v.elements = std::move(values);
        return v;
    }
    // Converts nothing: asking for int32_t where an int16_t is stored throws
    // std::bad_variant_access. An index past the end, including 0 on a null Variant, throws
    // std::out_of_range.
    template <typename T>
    const T& As(size_t index = 0) const {
        return std::get<T>(elements.at(index));
    }
};

// The flags decide whether value and status count as present, but equality compares the fields
// behind them as well.
struct DataValue {
    Variant value;
    bool hasValue = false;
    StatusCode status = 0;
    bool hasStatus = false;
    DateTime sourceTimestamp = 0;
    uint16_t sourcePicoseconds = 0;
    DateTime serverTimestamp = 0;
    uint16_t serverPicoseconds = 0;
    bool operator==(const DataValue&) const = default;

    static DataValue Of(Variant v) {
        DataValue d;
        d.value = std::move(v);
        d.hasValue = true;
        return d;
    }
};

}  // namespace opcua
