#pragma once
// The refusal in an ERR frame of a server. Servers send it plain (status and
// reason), or, in answer to an OpenSecureChannel, framed as a message of the
// secure conversation: the channel id, the security header of the refused
// request (or a token id), the sequence header and a ServiceFault whose
// status is the refusal and whose string table holds its reason.
#include <cstdint>
#include <span>

#include "core/TransportMessages.h"

namespace opcua {

// Takes a whole ERR frame; throws CodecError when neither form reads.
ErrorMessage DecodeServerError(std::span<const uint8_t> frame);

}  // namespace opcua
