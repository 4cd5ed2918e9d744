#pragma once
// The client error codes of what an MMS server answers instead of a value:
// data access errors, service errors and rejects.
#include "iec61850/IedTypes.h"
#include "iec61850/mms/MmsPdu.h"

namespace iec61850::client {

IedError DataAccessErrorCode(int64_t failure);
IedError ServiceErrorCode(const mms::ServiceError& error);
IedError RejectCode(const mms::RejectPdu& reject);

}  // namespace iec61850::client
