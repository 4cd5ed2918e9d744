// The refusals servers send in ERR frames: the plain form, and the form of a
// secure conversation message holding a ServiceFault, with the security
// header of the refused OpenSecureChannel or a token id.
#include "client/ServerErrorFrame.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/BinaryWriter.h"
#include "core/BuiltinCodec.h"
#include "core/CodecError.h"
#include "services/Headers.h"

namespace {

using namespace opcua;

using TSecurityHeader = std::function<void(BinaryWriter&)>;

// Writes the three fields of an asymmetric security header in their wire order: policy URI, sender
// certificate, receiver thumbprint. The certificate and thumbprint are filler bytes, so the tests
// use only their lengths.
void Asymmetric(BinaryWriter& w, const std::string& policy, size_t certificate, size_t thumbprint) {
    w.String("http://opcfoundation.org/UA/SecurityPolicy#" + policy);
    w.Bytes(ByteString(certificate, 0x30));
    w.Bytes(ByteString(thumbprint, 0xAB));
}

// Builds a whole frame by hand in the order a reader must take it: frame header, channel id, the
// security header under test, sequence header, type id, response header. Passing another
// encodingId gives a well-formed frame whose body claims to be a different message.
std::vector<uint8_t> FramedFault(const TSecurityHeader& header, StatusCode code, std::vector<std::string> strings,
                                 uint32_t encodingId = ServiceFault::kBinaryEncodingId) {
    BinaryWriter w;
    // Room for the frame header. Its size field can't be known until the body is encoded, so
    // PatchFrameHeader fills it in at the end.
    w.Raw(std::vector<uint8_t>(kFrameHeaderSize, 0));
    w.UInt32(7);  // channel id
    header(w);
    w.UInt32(51);  // sequence number
    w.UInt32(1);   // request id
    Encode(w, NodeId(0, encodingId));
    ResponseHeader fault;
    fault.serviceResult = code;
    fault.stringTable = std::move(strings);
    Encode(w, fault);
    auto frame = w.Take();
    PatchFrameHeader(frame, MessageType::Error, 'F');
    return frame;
}

const TSecurityHeader kNoneHeader = [](BinaryWriter& w) { Asymmetric(w, "None", 0, 0); };
// 900 and 20 bytes stand in for a real certificate and a SHA-1 thumbprint, so the fields after
// them sit far from where kNoneHeader puts them.
const TSecurityHeader kSecuredHeader = [](BinaryWriter& w) { Asymmetric(w, "Basic256Sha256", 900, 20); };
// The token form is four bytes in place of the three fields. The frame type is Error in both
// forms, so the decoder has to tell them apart by what follows the channel id.
const TSecurityHeader kTokenHeader = [](BinaryWriter& w) { w.UInt32(3); };

TEST(ServerErrorFrame, EachFormGivesTheServersStatusAndReason) {
    // The expected reasons show how the string table becomes text: strings are trimmed, blank ones
    // dropped and the rest joined with "; ", so {"certificate invalid", " "} gives just
    // "certificate invalid". A fault whose status is Good must not pass for success and becomes
    // BadUnknownResponse, with its reason kept.
    const struct {
        const char* name;
        std::vector<uint8_t> frame;
        StatusCode code;
        std::string reason;
    } cases[] = {
        {"plain", EncodeError({status::BadTcpMessageTooLarge, "too big"}), status::BadTcpMessageTooLarge, "too big"},
        {"a channel without security refused",
         FramedFault(kNoneHeader, status::BadSecurityPolicyRejected,
                     {" This server does not support None None", "BadSecurityPolicyRejected (0x80550000)"}),
         status::BadSecurityPolicyRejected,
         "This server does not support None None; BadSecurityPolicyRejected (0x80550000)"},
        {"a client certificate refused", FramedFault(kSecuredHeader, status::BadSecurityChecksFailed,
                                                     {"certificate invalid", " "}),
         status::BadSecurityChecksFailed, "certificate invalid"},
        {"after a token id", FramedFault(kTokenHeader, status::BadSecureChannelIdInvalid, {}),
         status::BadSecureChannelIdInvalid, ""},
        {"a fault that says Good", FramedFault(kTokenHeader, status::Good, {"odd"}), status::BadUnknownResponse,
         "odd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ErrorMessage error = DecodeServerError(c.frame);
        EXPECT_EQ(error.error, c.code);
        EXPECT_EQ(error.reason, c.reason);
    }
}

TEST(ServerErrorFrame, AFrameThatHoldsNoFaultIsRefused) {
    // The header is patched again after the extra byte, so the declared size matches the vector
    // and only the byte left over after the fault can cause the refusal.
    std::vector<uint8_t> trailing = FramedFault(kSecuredHeader, status::BadSecurityChecksFailed, {"x"});
    trailing.push_back(0);
    PatchFrameHeader(trailing, MessageType::Error, 'F');
    std::vector<uint8_t> truncated = FramedFault(kNoneHeader, status::BadSecurityPolicyRejected, {"x"});
    // Three bytes are lost from the end of the body. With the size patched to match, the decoder
    // has to notice that it runs out of data inside the fault.
    truncated.resize(truncated.size() - 3);
    PatchFrameHeader(truncated, MessageType::Error, 'F');
    std::vector<uint8_t> longer = FramedFault(kNoneHeader, status::BadSecurityPolicyRejected, {"x"});
    // Not patched on purpose: the header still declares one byte more than the vector holds.
    longer.pop_back();
    const struct {
        const char* name;
        std::vector<uint8_t> frame;
    } cases[] = {
        {"bytes after the fault", trailing},
        {"cut short", truncated},
        {"a size beyond the frame", longer},
        {"another message", FramedFault(kTokenHeader, status::BadSecurityChecksFailed, {}, 449)},
        {"a message frame", [] {
             auto frame = FramedFault(kTokenHeader, status::BadSecurityChecksFailed, {});
             // Only the type changes; the body remains a fault that would decode in an Error
             // frame.
             PatchFrameHeader(frame, MessageType::Message, 'F');
             return frame;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(DecodeServerError(c.frame), CodecError);
    }
}

}  // namespace
