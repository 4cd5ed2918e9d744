/*
 * Turns an ERR frame into an error code and text. The plain error layout is tried first; only when
 * it fails to decode is the frame read as a service fault behind the headers of a secure chunk. A
 * frame that fits neither ends in a CodecError.
 */
#include "client/ServerErrorFrame.h"

#include <cstring>
#include <string_view>

#include "core/CodecError.h"
#include "core/SecureChunk.h"

namespace opcua {
namespace {

constexpr std::string_view kPolicyUriPrefix = "http://opcfoundation.org/UA/SecurityPolicy#";

// An asymmetric security header starts with the policy URI; a token id is
// four bytes of a number.
bool StartsWithPolicyUri(std::span<const uint8_t> rest) {
    // The four bytes skipped are the string's length prefix. The size check keeps memcmp inside
    // the frame.
    if (rest.size() < 4 + kPolicyUriPrefix.size()) return false;
    return std::memcmp(rest.data() + 4, kPolicyUriPrefix.data(), kPolicyUriPrefix.size()) == 0;
}

// The texts without their surrounding blanks, the empty ones left out.
std::string Joined(const std::vector<std::string>& texts) {
    std::string all;
    for (const auto& t : texts) {
        const size_t first = t.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        all += (all.empty() ? "" : "; ") + t.substr(first, t.find_last_not_of(' ') - first + 1);
    }
    return all;
}

ErrorMessage DecodeFramedFault(std::span<const uint8_t> frame) {
    // The frame's own length serves as the size limit, and the next check demands that the header
    // states exactly that length.
    const FrameHeader h = DecodeFrameHeader(frame, uint32_t(frame.size()));
    if (h.type != MessageType::Error || h.size != frame.size())
        throw CodecError(status::BadDecodingError, "not a whole ERR frame");
    DecodeLimits limits;
    limits.maxStringLength = kMaxEndpointUrlLength;
    limits.maxByteStringLength = kMaxCertificateSize;
    BinaryReader r(frame.subspan(kFrameHeaderSize), limits);
    r.UInt32();  // channel id
    // Nothing in an ERR header tells which security header follows, so the bytes after the channel
    // id decide.
    if (StartsWithPolicyUri(frame.subspan(kFrameHeaderSize + 4))) {
        r.String();
        r.Bytes();
        r.Bytes();
    } else {
        r.UInt32();  // token id
    }
    r.UInt32();  // sequence number
    r.UInt32();  // request id
    if (DecodeValue<NodeId>(r) != NodeId(0, ServiceFault::kBinaryEncodingId))
        throw CodecError(status::BadDecodingError, "ERR frame without a service fault");
    ResponseHeader fault;
    Decode(r, fault);
    if (r.Remaining() != 0) throw CodecError(status::BadDecodingError, "bytes after the service fault");
    return ServiceFaultRefusal(fault);
}

}  // namespace

ErrorMessage ServiceFaultRefusal(const ResponseHeader& fault) {
    // A fault must not come out as success: a result that isn't bad is replaced by
    // BadUnknownResponse.
    const StatusCode code = status::IsBad(fault.serviceResult) ? fault.serviceResult : status::BadUnknownResponse;
    return {code, Joined(fault.stringTable)};
}

ErrorMessage DecodeServerError(std::span<const uint8_t> frame) {
    try {
        return DecodeError(frame);
    } catch (const CodecError&) {
        return DecodeFramedFault(frame);
    }
}

}  // namespace opcua
