#pragma once
// The values of ISO 9506 that the services carry: object names, Data and
// type descriptions.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "iec61850/ber/BerTypes.h"

namespace iec61850::mms {

using ber::BitString;
using ber::Bytes;

enum class ObjectScope { Vmd, Domain, AssociationSpecific };

struct ObjectName {
    ObjectScope scope = ObjectScope::Domain;
    std::string domain;  // domain-specific names only
    std::string item;
    bool operator==(const ObjectName&) const = default;
};

// The alternatives of Data, numbered by their context tags.
enum class DataKind : uint8_t {
    Array = 1,
    Structure = 2,
    Boolean = 3,
    BitString = 4,
    Integer = 5,
    Unsigned = 6,
    FloatingPoint = 7,
    OctetString = 9,
    VisibleString = 10,
    GeneralizedTime = 11,
    BinaryTime = 12,
    Bcd = 13,
    BooleanArray = 14,
    ObjectId = 15,
    MmsString = 16,
    UtcTime = 17,
};

// One Data value; only the members of its kind are used.
struct Data {
    DataKind kind = DataKind::Boolean;
    std::vector<Data> elements;  // array, structure
    bool boolean = false;
    int64_t integer = 0;  // integer, bcd
    uint64_t unsignedValue = 0;
    BitString bits;  // bit string, boolean array
    // Floating point (exponent width, then the IEEE octets), octet string,
    // binary time, UTC time.
    Bytes octets;
    // Visible string, generalized time, MMS string, dotted object id.
    std::string text;
    // An array or structure nested deeper than the decoder reads: its
    // elements are left out.
    bool beyondNesting = false;
    bool operator==(const Data&) const = default;
};

// A type description; a structure's components carry their names, an
// array has its element type as the one component.
struct TypeDescription {
    DataKind kind = DataKind::Boolean;
    std::optional<ObjectName> typeName;  // a named type instead of a kind
    std::optional<std::string> componentName;
    bool packed = false;
    uint32_t elementCount = 0;
    std::vector<TypeDescription> components;
    // The size or width of strings, integers and floating point.
    int64_t size = 0;
    int64_t exponentWidth = 0;  // floating point
    bool withDate = false;      // binary time
    // An array or structure nested deeper than the decoder reads: its
    // components (and an array's count) are left out.
    bool beyondNesting = false;
    bool operator==(const TypeDescription&) const = default;
};

// DataAccessError values.
enum class DataAccessError : int64_t {
    ObjectInvalidated = 0,
    HardwareFault = 1,
    TemporarilyUnavailable = 2,
    ObjectAccessDenied = 3,
    ObjectUndefined = 4,
    InvalidAddress = 5,
    TypeUnsupported = 6,
    TypeInconsistent = 7,
    ObjectAttributeInconsistent = 8,
    ObjectAccessUnsupported = 9,
    ObjectNonExistent = 10,
    ObjectValueInvalid = 11,
};

}  // namespace iec61850::mms
