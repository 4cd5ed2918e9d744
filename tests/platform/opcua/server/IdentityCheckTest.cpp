/*
 * Checks which identity tokens the server accepts, and how it keeps its key file. Each test gets a
 * fresh folder with a new key pair, which is shared by all server cores the test makes. User
 * tokens are encrypted with that same key pair, so a core can decrypt them, and they are bound to
 * the nonce passed to the check. The cores write their log lines into one list, which a test can
 * search afterwards.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "server/IdentityCheck.h"
#include "server/ServerCore.h"
#include "services/SessionServices.h"

using namespace opcua;

namespace {

class IdentityCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("qrv-identity-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        keys_ = ServerKeyPair::LoadOrCreate(folder_.string(), "urn:test", "test");
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Each call makes another core. The vector holds pointers, so a reference handed out earlier
    // stays valid when the vector grows.
    ServerCore& Core(bool authentication, std::string user) {
        ServerConfig cfg;
        cfg.authentication = authentication;
        cfg.userName = std::move(user);
        cfg.password = "pw";
        cfg.log = [this](const std::string& l) { log_.push_back(l); };
        cores_.push_back(std::make_unique<ServerCore>(cfg));
        cores_.back()->SetKeyPair(keys_);
        return *cores_.back();
    }

    // Builds the secret as a four-byte little-endian length, the password and the nonce.
    // Unencrypted tokens carry the bare password, with no length, nonce or algorithm name.
    ExtensionObject UserToken(const std::string& user, const std::string& password, const ByteString& nonce,
                              bool encrypt = true) {
        UserNameIdentityToken t;
        t.policyId = "username_rsa_oaep";
        t.userName = user;
        ByteString plain;
        // The length counts password and nonce but not itself: "pw" with a 32-byte nonce gives 34,
        // sent as 22 00 00 00.
        uint32_t len = uint32_t(password.size() + nonce.size());
        for (int i = 0; i < 4; ++i) plain.push_back(uint8_t(len >> (8 * i)));
        plain.insert(plain.end(), password.begin(), password.end());
        plain.insert(plain.end(), nonce.begin(), nonce.end());
        if (encrypt) {
            t.password = *keys_->EncryptOaep(plain);
            t.encryptionAlgorithm = kRsaOaep;
        } else {
            t.password = ByteString(password.begin(), password.end());
        }
        return ToExtensionObject(t);
    }

    std::filesystem::path folder_;
    std::shared_ptr<const ServerKeyPair> keys_;
    std::vector<std::string> log_;
    // Declared after log_ and so destroyed before it: the cores' log callbacks write into that
    // list.
    std::vector<std::unique_ptr<ServerCore>> cores_;
    ByteString nonce_ = ByteString(32, 7);
};

// An empty extension object counts as anonymous, just like an explicit anonymous token.
TEST_F(IdentityCheckTest, AnonymousOnlyWithAuthenticationOff) {
    std::string user;
    ExtensionObject anon = ToExtensionObject(AnonymousIdentityToken{"anonymous"});
    EXPECT_EQ(CheckIdentity(Core(false, ""), anon, nonce_, user), status::Good);
    EXPECT_EQ(CheckIdentity(Core(false, ""), ExtensionObject{}, nonce_, user), status::Good);
    EXPECT_EQ(CheckIdentity(Core(true, "op"), anon, nonce_, user), status::BadIdentityTokenRejected);
    EXPECT_EQ(CheckIdentity(Core(true, "op"), ExtensionObject{}, nonce_, user), status::BadIdentityTokenRejected);
}

TEST_F(IdentityCheckTest, UserNameCases) {
    // A wrong user and a wrong password give the same status, so the answer does not tell which
    // one was wrong. A token made for another nonce is invalid even though its password is right.
    struct Case {
        const char* name;
        bool authentication;
        const char* configured;
        ExtensionObject token;
        StatusCode expected;
    } cases[] = {
        {"right", true, "op", UserToken("op", "pw", nonce_), status::Good},
        {"wrong password", true, "op", UserToken("op", "px", nonce_), status::BadUserAccessDenied},
        {"wrong user", true, "op", UserToken("oq", "pw", nonce_), status::BadUserAccessDenied},
        {"other nonce", true, "op", UserToken("op", "pw", ByteString(32, 8)), status::BadIdentityTokenInvalid},
        {"plain text", true, "op", UserToken("op", "pw", nonce_, false), status::BadIdentityTokenRejected},
        {"no configured user", true, "", UserToken("", "pw", nonce_), status::BadIdentityTokenRejected},
        {"authentication off", false, "op", UserToken("op", "pw", nonce_), status::BadIdentityTokenRejected},
        {"garbage token", true, "op", ExtensionObject{NodeId(0, 324), ExtensionObject::Encoding::Binary, {1, 2}},
         status::BadIdentityTokenInvalid},
    };
    for (const auto& c : cases) {
        std::string user;
        EXPECT_EQ(CheckIdentity(Core(c.authentication, c.configured), c.token, nonce_, user), c.expected) << c.name;
    }
}

TEST_F(IdentityCheckTest, RefusalsAreLoggedWithoutThePassword) {
    std::string user;
    CheckIdentity(Core(true, "op"), UserToken("op", "px", nonce_), nonce_, user);
    CheckIdentity(Core(true, "op"), UserToken("op", "pw", nonce_, false), nonce_, user);
    // Exactly one line per refusal. With an empty log the loop below would pass without checking
    // anything.
    ASSERT_EQ(log_.size(), 2u);
    for (const auto& l : log_) {
        EXPECT_EQ(l.find("px"), std::string::npos) << l;
        EXPECT_EQ(l.find("pw"), std::string::npos) << l;
    }
}

TEST_F(IdentityCheckTest, KeyIsReadableByTheOwnerOnlyAndReusedAtNextStart) {
    struct stat st{};
    ASSERT_EQ(::stat((folder_ / "server_key.pem").c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    auto again = ServerKeyPair::LoadOrCreate(folder_.string(), "urn:test", "test");
    // A newly made key pair would have another certificate, so equal bytes show that the stored
    // one was loaded.
    EXPECT_EQ(again->CertificateDer(), keys_->CertificateDer());
}

}  // namespace
