// The client library, loaded by path as the import utility loads it, on
// signed and on signed-and-encrypted channels to a node-opcua server that
// offers no endpoint without security.
#include <gtest/gtest.h>
#include <openssl/x509.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "../peer/PeerProcess.h"
#include "ClientApi.h"
#include "client/UaClient.h"
#include "crypto/Certificate.h"
#include "crypto/Primitives.h"
#include "net/Socket.h"
#include "support/DrivenProgram.h"
#include "support/TempFolder.h"
#include "utilities/opcua/UaImportPeer.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace opcua;

constexpr const char* kUser = "op";
// Long enough not to turn up by chance in the bytes of a capture.
constexpr const char* kPassword = "boiler-room-4711";

// Node releases that refuse PKCS#1 v1.5 decryption (which Basic128Rsa15
// needs) take it back with this flag; older ones neither need nor know it.
std::vector<std::string> Pkcs1NodeFlags() {
    // Found out once per process, because each try starts node.
    static const std::vector<std::string> flags = [] {
        const std::vector<std::string> revert = {"--security-revert=CVE-2023-46809"};
        PeerProcess node;
        std::vector<std::string> args = revert;
        // "-e 0" runs a script that does nothing, so the exit code tells only whether node knows
        // the flag. A node that does not start counts as not knowing it.
        args.insert(args.end(), {"-e", "0"});
        const bool known = node.StartProgram(PeerProcess::NodePath(), args) && node.Finish(20000) == 0;
        return known ? revert : std::vector<std::string>{};
    }();
    return flags;
}

// Every line ends with a line break, the last one too, so a test can ask for a message's end by
// searching for the text with "\n" after it.
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
}

