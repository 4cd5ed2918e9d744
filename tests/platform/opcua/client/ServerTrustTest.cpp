// The check of a server's certificate and trust on first use, with
// certificates made here: self-signed, issued by a CA sent along or kept in
// the trusted folder, out of their validity, for another application.
#include <gtest/gtest.h>
#include <openssl/x509v3.h>

#include <filesystem>
#include <fstream>

#include "clientlib/ServerTrust.h"
#include "crypto/OpenSslTypes.h"
#include "support/TempFolder.h"

namespace {

using namespace opcua;

// The name of the stored file comes from this URL: host plant-7 and port 4840 give
// plant-7_4840.der.
constexpr const char* kUrl = "opc.tcp://plant-7:4840";
constexpr const char* kUri = "urn:plant-7:server";

crypto::KeyPtr NewKey() { return crypto::KeyPtr(EVP_RSA_gen(2048)); }

// DER of a certificate for `subject` with the URI, valid from `fromDays` to
// `toDays` around now, signed by the issuer's key (its own when none).
ByteString Make(EVP_PKEY* key, const std::string& subject, const std::string& uri, EVP_PKEY* issuerKey = nullptr,
                const std::string& issuer = {}, long fromDays = -1, long toDays = 30) {
    crypto::X509Ptr cert(X509_new());
    // X.509 counts versions from zero, so 2 means version 3, the one that may carry extensions
    // such as the URI below.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 7);
    // Offsets are in days of 86400 seconds from now. The default -1 to 30 began yesterday, -30 to
    // -1 has expired, and 1 to 30 starts tomorrow.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), fromDays * 86400);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), toDays * 86400);
    X509_set_pubkey(cert.get(), key);
    // The name getters return the certificate's own name objects, so adding an entry here changes
    // the certificate directly.
    auto name = [](X509_NAME* n, const std::string& cn) {
        X509_NAME_add_entry_by_txt(n, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(cn.c_str()), -1, -1,
                                   0);
    };
    name(X509_get_subject_name(cert.get()), subject);
    name(X509_get_issuer_name(cert.get()), issuer.empty() ? subject : issuer);
    // The application URI goes into the subject alternative name. An empty uri leaves the
    // extension out, as for the CA certificates below.
    if (!uri.empty()) {
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, ("URI:" + uri).c_str());
        X509_add_ext(cert.get(), ext, -1);
        // X509_add_ext stores a copy, so the extension made here still has to be freed.
        X509_EXTENSION_free(ext);
    }
    // Signing comes last because the signature covers every field set above; a later change would
    // make it invalid.
    X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256());
    // The first i2d_X509 call only returns the length. The second writes the bytes and moves its
    // pointer past them, hence the separate p.
    ByteString der(size_t(i2d_X509(cert.get(), nullptr)));
    unsigned char* p = der.data();
    i2d_X509(cert.get(), &p);
    return der;
}

// Each test gets its own folder and keys, so no certificate trusted in one test is known in
// another.
class ServerTrustTest : public ::testing::Test {
protected:
    // Plays one connection attempt. A new ServerTrust is made on each call, so whatever is
    // remembered between two calls has to come from the files in the trusted folder. The uri is
    // the one the endpoint claims, which the certificate must contain.
    StatusCode Check(const ByteString& offered, std::string& message, const std::string& uri = kUri) {
        EndpointDescription e;
        e.serverCertificate = offered;
        e.server.applicationUri = uri;
        crypto::Certificate c;
        message.clear();
        return ServerTrust(dir_ / "trusted").Check(kUrl, e, c, message);
    }
    // The issuer's DER is appended straight after the leaf's, with the leaf first, as a server
    // sends a chain in one byte string.
    static ByteString Chain(ByteString leaf, const ByteString& issuer) {
        leaf.insert(leaf.end(), issuer.begin(), issuer.end());
        return leaf;
    }

    TTempFolder dir_;
    crypto::KeyPtr server_ = NewKey(), ca_ = NewKey();
};

