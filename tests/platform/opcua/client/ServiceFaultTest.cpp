// A server's refusal that comes as the answer itself, not as an ERR frame:
// a ServiceFault in the secured OPN answer, a ServiceFault in a MSG answer,
// and a response whose header is bad. A scripted server on loopback answers
// with the channel security of a real one; the client keeps the reason of
// each and the session messages show it beside the status.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <thread>

#include "client/ChannelSecurity.h"
#include "client/UaClient.h"
#include "clientlib/EndpointSession.h"
#include "core/BinaryWriter.h"
#include "core/BuiltinCodec.h"
#include "crypto/Certificate.h"
#include "services/DiscoveryServices.h"
#include "services/SecureChannelServices.h"
#include "support/TempFolder.h"

namespace {

using namespace opcua;

// The server puts these ids both into the token it grants and into the header of each chunk it
// sends, so the two agree.
constexpr uint32_t kChannel = 5;
constexpr uint32_t kToken = 1;

std::optional<crypto::Certificate> CertificateOf(const crypto::ApplicationKeyPair& pair) {
    return crypto::Certificate::FromDer(pair.CertificateDer());
}

ResponseHeader Refusal(StatusCode code, std::vector<std::string> reason) {
    ResponseHeader header;
    header.serviceResult = code;
    header.stringTable = std::move(reason);
    return header;
}

// A ServiceFault body is its type id followed by a response header and nothing more, so the status
// and the string table in that header are all it can tell.
std::vector<uint8_t> FaultBody(const ResponseHeader& header) {
    BinaryWriter w;
    Encode(w, NodeId(0, ServiceFault::kBinaryEncodingId));
    Encode(w, header);
    return w.Take();
}

// One connection of a client on a loopback port: Hello, the OPN answered
// by `open` (the open answer's body), and every MSG by `message`.
class TScriptedServer {
public:
    using TAnswer = std::function<std::vector<uint8_t>(const std::vector<uint8_t>& request)>;

    // The socket is bound and listening before the constructor returns, so a client can connect to
    // Url() at once, even if the thread has not reached accept yet.
    TScriptedServer(std::shared_ptr<ChannelSecurity> security, TAnswer open, TAnswer message)
        : security_(std::move(security)), open_(std::move(open)), message_(std::move(message)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The zeroed address leaves the port at 0, which lets the system choose a free one;
        // getsockname then reads it back for Url().
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length);
        ::listen(listener_, 1);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started last, because Serve uses the listener and the callbacks from its first line.
        thread_ = std::thread([this] { Serve(); });
    }
    ~TScriptedServer() {
        ::shutdown(listener_, SHUT_RDWR);
        if (peer_ >= 0) ::shutdown(peer_, SHUT_RDWR);
        // The shutdowns above wake a thread that waits in accept or poll. The descriptors are
        // closed only after the join, so their numbers can't be reused while Serve still reads
        // from them.
        thread_.join();
        if (peer_ >= 0) ::close(peer_);
        ::close(listener_);
    }
    std::string Url() const { return "opc.tcp://127.0.0.1:" + std::to_string(port_); }

private:
    // Reads the fixed header first, then as many bytes as it announces. The size is little-endian
    // in bytes 4 to 7 and counts the header too: 2C 01 00 00 is 300, so 300 less the header
    // remains to be read. The casts come before the shifts so that the top byte isn't shifted into
    // the sign of an int.
    bool ReadFrame(std::vector<uint8_t>& frame) {
        frame.assign(kFrameHeaderSize, 0);
        if (!ReadExact(frame.data(), frame.size())) return false;
        const uint32_t size = uint32_t(frame[4]) | uint32_t(frame[5]) << 8 | uint32_t(frame[6]) << 16 |
                              uint32_t(frame[7]) << 24;
        // A size below the header's would wrap around in the subtraction below, and one above 1
        // MiB would make the vector grow on the word of the peer.
        if (size < kFrameHeaderSize || size > (1u << 20)) return false;
        frame.resize(size);
        return ReadExact(frame.data() + kFrameHeaderSize, size - kFrameHeaderSize);
    }
    // TCP may deliver a frame in pieces, so this loops until size bytes have arrived. The 5000 ms
    // limit applies to each wait, not to the whole read; a timeout, an error or a closed
    // connection gives false, which ends Serve.
    bool ReadExact(uint8_t* data, size_t size) {
        for (size_t got = 0; got < size;) {
            pollfd entry{peer_, POLLIN, 0};
            if (::poll(&entry, 1, 5000) <= 0) return false;
            const ssize_t n = ::recv(peer_, data + got, size - got, 0);
            if (n <= 0) return false;
            got += size_t(n);
        }
        return true;
    }
    // The request id is taken over from the request so that the client can match the answer to it.
    // Only an OPN answer gets the asymmetric header; other answers are protected with the token. A
    // long body may come back from Encode as several frames, sent in order.
    void Send(MessageType type, uint32_t requestId, const std::vector<uint8_t>& body) {
        SecureChunk header;
        header.type = type;
        header.channelId = kChannel;
        header.tokenId = kToken;
        header.requestId = requestId;
        if (type == MessageType::Open) header.asymmetric = security_->OpenHeader();
        for (const auto& frame : security_->Encode(header, body, 65536, sequence_))
            ::send(peer_, frame.data(), frame.size(), MSG_NOSIGNAL);
    }
    // Serves a single connection. The first frame is taken as the Hello without looking at it and
    // answered with default limits. After that the first chunk gets the answer of open_ and later
    // ones that of message_, until a Close arrives or reading fails.
    void Serve() {
        peer_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        std::vector<uint8_t> frame;
        if (peer_ < 0 || !ReadFrame(frame)) return;
        const auto ack = EncodeAcknowledge(AcknowledgeMessage{});
        ::send(peer_, ack.data(), ack.size(), MSG_NOSIGNAL);
        for (bool opened = false; ReadFrame(frame);) {
            // Each frame is treated as one whole request; chunks are not joined, so the requests
            // of a test have to fit into one.
            const SecureChunk chunk = security_->Decode(frame);
            if (chunk.type == MessageType::Close) return;
            Send(chunk.type, chunk.requestId, opened ? message_(chunk.body) : open_(chunk.body));
            opened = true;
        }
    }

