/*
 * Turns the numeric codes of an MMS server into client error codes by table position, with
 * IED_ERROR_UNKNOWN for whatever the tables do not cover. The order of the entries is therefore
 * the mapping itself, and an entry moved or inserted changes the meaning of those after it.
 */
#include "MmsErrors.h"

#include <array>

namespace iec61850::client {
namespace {

using mms::DataAccessError;

// Indexed from code 0: 3 gives IED_ERROR_ACCESS_DENIED and 10 gives
// IED_ERROR_OBJECT_DOES_NOT_EXIST.
constexpr std::array<IedError, 12> kDataAccessErrors = {
    IED_ERROR_OBJECT_INVALIDATED,        IED_ERROR_HARDWARE_FAULT,     IED_ERROR_TEMPORARILY_UNAVAILABLE,
    IED_ERROR_ACCESS_DENIED,             IED_ERROR_OBJECT_UNDEFINED,   IED_ERROR_INVALID_ADDRESS,
    IED_ERROR_TYPE_UNSUPPORTED,          IED_ERROR_TYPE_INCONSISTENT,  IED_ERROR_OBJECT_ATTRIBUTE_INCONSISTENT,
    IED_ERROR_OBJECT_ACCESS_UNSUPPORTED, IED_ERROR_OBJECT_DOES_NOT_EXIST, IED_ERROR_OBJECT_VALUE_INVALID,
};

// Codes 1 to 6 of the definition class.
constexpr std::array<IedError, 6> kDefinitionErrors = {
    IED_ERROR_OBJECT_UNDEFINED, IED_ERROR_INVALID_ADDRESS, IED_ERROR_TYPE_UNSUPPORTED,
    IED_ERROR_TYPE_INCONSISTENT, IED_ERROR_OBJECT_EXISTS, IED_ERROR_OBJECT_ATTRIBUTE_INCONSISTENT,
};

// Codes 1 to 4 of the access class.
constexpr std::array<IedError, 4> kAccessErrors = {
    IED_ERROR_OBJECT_ACCESS_UNSUPPORTED, IED_ERROR_OBJECT_DOES_NOT_EXIST, IED_ERROR_ACCESS_DENIED,
    IED_ERROR_OBJECT_INVALIDATED,
};

template <size_t N>
IedError Lookup(const std::array<IedError, N>& table, int64_t index) {
    // The index comes from the peer, so both bounds are tested before the table is read.
    return index >= 0 && size_t(index) < N ? table[size_t(index)] : IED_ERROR_UNKNOWN;
}

}  // namespace

IedError DataAccessErrorCode(int64_t failure) { return Lookup(kDataAccessErrors, failure); }

IedError ServiceErrorCode(const mms::ServiceError& error) {
    // These tables begin at code 1, hence the subtraction: access code 3 reads entry 2,
    // IED_ERROR_ACCESS_DENIED, and code 0 becomes -1 and ends as unknown.
    if (error.errorClass == mms::error_class::kDefinition) return Lookup(kDefinitionErrors, error.code - 1);
    if (error.errorClass == mms::error_class::kAccess) return Lookup(kAccessErrors, error.code - 1);
    return IED_ERROR_UNKNOWN;
}

IedError RejectCode(const mms::RejectPdu& reject) {
    // The reason is looked at only together with the rejected kind, so the same number under
    // another kind is not mistaken for an unsupported service.
    if (reject.rejectedKind == mms::reject::kConfirmedRequest && reject.reason == mms::reject::kUnrecognisedService)
        return IED_ERROR_SERVICE_NOT_SUPPORTED;
    return IED_ERROR_UNKNOWN;
}

}  // namespace iec61850::client
