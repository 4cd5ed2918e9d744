#pragma once
// What the IEC 61850 client interface passes: error codes, functional
// constraints, ACSI classes of a logical-node directory, MMS values and
// variable descriptions with their type codes.
#include <cstdint>
#include <string>
#include <vector>

namespace iec61850 {

enum IedError : int32_t {
    IED_ERROR_OK = 0,
    IED_ERROR_NOT_CONNECTED = 1,
    IED_ERROR_ALREADY_CONNECTED = 2,
    IED_ERROR_CONNECTION_LOST = 3,
    IED_ERROR_SERVICE_NOT_SUPPORTED = 4,
    IED_ERROR_CONNECTION_REJECTED = 5,
    IED_ERROR_USER_PROVIDED_INVALID_ARGUMENT = 10,
    IED_ERROR_ENABLE_REPORT_FAILED_DATASET_MISMATCH = 11,
    IED_ERROR_OBJECT_REFERENCE_INVALID = 12,
    IED_ERROR_UNEXPECTED_VALUE_RECEIVED = 13,
    IED_ERROR_TIMEOUT = 20,
    IED_ERROR_ACCESS_DENIED = 21,
    IED_ERROR_OBJECT_DOES_NOT_EXIST = 22,
    IED_ERROR_OBJECT_EXISTS = 23,
    IED_ERROR_OBJECT_ACCESS_UNSUPPORTED = 24,
    IED_ERROR_TYPE_INCONSISTENT = 25,
    IED_ERROR_TEMPORARILY_UNAVAILABLE = 26,
    IED_ERROR_OBJECT_UNDEFINED = 27,
    IED_ERROR_INVALID_ADDRESS = 28,
    IED_ERROR_HARDWARE_FAULT = 29,
    IED_ERROR_TYPE_UNSUPPORTED = 30,
    IED_ERROR_OBJECT_ATTRIBUTE_INCONSISTENT = 31,
    IED_ERROR_OBJECT_VALUE_INVALID = 32,
    IED_ERROR_OBJECT_INVALIDATED = 33,
    IED_ERROR_SERVICE_NOT_IMPLEMENTED = 98,
    IED_ERROR_UNKNOWN = 99,
};

// The state of a connection that has its association up.
constexpr int kIedStateConnected = 1;

// Functional constraints 0 (ST) to 18 (GO); -1 names none.
constexpr int kFcNone = -1;
constexpr int kFcCount = 19;
// The code of a two-letter text, -1 when it names none.
int FunctionalConstraintFromText(const std::string& text);
// The two letters of a code, empty for any other code.
std::string FunctionalConstraintText(int fc);

// The classes of a logical-node directory.
enum class AcsiClass { DataSet = 1, BufferedReportControlBlock = 2, UnbufferedReportControlBlock = 3 };

// MMS type codes of values and descriptions.
enum class MmsType : int32_t {
    Array = 0,
    Structure = 1,
    Boolean = 2,
    BitString = 3,
    Integer = 4,
    Unsigned = 5,
    Float = 6,
    OctetString = 7,
    VisibleString = 8,
    GeneralizedTime = 9,
    BinaryTime = 10,
    Bcd = 11,
    ObjectId = 12,
    String = 13,
    UtcTime = 14,
    DataAccessError = 15,
};

// The text naming a type code ("array" .. "access-error"), empty for a
// code outside 0..15.
std::string MmsTypeText(int32_t type);

// Values and variable descriptions are read this many levels deep: an
// array or structure nested deeper comes without its elements.
inline constexpr int kMaxTypeNesting = 64;

// A value read from a server: its type, its text (strings, times given as
// text, object identifiers) and the elements of an array or structure.
struct MmsValue {
    MmsType type = MmsType::Boolean;
    std::string text;
    std::vector<MmsValue> elements;

    MmsType Type() const { return type; }
    std::string TypeText() const { return MmsTypeText(int32_t(type)); }
};

// The description of a variable: its type, its name, and the components
// of a structure (an array's elements are components named by their index).
// `beyondNesting`: a structure or array deeper than kMaxTypeNesting, whose
// components are not known.
struct MmsVariableDescription {
    MmsType type = MmsType::Boolean;
    std::string name;
    std::vector<MmsVariableDescription> components;
    bool beyondNesting = false;
};

// What the client reads of a report control block.
struct ReportControlBlockValues {
    std::string dataSetReference;
};

}  // namespace iec61850