    // Server() shares this object with its open callback, so a token added there is the one Send
    // and Decode work with.
    std::shared_ptr<ChannelSecurity> security_;
    TAnswer open_, message_;
    int listener_ = -1;
    int peer_ = -1;
    uint16_t port_ = 0;
    uint32_t sequence_ = 1;
    std::thread thread_;
};

class ServiceFaultTest : public ::testing::Test {
protected:
    // The key pairs are made once for the suite, since generating RSA keys is slow. The folder is
    // static too, so the files stay until the program ends.
    static void SetUpTestSuite() {
        static TTempFolder dir;
        client_ = crypto::ApplicationKeyPair::LoadOrCreate(dir / "c.der", dir / "c.pem", "urn:test:client", "client");
        server_ = crypto::ApplicationKeyPair::LoadOrCreate(dir / "s.der", dir / "s.pem", "urn:test:server", "server");
    }
    // One side of a signed and encrypted channel: its own key pair and the certificate of the
    // other side. Client and server call it with the arguments swapped, so each can read what the
    // other sends.
    static ChannelSecurity Secured(const std::shared_ptr<const crypto::ApplicationKeyPair>& own,
                                   const std::shared_ptr<const crypto::ApplicationKeyPair>& peer) {
        return ChannelSecurity(*PolicyByName("Basic256Sha256"), MessageSecurityMode::SignAndEncrypt, own,
                               *CertificateOf(*peer));
    }
    static ChannelSecurity ClientSide() { return Secured(client_, server_); }
    // A server of a secured channel, or of one without security: its open
    // answer gives the token with which the MSG answers are protected.
    static std::unique_ptr<TScriptedServer> Server(bool secured, TScriptedServer::TAnswer message) {
        auto security = std::make_shared<ChannelSecurity>(secured ? Secured(server_, client_) : ChannelSecurity());
        auto open = [security](const std::vector<uint8_t>& request) {
            BinaryReader r(request);
            // The type id is decoded only to move the reader on to the request that follows it.
            DecodeValue<NodeId>(r);
            const auto asked = DecodeValue<OpenSecureChannelRequest>(r);
            OpenSecureChannelResponse answer;
            answer.securityToken = {kChannel, kToken, 0, 600000};
            // The token needs both nonces: the server's, just made, and the client's from the
            // request. It is added before the answer leaves, so the keys are ready when the first
            // MSG arrives.
            answer.serverNonce = security->MakeNonce();
            security->AddToken(kToken, answer.serverNonce, asked.clientNonce);
            return EncodeMessageBody(answer);
        };
        return std::make_unique<TScriptedServer>(security, open, std::move(message));
    }