// A file that cannot be opened gives an empty string; callers that depend on the bytes check for
// that.
ByteString FileBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return ByteString(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Each test has a folder of its own, so no certificate or trust from one test reaches another. The
// library finds the folder through PROGRAMDATA, which is set before the first call into it.
class SecuredSessions : public ::testing::Test {
protected:
    SecuredSessions() {
        // The library's certificate and its trusted servers in this test's folder.
        env_.Set("PROGRAMDATA", dir_ / "programdata");
    }
    void SetUp() override { ASSERT_TRUE(api_.Complete()) << ::dlerror(); }
    // A server with its certificate kept in `pki` below the test's folder.
    std::unique_ptr<TUaImportPeer> Server(const std::string& pki, int port = 0,
                                          std::vector<std::string> extra = {}) {
        // The name in `pki` decides the server's identity: a second server started with the same
        // name comes up with the same certificate, one with another name makes its own.
        extra.insert(extra.end(), {"--secure", "--pki", dir_ / pki, "--user", std::string(kUser) + ":" + kPassword});
        auto peer = std::make_unique<TUaImportPeer>(dir_.Path(), extra, port, Pkcs1NodeFlags());
        // Only EXPECT is possible here, since a fatal assertion needs a function that returns
        // nothing. The test goes on with a peer that is not ready.
        EXPECT_TRUE(peer->Ready());
        return peer;
    }
    std::string Pki() const { return dir_ / "programdata/Kavro/Plurex Tandil Server/PKI"; }
    // The entry is named after host and port, not after the certificate. That is how another
    // server at the same address is compared with the one trusted before.
    std::string Entry(const TUaImportPeer& peer) const {
        return Pki() + "/trusted/127.0.0.1_" + std::to_string(peer.Port()) + ".der";
    }
    // Children of ns=1;s=Boiler through a new session: "Pump", "Temperature".
    std::vector<std::string> BoilerChildren(const std::string& endpoint, int identity) {
        int32_t status = 1;
        uint32_t session = api_.createSession(endpoint.c_str(), &status, 10, 10, identity, identity ? kUser : nullptr,
                                              identity ? kPassword : nullptr, 10000, 0);
        EXPECT_NE(session, 0u) << std::hex << status << "\n" << Joined(Messages(api_));
        TPStringList *refs = nullptr, *attrs = nullptr, *descs = nullptr;
        EXPECT_EQ(api_.browse(session, &status, "ns=1;s=Boiler", &refs, &attrs, &descs), 0) << std::hex << status;
        std::vector<std::string> names;
        // Keeps the last field of a row: "...&###&Pump" gives "Pump", 5 being the length of the
        // separator.
        for (const auto& r : Texts(refs)) names.push_back(r.substr(r.rfind("&###&") + 5));
        // The order in which the server lists its children is of no interest, so the names are
        // sorted before the comparison.
        std::sort(names.begin(), names.end());
        api_.closeSession(session);
        return names;
    }

    TTempFolder dir_;
    TChildEnvironment env_;
    ClientApi api_;
};

TEST_F(SecuredSessions, BrowsesOnEachPolicyAndModeAnonymouslyAndByUserName) {
    auto peer = Server("server");
    ByteString own;
    for (const char* policy : {"Basic256Sha256", "Aes128_Sha256_RsaOaep", "Basic256", "Basic128Rsa15"}) {
        for (const char* mode : {"Sign", "Sign & Encrypt"}) {
            const std::string endpoint = peer->Url() + " - [" + policy + "," + mode + ",Binary]";
            // Four policies, two modes and two identities make 16 rounds against one server, each
            // with a connection test and with a session that browses.
            for (int identity : {0, 1}) {
                SCOPED_TRACE(endpoint + (identity ? " user name" : " anonymous"));
                EXPECT_EQ(api_.initClient3(endpoint.c_str(), identity, identity ? kUser : nullptr,
                                           identity ? kPassword : nullptr),
                          0)
                    << Joined(Messages(api_));
                EXPECT_EQ(BoilerChildren(endpoint, identity), (std::vector<std::string>{"Pump", "Temperature"}));
                // Taken in the first round only, so the comparison after the loops shows that the
                // 15 rounds after it did not replace the certificate.
                if (own.empty()) own = FileBytes(Pki() + "/own/certificate.der");
            }
        }
    }
    // One certificate of the client's own, made at the first connection.
    EXPECT_EQ(FileBytes(Pki() + "/own/certificate.der"), own);
    auto certificate = crypto::Certificate::FromDer(own);
    ASSERT_TRUE(certificate);
    // OPC UA servers compare this URI with the application URI the client gives when it creates a
    // session, so the two must stay the same.
    EXPECT_EQ(certificate->Uris(), std::vector<std::string>{kClientApplicationUri});
    EXPECT_EQ(crypto::RsaKeyBytes(certificate->PublicKey()), 256u) << "RSA 2048";
    // d2i_X509 moves the pointer it is given past the bytes it has read, so it gets a copy.
    const unsigned char* p = own.data();
    X509* x509 = d2i_X509(nullptr, &p, long(own.size()));
    ASSERT_NE(x509, nullptr);
    EXPECT_EQ(X509_get_signature_nid(x509), NID_sha256WithRSAEncryption);
    X509_free(x509);
    struct stat key {};
    ASSERT_EQ(::stat((Pki() + "/own/private.pem").c_str(), &key), 0);
    // The mask drops the file type bits. Only the owner may read or write the private key.
    EXPECT_EQ(key.st_mode & 0777, 0600u);
}

TEST_F(SecuredSessions, AServerIsTrustedOnFirstUseAndAChangedCertificateIsRefused) {
    auto first = Server("first");
    // Kept because the second server has to come up at the very same address; the entry of the
    // trusted server is found by it.
    const int port = first->Port();
    const std::string endpoint = first->Url() + " - [Basic256Sha256,Sign & Encrypt,Binary]";
    EXPECT_EQ(api_.initClient3(endpoint.c_str(), 0, nullptr, nullptr), 0);
    EXPECT_NE(Joined(Messages(api_)).find("принят при первом подключении и сохранён в " + Entry(*first)),
              std::string::npos)
        << Joined(Messages(api_));
    ASSERT_TRUE(fs::exists(Entry(*first)));
    // The second connection meets the stored certificate and has nothing to report, so the
    // messages of the first one must be gone as well.
    EXPECT_EQ(api_.initClient3(endpoint.c_str(), 0, nullptr, nullptr), 0);
    EXPECT_TRUE(Messages(api_).empty()) << "trusted already";
    // Stops the first server, which frees its port for the second.
    first.reset();

    // The same address with a certificate of its own.
    auto second = Server("second", port);
    // The status is BadCertificateUntrusted. The stored entry is not overwritten by the new
    // certificate, so the session attempt further down fails in the same way.
    EXPECT_EQ(uint32_t(api_.initClient3(endpoint.c_str(), 0, nullptr, nullptr)), 0x801A0000u);
    const std::string refusal = Joined(Messages(api_));
    EXPECT_NE(refusal.find("Сервер " + second->Url() + " не доверен"), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("удалите файл " + Entry(*second) + " и подключитесь снова"), std::string::npos) << refusal;
    int32_t status = 0;
    EXPECT_EQ(api_.createSession(endpoint.c_str(), &status, 10, 10, 0, nullptr, nullptr, 10000, 0), 0u);
    EXPECT_EQ(uint32_t(status), 0x801A0000u);
    EXPECT_EQ(second->Sessions().second, 0) << "no session on a server not trusted";

    // As the message says.
    fs::remove(Entry(*second));
    EXPECT_EQ(api_.initClient3(endpoint.c_str(), 0, nullptr, nullptr), 0) << Joined(Messages(api_));
}

TEST_F(SecuredSessions, AWrongPasswordAndAPolicyNotOfferedAreRefusedWithoutFallingBack) {
    auto peer = Server("server");
    const std::string secured = peer->Url() + " - [Basic256Sha256,Sign & Encrypt,Binary]";
    // The channel itself is fine here. The refusal is BadUserAccessDenied, from the check of the
    // password.
    EXPECT_EQ(uint32_t(api_.initClient3(secured.c_str(), 1, kUser, "wrong")), 0x801F0000u);
    int32_t status = 0;
    EXPECT_EQ(api_.createSession(secured.c_str(), &status, 10, 10, 1, kUser, "wrong", 10000, 0), 0u);
    EXPECT_EQ(uint32_t(status), 0x801F0000u);
    // The count is a baseline and not zero, because the attempts with the wrong password may
    // already have created sessions before they were refused.
    const int created = peer->Sessions().second;

    const struct {
        std::string policy;
        const char* message;
    } refused[] = {{"[None,None,Binary]", "нет точки подключения без защиты"},
                   {"[Aes256_Sha256_RsaPss,Sign,Binary]", "Политика безопасности Aes256_Sha256_RsaPss не поддерживается"},
                   {"[Basic256Sha256,Encrypt,Binary]", "Режим безопасности Encrypt не поддерживается"}};
    // The first row asks for something this server does not offer; the other two name a policy and
    // a mode the client does not have. Each must end in an error, not in another endpoint being
    // picked.
    for (const auto& r : refused) {
        const std::string endpoint = peer->Url() + " - " + r.policy;
        const int result = api_.initClient3(endpoint.c_str(), 0, nullptr, nullptr);
        // Either status will do: 0x80550000 is a rejected policy, 0x80540000 a rejected mode.
        EXPECT_TRUE(result == int(0x80550000) || result == int(0x80540000)) << r.policy << std::hex << result;
        EXPECT_NE(Joined(Messages(api_)).find(r.message), std::string::npos) << Joined(Messages(api_));
    }
    EXPECT_EQ(peer->Sessions().second, created) << "no session on any other policy";
}

// Its refusal comes as an ERR frame laid out as a message of the channel:
// the server's own status and reason are shown.
TEST_F(SecuredSessions, AServerThatDistrustsTheClientNamesTheCertificateToTrust) {
    auto peer = Server("server", 0, {"--distrust"});
    const std::string endpoint = peer->Url() + " - [Basic256Sha256,Sign,Binary]";
    // The status is BadSecurityChecksFailed, as the server sent it, and not a general connection
    // error.
    EXPECT_EQ(uint32_t(api_.initClient3(endpoint.c_str(), 0, nullptr, nullptr)), 0x80130000u);
    const std::string messages = Joined(Messages(api_));
    EXPECT_NE(messages.find("Сервер " + peer->Url() + " отказал в защищённом канале (0x80130000: certificate invalid"),
              std::string::npos)
        << messages;
    EXPECT_NE(messages.find("сделайте на сервере доверенным сертификат " + Pki() + "/own/certificate.der"),
              std::string::npos)
        << messages;
}

// A server that refuses every channel without security: its endpoints are
// read, and its sessions opened, on a secured channel with the certificate
// it was trusted with; without one the operator is told which file to give.
TEST_F(SecuredSessions, AServerWithoutDiscoveryIsReachedWithTheCertificateItWasTrustedWith) {
    auto discoverable = Server("server");
    const int port = discoverable->Port();
    const std::string url = discoverable->Url();
    const std::string picked = url + " - [Basic256Sha256,Sign & Encrypt,Binary]";
    // This connection is only there to store the server's certificate as trusted, while the server
    // can still be asked for its endpoints without security.
    ASSERT_EQ(api_.initClient3(picked.c_str(), 0, nullptr, nullptr), 0) << Joined(Messages(api_));
    // Kept for the end of the test, where the file is removed and written again by hand.
    const ByteString trusted = FileBytes(Entry(*discoverable));
    ASSERT_FALSE(trusted.empty());
    discoverable.reset();
    // Started with the same `pki` name, so its certificate is the one in the trusted file.
    auto peer = Server("server", port, {"--no-discovery"});

    TPStringList* list = nullptr;
    // Eight endpoints: the four policies, each with Sign and with Sign & Encrypt.
    ASSERT_EQ(api_.getEndpoints(url.c_str(), url.c_str(), &list), 8) << Joined(Texts(list));
    const std::vector<std::string> rows = Texts(list);
    for (size_t i = 0; i < rows.size(); i += 3) EXPECT_NE(rows[i + 1], "None") << rows[i];
    // Neither pair is the one picked above: the stored certificate belongs to the server, so it
    // serves for other policies and modes too.
    for (const char* security : {"[Basic128Rsa15,Sign,Binary]", "[Aes128_Sha256_RsaOaep,Sign & Encrypt,Binary]"}) {
        const std::string endpoint = url + " - " + security;
        SCOPED_TRACE(endpoint);
        EXPECT_EQ(api_.initClient3(endpoint.c_str(), 1, kUser, kPassword), 0) << Joined(Messages(api_));
        EXPECT_EQ(BoilerChildren(endpoint, 1), (std::vector<std::string>{"Pump", "Temperature"}));
    }

    // Another server at the address: the certificate it was trusted with
    // opens no channel, and the message names the file it came from.
    peer.reset();
    // The trusted file still holds the certificate of the first server. The open message is
    // encrypted to a key this server does not have, so it cannot answer.
    peer = Server("other", port, {"--no-discovery"});
    EXPECT_NE(api_.initClient3(picked.c_str(), 0, nullptr, nullptr), 0);
    EXPECT_NE(Joined(Messages(api_)).find("сертификат сервера для этого канала взят из файла " + Entry(*peer)),
              std::string::npos)
        << Joined(Messages(api_));
    peer.reset();
    // Back to the first server with its own certificate, so that from here on only the missing
    // file stands in the way.
    peer = Server("server", port, {"--no-discovery"});

    fs::remove(Entry(*peer));
    const std::string give = "положите сертификат сервера (DER) в файл " + Entry(*peer);
    // The status is BadSecurityPolicyRejected, given for the channel without security that reading
    // the endpoints would need.
    EXPECT_EQ(uint32_t(api_.initClient3(picked.c_str(), 0, nullptr, nullptr)), 0x80550000u);
    const std::string messages = Joined(Messages(api_));
    EXPECT_NE(messages.find("Сервер " + url + " не открывает канал без защиты для чтения точек подключения (0x80550000"),
              std::string::npos)
        << messages;
    EXPECT_NE(messages.find(give), std::string::npos) << messages;
    EXPECT_EQ(api_.getEndpoints(url.c_str(), url.c_str(), &list), -1);
    // A failed search leaves its message as item 0, where the first endpoint's URL would stand.
    EXPECT_NE(Texts(list).at(0).find(give), std::string::npos) << Texts(list).at(0);
    EXPECT_EQ(peer->Sessions().second, 0) << "no session without the certificate";

    // As the message says: the server's certificate in that file.
    std::ofstream(Entry(*peer), std::ios::binary).write(reinterpret_cast<const char*>(trusted.data()),
                                                       std::streamsize(trusted.size()));
    EXPECT_EQ(api_.initClient3(picked.c_str(), 0, nullptr, nullptr), 0) << Joined(Messages(api_));
}

// The channel's token renewed before its lifetime ends (node-opcua's
// shortest is 2.5 s), through the client itself.
TEST_F(SecuredSessions, TheTokenIsRenewedBeforeItsLifetimeEnds) {
    auto peer = Server("server");
    // A client of its own reads the endpoints on a channel without security, which this server
    // allows for discovery though not for sessions.
    UaClient discovery;
    ASSERT_EQ(discovery.Connect(peer->Url()), status::Good);
    std::vector<EndpointDescription> endpoints;
    ASSERT_EQ(discovery.GetEndpoints(endpoints), status::Good);
    const SecurityPolicy& policy = *PolicyByName("Aes128_Sha256_RsaOaep");
    auto endpoint = std::find_if(endpoints.begin(), endpoints.end(), [&](const EndpointDescription& e) {
        // Policy and mode must both match, since the server lists each policy once per mode.
        return e.securityPolicyUri == policy.uri && e.securityMode == MessageSecurityMode::SignAndEncrypt;
    });
    ASSERT_NE(endpoint, endpoints.end());
    auto own = crypto::ApplicationKeyPair::LoadOrCreate(dir_ / "c.der", dir_ / "c.pem", kClientApplicationUri, "c");
    UaClient client;
    // Must come before Connect: the lifetime is asked for when the channel is opened.
    client.SetChannelLifetime(2500);
    ASSERT_EQ(client.Connect(peer->Url(), ChannelSecurity(policy, MessageSecurityMode::SignAndEncrypt, own,
                                                          *crypto::Certificate::FromDer(endpoint->serverCertificate))),
              status::Good);
    ASSERT_EQ(client.OpenSession(*endpoint, nullptr, nullptr), status::Good);
    std::vector<uint32_t> tokens = {client.TokenId()};
    for (int round = 0; round < 2; ++round) {
        // Two seconds lie within the lifetime of 2.5 s but near its end, so the token must have
        // been renewed by the next call. Two rounds take the channel past 4 s, beyond what the
        // first token could cover.
        std::this_thread::sleep_for(2s);
        std::vector<EndpointDescription> again;
        ASSERT_EQ(client.GetEndpoints(again), status::Good) << "round " << round;
        tokens.push_back(client.TokenId());
    }
    // Neighbours are compared, so one renewal is not enough: each round must have brought a token
    // of its own.
    EXPECT_NE(tokens[1], tokens[0]);
    EXPECT_NE(tokens[2], tokens[1]);
    EXPECT_EQ(client.CloseSession(), status::Good);
}

// A relay to the server, one connection after the other, that changes the
// last byte (in the signature) of the first message the server sends on a
// secured channel.
class TTamperingRelay {
public:
    explicit TTamperingRelay(int serverPort) : serverPort_(uint16_t(serverPort)) {
        // Port 0 lets the system choose, and Url() reads the chosen port from the listener.
        listener_ = net::Listen("127.0.0.1", 0);
        // Started in the constructor's body, when every member it uses is already built.
        // Connections are served one at a time on this thread.
        thread_ = std::thread([this] {
            while (!stop_) Relay();
        });
    }
    ~TTamperingRelay() {
        // The flag must be set before the join, or the thread would run on for ever. The waits for
        // a connection and for data last 100 ms, so the thread soon sees it.
        stop_ = true;
        thread_.join();
    }
    std::string Url() const { return "opc.tcp://127.0.0.1:" + std::to_string(net::LocalPort(listener_)); }

private:
    void Relay() {
        net::Socket client, server;
        if (net::Accept(listener_, 100, client) != net::IoResult::Ok) return;
        if (net::Connect("127.0.0.1", serverPort_, 5000, server) != net::IoResult::Ok) return;
        // Both flags belong to one connection: a new connection starts untouched and has one
        // message changed again.
        bool secured = false, changed = false;
        // Bytes received but not yet forwarded, one buffer for each direction, because a read may
        // end in the middle of a frame or hold several.
        std::vector<uint8_t> pending[2];
        while (!stop_) {
            pollfd fds[2] = {{client.Fd(), POLLIN, 0}, {server.Fd(), POLLIN, 0}};
            if (::poll(fds, 2, 100) <= 0) continue;
            for (int i = 0; i < 2; ++i) {
                // A hang-up or an error is read as well, so that recv reports it and the
                // connection ends; left out, poll would return at once again and again.
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                uint8_t buf[65536];
                const ssize_t n = ::recv((i == 0 ? client : server).Fd(), buf, sizeof buf, 0);
                if (n <= 0) return;
                std::vector<uint8_t>& frames = pending[i];
                frames.insert(frames.end(), buf, buf + n);
                // A frame starts with 8 bytes: three of type, one of chunk type, and the size of
                // the whole frame with the lowest byte first. The bytes 00 20 00 00 mean 0x2000,
                // 8192.
                while (frames.size() >= 8) {
                    const size_t size = size_t(frames[4]) | size_t(frames[5]) << 8 | size_t(frames[6]) << 16 |
                                        size_t(frames[7]) << 24;
                    // The rest of the frame is still on its way. What is here stays in the buffer
                    // for the next read.
                    if (frames.size() < size) break;
                    std::vector<uint8_t> frame(frames.begin(), frames.begin() + long(size));
                    frames.erase(frames.begin(), frames.begin() + long(size));
                    const std::string type(frame.begin(), frame.begin() + 3);
                    const std::string none = "SecurityPolicy#None";
                    // An open message names its policy in the clear. One without "#None" marks the
                    // connection as secured, so a channel used to read the endpoints passes
                    // unchanged.
                    if (i == 0 && type == "OPN")
                        secured = std::search(frame.begin(), frame.end(), none.begin(), none.end()) == frame.end();
                    if (i == 1 && type == "MSG" && secured && !changed) {
                        // In Sign mode this changes the signature itself. When encrypted, one
                        // flipped bit garbles the whole last 16-byte block after decryption, which
                        // still lies within the 32-byte signature.
                        frame.back() ^= 0x01;
                        changed = true;
                    }
                    if (net::WriteAll(i == 0 ? server : client, frame, 5000) != net::IoResult::Ok) return;
                }
            }
        }
    }

    uint16_t serverPort_;
    net::Socket listener_;
    // Set by the test's thread and read by the relay's, hence atomic.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST_F(SecuredSessions, AChangedSignatureIsRefusedAndNamed) {
    auto peer = Server("server");
    TTamperingRelay relay(peer->Port());
    // Each mode connects anew, and the relay again changes one message of the new connection.
    for (const char* mode : {"Sign", "Sign & Encrypt"}) {
        const std::string endpoint = relay.Url() + " - [Basic256Sha256," + mode + ",Binary]";
        EXPECT_EQ(uint32_t(api_.initClient3(endpoint.c_str(), 0, nullptr, nullptr)), 0x80130000u) << mode;
        const std::string messages = Joined(Messages(api_));
        // The line break at the end of the searched text makes sure that the message stops there,
        // with no further advice after it.
        EXPECT_NE(messages.find("Сессия с сервером " + relay.Url() +
                                " не открыта (0x80130000): подпись сообщения неверна\n"),
                  std::string::npos)
            << mode << "\n" << messages;
    }
}

// tshark on the loopback interface, its capture filter on one port.
class TLoopbackCapture {
public:
    TLoopbackCapture(const std::string& folder, int port)
        : file_(folder + "/capture-" + std::to_string(++count_) + ".pcapng") {
        tshark_ = std::make_unique<PeerProcess>(folder);
        if (!tshark_->StartProgram("/usr/bin/tshark",
                                   {"-i", "lo", "-f", "tcp port " + std::to_string(port), "-w", file_, "-q"}))
            return;
        // Waits up to 200 times 50 ms, 10 s in all, for the capture to start. Traffic sent before
        // that would be missing from the file.
        for (int i = 0; i < 200 && !live_; ++i) {
            std::error_code ec;
            // The forms with an error code are used because the file may not exist yet, and the
            // others would throw.
            live_ = fs::exists(file_, ec) && fs::file_size(file_, ec) > 0;
            // Without the right to capture, tshark ends at once. Noticing it saves the full wait
            // and leaves live_ false.
            if (!live_ && Ended()) return;
            std::this_thread::sleep_for(50ms);
        }
    }
    bool Live() const { return live_; }
    // Stops and gives every captured TCP payload byte.
    std::string Payload() {
        // Gives the last packets time to reach the file before tshark is stopped.
        std::this_thread::sleep_for(300ms);
        tshark_.reset();
        PeerProcess reader(fs::path(file_).parent_path().string());
        // Prints the payload of each packet as one line of hex digits, for both directions and in
        // the order captured.
        EXPECT_TRUE(reader.StartProgram("/usr/bin/tshark", {"-r", file_, "-T", "fields", "-e", "tcp.payload"}));
        reader.Finish(60000);
        std::string bytes;
        for (const auto& line : reader.Lines())
            for (size_t i = 0; i + 1 < line.size(); i += 2) {
                while (i < line.size() && !std::isxdigit(static_cast<unsigned char>(line[i]))) ++i;
                // Two hex digits make one byte, and anything else between them is skipped: "4f:50"
                // and "4f50" both give "OP". Packets are joined without a gap, so a text split
                // over two neighbouring ones is still found.
                if (i + 1 < line.size()) bytes += char(std::stoi(line.substr(i, 2), nullptr, 16));
            }
        return bytes;
    }

private:
    bool Ended() const {
        std::ifstream stat("/proc/" + std::to_string(tshark_->Pid()) + "/stat");
        std::string text;
        std::getline(stat, text);
        // The program's name stands in parentheses and could hold one itself, so the last one is
        // searched for. In "123 (tshark) Z 1" the state is two places after it.
        const size_t close = text.rfind(')');
        // Z is a process that has ended but has not been waited for, so its entry still exists. A
        // missing entry gives an empty text and counts as ended too.
        return close == std::string::npos || close + 2 >= text.size() || text[close + 2] == 'Z';
    }

    // Every capture a file of its own: a capture is live once dumpcap wrote
    // the file's first block.
    static inline int count_ = 0;
    std::string file_;
    std::unique_ptr<PeerProcess> tshark_;
    bool live_ = false;
};

TEST_F(SecuredSessions, ACaptureOfAnEncryptedSessionShowsNoValueInTheClear) {
    auto peer = Server("server");
    // Sign serves as the counter-check: the same search must find the values there, or finding
    // none in the encrypted session would prove nothing.
    for (const char* mode : {"Sign & Encrypt", "Sign"}) {
        SCOPED_TRACE(mode);
        TLoopbackCapture capture(dir_.Path(), peer->Port());
        // Ends the whole test as skipped, not as failed, since the right to capture depends on the
        // machine.
        if (!capture.Live()) GTEST_SKIP() << "this user may not capture on the loopback interface";
        const std::string endpoint = peer->Url() + " - [Basic256Sha256," + mode + ",Binary]";
        int32_t status = 0;
        uint32_t session = api_.createSession(endpoint.c_str(), &status, 10, 10, 1, kUser, kPassword, 10000, 0);
        ASSERT_NE(session, 0u) << std::hex << status;
        TPStringList *refs = nullptr, *attrs = nullptr, *descs = nullptr;
        ASSERT_EQ(api_.browse(session, &status, "ns=1;s=Boiler.Pump", &refs, &attrs, &descs), 0);
        // The session really did receive this text, so its absence from the capture means
        // encryption and not that it was never sent.
        ASSERT_NE(Joined(Texts(descs)).find("pump speed; rpm"), std::string::npos) << "what the session read";
        api_.closeSession(session);
        const std::string wire = capture.Payload();
        // The policy's name travels in the clear in the open message, so finding it shows that the
        // capture took in this session from its start.
        ASSERT_NE(wire.find("SecurityPolicy#Basic256Sha256"), std::string::npos) << "the capture holds the session";
        const bool encrypted = std::string(mode) == "Sign & Encrypt";
        // Encrypted, none of the three may be seen. When only signed, the first two must be seen
        // but the password must not: it is encrypted on its own, whatever the mode of the channel.
        for (const char* value : {"pump speed; rpm", "Boiler.Pump.Speed", kPassword})
            EXPECT_EQ(wire.find(value) == std::string::npos, encrypted || value == kPassword) << value;
    }
}

}  // namespace
