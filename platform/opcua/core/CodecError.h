#pragma once
// Raised by the codecs on malformed or oversized input, or on a value that
// cannot be encoded; carries the status code to report.
#include <stdexcept>
#include <string>

#include "core/StatusCodes.h"
#include "core/Types.h"

namespace opcua {

class CodecError : public std::runtime_error {
public:
    CodecError(StatusCode code, const std::string& what) : std::runtime_error(what), code_(code) {}
    StatusCode Code() const { return code_; }

private:
    StatusCode code_;
};

}  // namespace opcua
