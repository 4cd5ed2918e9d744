#pragma once
// The refusal in an ERR frame of a server. Servers send it plain (status and
// reason), or, in answer to an OpenSecureChannel, framed as a message of the
// secure conversation: the channel id, the security header of the refused
// request (or a token id), the sequence header and a ServiceFault whose
// status is the refusal and whose string table holds its reason.
#include <cstdint>
#include <span>

#include "core/TransportMessages.h"
#include "services/Headers.h"

namespace opcua {

// Takes a whole ERR frame; throws CodecError when neither form reads.
ErrorMessage DecodeServerError(std::span<const uint8_t> frame);

// The refusal of a ServiceFault, whether in an ERR frame or as the answer
// to an OPN or MSG request: its status (BadUnknownResponse for one that
// says Good) and the texts of its string table as the reason.
ErrorMessage ServiceFaultRefusal(const ResponseHeader& fault);

}  // namespace opcua
