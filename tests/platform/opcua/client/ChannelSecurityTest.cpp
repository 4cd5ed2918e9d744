// The client's channel security against its mirror: an instance holding
// the server's key and the client's certificate protects chunks exactly as
// the server does (its "client" keys are the server's), so every check of
// a received chunk can be met and broken byte by byte.
#include <gtest/gtest.h>

#include "client/ChannelSecurity.h"
#include "client/UaClient.h"
#include "core/CodecError.h"
#include "crypto/Primitives.h"
#include "support/TempFolder.h"

namespace {

using namespace opcua;

// The optional is empty when the DER bytes do not parse. The callers here dereference it at once,
// so they count on a key pair carrying a readable certificate.
std::optional<crypto::Certificate> CertificateOf(const crypto::ApplicationKeyPair& pair) {
    return crypto::Certificate::FromDer(pair.CertificateDer());
}

class ChannelSecurityTest : public ::testing::Test {
protected:
    // RSA keys are slow to make, so the two pairs are made once and shared by the tests of the
    // suite. The folder is static and so outlives this function.
    static void SetUpTestSuite() {
        static TTempFolder dir;
        client_ = crypto::ApplicationKeyPair::LoadOrCreate(dir / "c.der", dir / "c.pem", "urn:test:client", "client");
        server_ = crypto::ApplicationKeyPair::LoadOrCreate(dir / "s.der", dir / "s.pem", "urn:test:server", "server");
    }
    // The client and, as `mirror`, the server of one channel with token 7.
    void Open(const char* policyName, MessageSecurityMode mode) {
        // A fatal assertion in a helper leaves only the helper: after an unknown policy name the
        // calling test would go on with the channels it had before.
        const SecurityPolicy* policy = PolicyByName(policyName);
        ASSERT_NE(policy, nullptr);
        // Assigning new objects also drops the tokens and sequence state of an earlier Open, so a
        // test can loop over policies and start at sequence number 1 each time.
        client = ChannelSecurity(*policy, mode, client_, *CertificateOf(*server_));
        mirror = ChannelSecurity(*policy, mode, server_, *CertificateOf(*client_));
        const ByteString clientNonce = client.MakeNonce(), serverNonce = mirror.MakeNonce();
        // Each side passes its own nonce first and the peer's second. The crossed order makes the
        // keys one side sends with the keys the other side receives with; the same order on both
        // sides would make every signature check fail.
        client.AddToken(7, clientNonce, serverNonce);
        mirror.AddToken(7, serverNonce, clientNonce);
    }
    // One chunk of the server, as it sends it.
    std::vector<uint8_t> FromServer(MessageType type, const std::vector<uint8_t>& body, uint32_t sequence) {
        SecureChunk header;
        header.type = type;
        header.channelId = 3;
        header.tokenId = 7;
        header.requestId = 11;
        // Only an open message carries the asymmetric header with policy and certificates. Other
        // messages name their keys by the token id alone.
        if (type == MessageType::Open) header.asymmetric = mirror.OpenHeader();
        auto frames = mirror.Encode(header, body, 65536, sequence);
        // The body is far below the 65536-byte limit, so one frame comes out and front() is the
        // whole message.
        EXPECT_EQ(frames.size(), 1u);
        return frames.front();
    }
    // Turns the outcome of a decode into a status that can be compared; Good means accepted. It is
    // a real decode: an accepted chunk moves the sequence state of `c` on, so the order of calls
    // in a test matters.
    static StatusCode Refusal(ChannelSecurity& c, const std::vector<uint8_t>& frame) {
        try {
            c.Decode(frame);
        } catch (const CodecError& e) {
            return e.Code();
        }
        return status::Good;
    }

