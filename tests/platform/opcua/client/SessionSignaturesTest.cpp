// The server's session signature with key pairs made here: its answer is
// taken only when the channel's server certificate signed the client's
// nonce. (node-opcua checks the client's signature in every secured test.)
#include <gtest/gtest.h>

#include "client/SessionSignatures.h"
#include "crypto/ApplicationKeyPair.h"
#include "support/TempFolder.h"

namespace {

using namespace opcua;

// Three identities: the client, the server whose certificate belongs to the channel, and another
// that signs correctly with its own key but is not the server of the channel.
class SessionSignaturesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static TTempFolder dir;
        client_ = crypto::ApplicationKeyPair::LoadOrCreate(dir / "c.der", dir / "c.pem", "urn:test:client", "client");
        server_ = crypto::ApplicationKeyPair::LoadOrCreate(dir / "s.der", dir / "s.pem", "urn:test:server", "server");
        other_ = crypto::ApplicationKeyPair::LoadOrCreate(dir / "o.der", dir / "o.pem", "urn:test:other", "other");
    }
    // A request of the client and the answer a server holding `signer` gives.
    void Answer(const crypto::ApplicationKeyPair& signer) {
        // Sets the request and the answer together, so each call also undoes the damage done by
        // the step before it.
        create.clientCertificate = client_->CertificateDer();
        create.clientNonce = ByteString(32, 0x11);
        created.serverCertificate = signer.CertificateDer();
        created.serverNonce = ByteString(32, 0x22);
        // The server signs the client's certificate followed by the client's nonce. The order
        // matters, since the check must rebuild the same bytes.
        ByteString data = create.clientCertificate;
        data.insert(data.end(), create.clientNonce.begin(), create.clientNonce.end());
        created.serverSignature = {std::string(policy.asymmetricSignatureUri),
                                   *crypto::RsaSign(signer.PrivateKey(), policy.asymmetricSignature, data)};
    }
    StatusCode Check() {
        why.clear();
        // The channel's certificate is server_'s whoever signed the answer.
        return CheckServerSignature(policy, *crypto::Certificate::FromDer(server_->CertificateDer()), create, created,
                                    why);
    }

    static inline std::shared_ptr<const crypto::ApplicationKeyPair> client_, server_, other_;
    const SecurityPolicy& policy = *PolicyByName("Basic256");
    CreateSessionRequest create;
    CreateSessionResponse created;
    std::string why;
};

TEST_F(SessionSignaturesTest, OnlyTheChannelsServerSigningTheClientsNonceIsTaken) {
    Answer(*server_);
    EXPECT_EQ(Check(), status::Good) << why;

    // One flipped bit is enough; everything else still matches.
    created.serverSignature.signature[10] ^= 0x01;
    EXPECT_EQ(Check(), status::BadApplicationSignatureInvalid);
    EXPECT_EQ(why, "подпись сессии сервером неверна");

    Answer(*server_);
    // The signature bytes stay valid and only the algorithm named beside them changes, so the name
    // has to be compared with the policy's.
    created.serverSignature.algorithm = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256";
    EXPECT_EQ(Check(), status::BadApplicationSignatureInvalid) << "not the policy's algorithm";

    Answer(*server_);
    // Changed after signing, so the signature is correct but covers a nonce the client didn't
    // send, as in a replayed answer.
    create.clientNonce[0] ^= 0x01;
    EXPECT_EQ(Check(), status::BadApplicationSignatureInvalid) << "another nonce signed";

    // Certificate and signature agree with each other here, so only the comparison with the
    // channel's certificate can refuse them.
    Answer(*other_);
    EXPECT_EQ(Check(), status::BadCertificateInvalid);
    EXPECT_EQ(why, "сессия названа другим сертификатом сервера");

    Answer(*server_);
    // One byte short of the 32 set in Answer. The signature doesn't cover the server's nonce, so
    // it still holds and the length alone causes the refusal.
    created.serverNonce.resize(31);
    EXPECT_EQ(Check(), status::BadNonceInvalid);
}

}  // namespace