TEST_F(ServerTrustTest, AGoodCertificateIsTrustedOnFirstUseAndThenKnown) {
    const ByteString der = Make(server_.get(), "plant-7", kUri);
    std::string message;
    EXPECT_EQ(Check(der, message), status::Good);
    const std::string entry = dir_ / "trusted/plant-7_4840.der";
    EXPECT_EQ(message, std::string("Сертификат сервера ") + kUrl + " принят при первом подключении и сохранён в " +
                           entry);
    EXPECT_EQ(ReadWholeFile(entry), std::string(der.begin(), der.end()));
    // The same certificate again matches the stored file, so it is accepted without a message.
    EXPECT_EQ(Check(der, message), status::Good);
    EXPECT_EQ(message, "");
    // Name and URI are unchanged and only the key is new. The stored file must win over first use
    // here, and the message names the file to delete before the new certificate can be accepted.
    EXPECT_EQ(Check(Make(NewKey().get(), "plant-7", kUri), message), status::BadCertificateUntrusted);
    EXPECT_NE(message.find("удалите файл " + entry), std::string::npos) << message;
}

TEST_F(ServerTrustTest, RefusalsSayWhyAndTrustNothing) {
    const ByteString good = Make(server_.get(), "plant-7", kUri);
    ByteString forged = good;
    // The signature is the last field of the DER, so flipping a byte near the end keeps the
    // certificate readable and reaches the signature check instead of the parse error of the first
    // case.
    forged[forged.size() - 5] ^= 0xFF;  // inside the signature
    const struct {
        const char* what;
        ByteString offered;
        StatusCode code;
        std::string reason;
    } cases[] = {
        {"no certificate", ByteString{1, 2, 3}, status::BadCertificateInvalid, "сервер не прислал читаемого сертификата"},
        {"signature", forged, status::BadCertificateInvalid, "подпись сертификата неверна"},
        {"expired", Make(server_.get(), "plant-7", kUri, nullptr, {}, -30, -1), status::BadCertificateTimeInvalid,
         "срок действия сертификата истёк или ещё не начался"},
        {"not yet valid", Make(server_.get(), "plant-7", kUri, nullptr, {}, 1, 30), status::BadCertificateTimeInvalid,
         "срок действия сертификата истёк или ещё не начался"},
        {"other application", Make(server_.get(), "plant-7", "urn:plant-8:server"), status::BadCertificateUriInvalid,
         "в сертификате нет URI приложения сервера \"urn:plant-7:server\""},
        {"issuer unknown", Make(server_.get(), "plant-7", kUri, ca_.get(), "plant CA"), status::BadCertificateInvalid,
         "нет сертификата его издателя /CN=plant CA (его можно положить в " + (dir_ / "trusted") + ")"},
    };
    for (const auto& c : cases) {
        std::string message;
        EXPECT_EQ(Check(c.offered, message), c.code) << c.what;
        EXPECT_EQ(message, std::string("Сертификат сервера ") + kUrl + " не принят: " + c.reason) << c.what;
        // A refused certificate must leave no file behind. All cases share one folder and one URL,
        // so a stored file would also change the result of the cases after it.
        EXPECT_FALSE(std::filesystem::exists(dir_ / "trusted/plant-7_4840.der")) << c.what;
    }
}

TEST_F(ServerTrustTest, AnIssuerSentAlongOrPutIntoTheTrustedFolderVouchesForTheSignature) {
    const ByteString caDer = Make(ca_.get(), "plant CA", "");
    // Signed with the CA's key and naming "plant CA" as issuer. Both must match the CA certificate
    // for the signature to be accepted.
    const ByteString leaf = Make(server_.get(), "plant-7", kUri, ca_.get(), "plant CA");
    std::string message;
    EXPECT_EQ(Check(Chain(leaf, caDer), message), status::Good) << message;
    // Without this the leaf would already be known, and the next checks would no longer exercise
    // first use.
    std::filesystem::remove(dir_ / "trusted/plant-7_4840.der");

    // A CA of the same name with another key does not.
    EXPECT_EQ(Check(Chain(leaf, Make(NewKey().get(), "plant CA", "")), message), status::BadCertificateInvalid);
    std::filesystem::create_directories(dir_ / "trusted");
    WriteWholeFile(dir_ / "trusted/plant-ca.der", std::string(caDer.begin(), caDer.end()));
    // The leaf is offered alone this time, so its issuer can only be found in plant-ca.der.
    EXPECT_EQ(Check(leaf, message), status::Good) << message;
}

}  // namespace