    static inline std::shared_ptr<const crypto::ApplicationKeyPair> client_, server_;
    ChannelSecurity client, mirror;
    // Readable text, so that a plain byte search in a frame tells whether the body was encrypted.
    const std::vector<uint8_t> body = {'v', 'a', 'l', 'u', 'e', ' ', '4', '2'};
};

TEST_F(ChannelSecurityTest, EveryPolicyAndModeOpensWhatTheServerProtects) {
    for (const char* policy : {"Basic128Rsa15", "Basic256", "Basic256Sha256", "Aes128_Sha256_RsaOaep"}) {
        for (MessageSecurityMode mode : {MessageSecurityMode::Sign, MessageSecurityMode::SignAndEncrypt}) {
            SCOPED_TRACE(std::string(policy) + (mode == MessageSecurityMode::Sign ? " Sign" : " SignAndEncrypt"));
            Open(policy, mode);
            // The open message comes first with sequence number 1 and the message second with 2,
            // because the same client decodes both and wants the numbers to follow on.
            for (MessageType type : {MessageType::Open, MessageType::Message}) {
                const auto frame = FromServer(type, body, type == MessageType::Open ? 1 : 2);
                // An open message is encrypted with the receiver's RSA key even in Sign mode; the
                // mode decides only for the messages after it.
                const bool hidden = type == MessageType::Open || mode == MessageSecurityMode::SignAndEncrypt;
                const bool seen = std::search(frame.begin(), frame.end(), body.begin(), body.end()) != frame.end();
                // The two flags must differ: a hidden body must not be found, and a body that is
                // only signed must be found. The second half shows that the search itself works.
                EXPECT_NE(seen, hidden) << "body in the clear";
                SecureChunk c = client.Decode(frame);
                EXPECT_EQ(c.body, body);
                EXPECT_EQ(c.requestId, 11u);
            }
        }
    }
}

TEST_F(ChannelSecurityTest, AnyChangedByteOfAServerChunkIsRefused) {
    for (MessageSecurityMode mode : {MessageSecurityMode::Sign, MessageSecurityMode::SignAndEncrypt}) {
        Open("Basic256Sha256", mode);
        const auto frame = FromServer(MessageType::Message, body, 1);
        // Past the header and token id: sequence header, body, padding, signature.
        for (size_t at = 16; at < frame.size(); ++at) {
            // Offset 16 is 8 bytes of message header, 4 of channel id and 4 of token id. A change
            // before it would be met by other checks: token 7 with its lowest bit flipped is 6,
            // which is unknown and gives another status.
            auto changed = frame;
            changed[at] ^= 0x01;
            EXPECT_EQ(Refusal(client, changed), status::BadSecurityChecksFailed) << "byte " << at;
        }
        // Decoded last on purpose: the untouched chunk still passes, so the refusals before it
        // used up neither its sequence number nor the token.
        EXPECT_EQ(Refusal(client, frame), status::Good);
    }
}

TEST_F(ChannelSecurityTest, SequenceNumbersFollowOnAndWrapOnlyAtTheTop) {
    Open("Aes128_Sha256_RsaOaep", MessageSecurityMode::SignAndEncrypt);
    // The first chunk sets the starting point. 4294966271 is the largest 32-bit value less 1024,
    // the point from which the numbers may wrap, so this one lies just below it and the next one
    // reaches it.
    EXPECT_EQ(Refusal(client, FromServer(MessageType::Message, body, 4294966270u)), status::Good);
    EXPECT_EQ(Refusal(client, FromServer(MessageType::Message, body, 4294966271u)), status::Good);
    // Accepted only because the last number had reached the wrap point and 5 is below 1024.
    // Anywhere else a step back like this is refused.
    EXPECT_EQ(Refusal(client, FromServer(MessageType::Message, body, 5)), status::Good) << "wrapped below 1024";
    EXPECT_EQ(Refusal(client, FromServer(MessageType::Message, body, 6)), status::Good);
    // With 6 accepted last, 7 is the number due, so both a second 6 and an 8 are refused although
    // their signatures are right.
    EXPECT_EQ(Refusal(client, FromServer(MessageType::Message, body, 6)), status::BadSequenceNumberInvalid)
        << "replayed";
    EXPECT_EQ(Refusal(client, FromServer(MessageType::Message, body, 8)), status::BadSequenceNumberInvalid)
        << "one left out";
}

TEST_F(ChannelSecurityTest, AChunkOfAnotherTokenOrCertificateIsRefused) {
    Open("Basic256Sha256", MessageSecurityMode::SignAndEncrypt);
    auto other = FromServer(MessageType::Message, body, 1);
    // The token id takes bytes 12 to 15, lowest byte first, so this one byte turns 7 into 8.
    other[12] = 8;  // token id 8, which no open message gave
    // The status is that of an unknown token, not of a failed signature: without the token there
    // are no keys to check the chunk with.
    EXPECT_EQ(Refusal(client, other), status::BadSecureChannelTokenUnknown);

    // An open answer signed with a key the client was not told of.
    ChannelSecurity stranger(*PolicyByName("Basic256Sha256"), MessageSecurityMode::SignAndEncrypt, client_,
                             *CertificateOf(*client_));
    SecureChunk header;
    header.type = MessageType::Open;
    header.requestId = 1;
    // The stranger encrypts to the client's own certificate, so the client can decrypt the
    // message. What is wrong is the sender: the header names the client's certificate where the
    // server's is expected.
    header.asymmetric = stranger.OpenHeader();
    uint32_t sequence = 1;
    auto frames = stranger.Encode(header, body, 65536, sequence);
    EXPECT_EQ(Refusal(client, frames.front()), status::BadCertificateInvalid);
}

TEST_F(ChannelSecurityTest, TheServerTakingUpARenewedTokenEndsTheOldOne) {
    Open("Basic256", MessageSecurityMode::SignAndEncrypt);
    const auto old = FromServer(MessageType::Message, body, 1);
    const ByteString clientNonce = client.MakeNonce(), serverNonce = mirror.MakeNonce();
    // Only the client knows token 9 at this point. The server may still send under token 7, so
    // both tokens have to be accepted for a while.
    client.AddToken(9, clientNonce, serverNonce);
    EXPECT_EQ(Refusal(client, old), status::Good) << "the old token until the server takes up the new one";
    mirror.AddToken(9, serverNonce, clientNonce);
    SecureChunk header;
    header.type = MessageType::Message;
    header.tokenId = 9;
    header.requestId = 11;
    // Continues after the 1 of the old chunk: a new token does not restart the sequence numbers.
    uint32_t sequence = 2;
    EXPECT_EQ(Refusal(client, mirror.Encode(header, body, 65536, sequence).front()), status::Good);
    // The same bytes were accepted above. They also repeat sequence number 1, but the status names
    // the token, so the token is looked up before the sequence number is judged.
    EXPECT_EQ(Refusal(client, old), status::BadSecureChannelTokenUnknown);
    EXPECT_THROW(client.AddToken(10, clientNonce, ByteString(5, 1)), CodecError) << "server nonce of 5 bytes";
}

// A key over 2048 bits pads with a second padding-size byte: the server
// takes the client's open message, and the client the server's.
TEST_F(ChannelSecurityTest, AServerKeyOver2048BitsTakesTheSecondPaddingByte) {
    TTempFolder dir;
    // The key comes from the openssl tool because a pair made by LoadOrCreate has 2048 bits, too
    // short for the second size byte. The tool must be on the path of the shell.
    const std::string make = "openssl req -x509 -newkey rsa:4096 -nodes -subj /CN=large -days 2 -keyout '" +
                             (dir / "k.pem") + "' -outform DER -out '" + (dir / "c.der") + "' 2>/dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0);
    auto large = crypto::ApplicationKeyPair::LoadOrCreate(dir / "c.der", dir / "k.pem", "urn:test:large", "large");
    // Had LoadOrCreate made a new pair instead of loading the files, the key would have 256 bytes
    // and the padding checks below would test the wrong layout.
    ASSERT_EQ(crypto::RsaKeyBytes(large->PrivateKey()), 512u) << "the key made here, not a new one";
    const SecurityPolicy& policy = *PolicyByName("Basic256Sha256");
    ChannelSecurity toLarge(policy, MessageSecurityMode::SignAndEncrypt, client_, *CertificateOf(*large));
    ChannelSecurity largeServer(policy, MessageSecurityMode::SignAndEncrypt, large, *CertificateOf(*client_));
    const size_t plainBlock = crypto::RsaPlainBlockSize(large->PrivateKey(), policy.asymmetricEncryption);
    // With OAEP a 512-byte key takes 470 plain bytes a block. Size 300 gives 8 + 300 + 2 + 256 =
    // 566 bytes, filled up to 940 with 374 bytes of padding. 374 is 0x176, so the high byte is 1;
    // for the sizes 0, 1 and 1000 the padding is 204, 203 and 144 and the high byte is 0.
    for (size_t size : {0, 1, 300, 1000}) {
        SCOPED_TRACE(size);
        const std::vector<uint8_t> message(size, 0x42);
        SecureChunk header;
        header.type = MessageType::Open;
        header.requestId = 2;
        header.asymmetric = toLarge.OpenHeader();
        uint32_t sequence = 1;
        const auto frames = toLarge.Encode(header, message, 65536, sequence);
        ASSERT_EQ(frames.size(), 1u);
        // Each round sends sequence number 1 again, which would not follow on from the round
        // before, so the receiving side is cleared first.
        largeServer.Reset();
        EXPECT_EQ(largeServer.Decode(frames.front()).body, message);

        // Sequence header, body, padding bytes of the low size byte, the high
        // byte, the client's 256-byte signature: whole plain blocks.
        SecureChunk parsed;
        // The security headers stay in the clear. `at` is where the encrypted part begins.
        const size_t at = DecodeSecurityHeaders(frames.front(), parsed);
        const auto plain = crypto::RsaDecrypt(large->PrivateKey(), policy.asymmetricEncryption,
                                              std::span(frames.front()).subspan(at));
        ASSERT_TRUE(plain);
        ASSERT_EQ(plain->size() % plainBlock, 0u);
        // `end` is where the signature starts. It has the size of the client's 2048-bit key, not
        // of the server's key that the message is encrypted to.
        const size_t end = plain->size() - 256;
        // The high size byte stands last before the signature. The byte before it is the last
        // padding byte, which repeats the low size byte; with no padding it would be the low size
        // byte itself.
        const size_t pad = size_t((*plain)[end - 1]) << 8 | (*plain)[end - 2];
        // 8 bytes of sequence header, the body, the padding and the two size bytes fill the space
        // up to the signature exactly.
        ASSERT_EQ(8 + size + pad + 2, end);
        // Covers pad + 1 bytes, the low size byte and the padding after it, which all hold the
        // same value. The high byte at end - 1 is left out.
        for (size_t i = 8 + size; i < end - 1; ++i) EXPECT_EQ((*plain)[i], pad & 0xFF) << i;
    }
}

TEST_F(ChannelSecurityTest, AMessageLargerThanAChunkIsSplitAndEachPartIsProtected) {
    Open("Basic256Sha256", MessageSecurityMode::SignAndEncrypt);
    std::vector<uint8_t> large(20000, 0x5A);
    SecureChunk header;
    header.type = MessageType::Message;
    header.tokenId = 7;
    header.requestId = 4;
    uint32_t sequence = 1;
    // 20000 bytes need three chunks of at most 8192, since headers, padding and signature also
    // take room in each. Encode numbers the chunks in order from `sequence`; otherwise the client
    // would refuse the second one.
    auto frames = mirror.Encode(header, large, 8192, sequence);
    ASSERT_EQ(frames.size(), 3u);
    std::vector<uint8_t> joined;
    for (const auto& f : frames) {
        EXPECT_LE(f.size(), 8192u);
        SecureChunk c = client.Decode(f);
        // Comparing addresses works because `f` refers into `frames`. Only the last chunk is
        // final, 'F'; those before it are marked 'C', to be continued.
        EXPECT_EQ(c.chunkType, &f == &frames.back() ? 'F' : 'C');
        joined.insert(joined.end(), c.body.begin(), c.body.end());
    }
    EXPECT_EQ(joined, large);
}

}  // namespace
