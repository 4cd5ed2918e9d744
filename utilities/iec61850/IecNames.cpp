/*
 * Turns numeric codes into texts, tag types and picture indexes by lookup. Error codes and MMS
 * types go through two constant maps, so the functions share no changing state, while constraint
 * codes are handed on to FunctionalConstraintText. A code absent from a map is an ordinary case,
 * answered with a fallback name or an empty optional.
 */
#include "IecNames.h"

#include <map>

#include "iec61850/IedTypes.h"

namespace qrv::iecimport {
namespace {

const std::map<int, const char*> kErrorNames = {
    {0, "IED_ERROR_OK"},
    {1, "IED_ERROR_NOT_CONNECTED"},
    {2, "IED_ERROR_ALREADY_CONNECTED"},
    {3, "IED_ERROR_CONNECTION_LOST"},
    {4, "IED_ERROR_SERVICE_NOT_SUPPORTED"},
    {5, "IED_ERROR_CONNECTION_REJECTED"},
    {10, "IED_ERROR_USER_PROVIDED_INVALID_ARGUMENT"},
    {11, "IED_ERROR_ENABLE_REPORT_FAILED_DATASET_MISMATCH"},
    {12, "IED_ERROR_OBJECT_REFERENCE_INVALID"},
    {13, "IED_ERROR_UNEXPECTED_VALUE_RECEIVED"},
    {20, "IED_ERROR_TIMEOUT"},
    {21, "IED_ERROR_ACCESS_DENIED"},
    {22, "IED_ERROR_OBJECT_DOES_NOT_EXIST"},
    {23, "IED_ERROR_OBJECT_EXISTS"},
    {24, "IED_ERROR_OBJECT_ACCESS_UNSUPPORTED"},
    {25, "IED_ERROR_TYPE_INCONSISTENT"},
    {26, "IED_ERROR_TEMPORARILY_UNAVAILABLE"},
    {27, "IED_ERROR_OBJECT_UNDEFINED"},
    {28, "IED_ERROR_INVALID_ADDRESS"},
    {29, "IED_ERROR_HARDWARE_FAULT"},
    {30, "IED_ERROR_TYPE_UNSUPPORTED"},
    {31, "IED_ERROR_OBJECT_ATTRIBUTE_INCONSISTENT"},
    {32, "IED_ERROR_OBJECT_VALUE_INVALID"},
    {33, "IED_ERROR_OBJECT_INVALIDATED"},
    {98, "IED_ERROR_SERVICE_NOT_IMPLEMENTED"},
};

// The second value repeats what IecTagImageIndex gives for the same text, so a changed picture has
// to be changed in both places.
const std::map<int, TIecTagType> kTagTypes = {
    {2, {"bool", 5}},   {3, {"string", 6}}, {4, {"int32", 4}},  {5, {"uint32", 4}},
    {6, {"float", 4}},  {7, {"string", 6}}, {8, {"string", 6}}, {13, {"string", 6}},
    {14, {"datetime", 6}},
};

}  // namespace

// The numbering has gaps: 5 is followed by 10, so code 6 finds no entry and yields
// "IED_ERROR_UNKNOWN".
std::string IecErrorName(int code) {
    const auto found = kErrorNames.find(code);
    return found == kErrorNames.end() ? "IED_ERROR_UNKNOWN" : found->second;
}

std::string FcName(int fc) { return iec61850::FunctionalConstraintText(fc); }

std::optional<TIecTagType> IecTagTypeOf(int mmsType) {
    const auto found = kTagTypes.find(mmsType);
    if (found == kTagTypes.end()) return std::nullopt;
    return found->second;
}

// The comparison is exact, case included: "Bool" would get 4, not 5.
int IecTagImageIndex(const std::string& dataType) {
    if (dataType == "bool") return 5;
    if (dataType == "string" || dataType == "bytestring" || dataType == "datetime") return 6;
    return 4;
}

}  // namespace qrv::iecimport