    static inline std::shared_ptr<const crypto::ApplicationKeyPair> client_, server_;
};

TEST_F(ServiceFaultTest, AServiceFaultInTheSecuredOpenAnswerKeepsItsReason) {
    // Built directly instead of through Server(), whose open callback grants a token. The message
    // callback is empty and would throw std::bad_function_call if called, so the test relies on
    // the client sending no MSG after the refused open.
    TScriptedServer server(
        std::make_shared<ChannelSecurity>(Secured(server_, client_)),
        [](const std::vector<uint8_t>&) {
            return FaultBody(Refusal(status::BadSecurityChecksFailed, {"certificate invalid"}));
        },
        {});
    UaClient client(5000);
    EXPECT_EQ(client.Connect(server.Url(), ClientSide()), status::BadSecurityChecksFailed);
    // The flag shows that the refusal came from the server's answer and not from an error found on
    // the client's side.
    EXPECT_TRUE(client.LastFailure().byServer);
    EXPECT_EQ(client.LastFailure().detail, "certificate invalid");
}

// The other shape of a refusal: the response type the client asked for, with a bad status in its
// header, where FaultBody sends a different type.
std::vector<uint8_t> RefusedEndpoints() {
    GetEndpointsResponse refused;
    refused.responseHeader = Refusal(status::BadCertificateInvalid, {"certificate invalid"});
    return EncodeMessageBody(refused);
}

// The answers to a secured MSG request that refuse it: a service fault and
// a bad response header both keep the server's status and reason.
TEST_F(ServiceFaultTest, ARefusedSecuredMessageKeepsItsReason) {
    for (const std::vector<uint8_t>& answer :
         {FaultBody(Refusal(status::BadCertificateInvalid, {"certificate invalid"})), RefusedEndpoints()}) {
        // The answer is captured by copy, as the server's thread uses it independently of the loop
        // variable.
        auto server = Server(true, [answer](const std::vector<uint8_t>&) { return answer; });
        UaClient client(5000);
        // An assertion, because without an open channel the checks after it would say nothing
        // about MSG answers.
        ASSERT_EQ(client.Connect(server->Url(), ClientSide()), status::Good);
        std::vector<EndpointDescription> endpoints;
        EXPECT_EQ(client.GetEndpoints(endpoints), status::BadCertificateInvalid);
        EXPECT_TRUE(client.LastFailure().byServer);
        EXPECT_EQ(client.LastFailure().detail, "certificate invalid");
    }
}

// The session the import utility opens shows the server's reason beside the
// status it returns.
TEST_F(ServiceFaultTest, ARefusedSessionNamesTheServersReasonWithTheStatus) {
    // The channel opens normally without security, to match the None endpoint in the URL, and
    // every MSG after that is refused.
    auto server = Server(false, [](const std::vector<uint8_t>&) {
        return FaultBody(Refusal(status::BadUserAccessDenied, {"user unknown"}));
    });
    UaClient client(5000);
    std::vector<std::string> messages;
    TTempFolder pki;
    EXPECT_EQ(OpenEndpointSession(client, server->Url() + " - [None,None,Binary]", nullptr, nullptr,
                                  ClientPki{pki.Path()}, messages),
              status::BadUserAccessDenied);
    // Comparing the whole vector also proves that this is the only message. The status is shown as
    // a hex code, with the server's text after the colon.
    EXPECT_EQ(messages, std::vector<std::string>{"Сервер " + server->Url() + " отказал в сессии (0x801F0000: user unknown)"});
}

}  // namespace
