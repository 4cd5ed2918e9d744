/*
 * Supplies the application's RSA key and self-signed certificate. LoadOrCreate first tries the two
 * files and keeps them only if both can be read and belong together. Otherwise it generates a key,
 * builds and signs a certificate for it, and replaces both files. Each file is written under a
 * temporary name and then renamed, so a reader does not meet a half-written one under the final
 * name.
 */
#include "crypto/ApplicationKeyPair.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "crypto/Primitives.h"

namespace opcua::crypto {
namespace {

// Twenty years of 365 days, 630,720,000 seconds, which still fits a 32-bit long.
constexpr long kValidSeconds = 20L * 365 * 24 * 3600;

// An empty file counts as a failure, just like a missing one.
bool ReadFile(const std::string& path, ByteString& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return !out.empty();
}

// The certificate is passed as both issuer and subject because it signs itself. X509_add_ext
// stores a copy, so the extension made here is freed afterwards.
void AddExtension(X509* cert, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (!ext) throw std::runtime_error("certificate extension refused: " + value);
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// Positive and unlikely to repeat, so two certificates made in one second
// never share issuer and serial number.
void SetSerial(X509* cert) {
    uint8_t bytes[8];
    if (!RandomBytes(bytes)) throw std::runtime_error("no random bytes for a serial number");
    // With the top bit clear the DER integer needs no leading zero byte and stays within eight
    // bytes.
    bytes[0] &= 0x7F;
    BIGNUM* serial = BN_bin2bn(bytes, sizeof bytes, nullptr);
    if (!serial) throw std::runtime_error("no memory for a serial number");
    BN_to_ASN1_INTEGER(serial, X509_get_serialNumber(cert));
    BN_free(serial);
}

ByteString MakeCertificate(EVP_PKEY* key, const std::string& uri, const std::string& cn) {
    X509Ptr cert(X509_new());
    if (!cert) throw std::runtime_error("no memory for a certificate");
    // The version field counts from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    SetSerial(cert.get());
    // Starting an hour back lets a peer whose clock runs slightly behind accept a new certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), kValidSeconds);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(cn.c_str()), -1, -1,
                               0);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("qrv"), -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);
    char host[256] = "localhost";
    // The array is zero beyond its initial text and its last byte is not offered to gethostname,
    // so even a cut-off name stays terminated.
    gethostname(host, sizeof host - 1);
    // OPC UA peers compare the URI entry with the application URI that this side announces.
    AddExtension(cert.get(), NID_subject_alt_name, "URI:" + uri + ",DNS:" + host + ",DNS:localhost");
    AddExtension(cert.get(), NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(cert.get(), NID_key_usage,
                 "critical,digitalSignature,nonRepudiation,keyEncipherment,dataEncipherment");
    AddExtension(cert.get(), NID_ext_key_usage, "serverAuth,clientAuth");
    // Has to come before the authority key identifier, which copies this value from the issuer,
    // here the same certificate. It is a hash of the public key, so the key must be set by now.
    AddExtension(cert.get(), NID_subject_key_identifier, "hash");
    AddExtension(cert.get(), NID_authority_key_identifier, "keyid:always");
    // The signature covers all the fields above, so nothing may be changed after it.
    if (X509_sign(cert.get(), key, EVP_sha256()) == 0) throw std::runtime_error("certificate signing failed");
    int len = i2d_X509(cert.get(), nullptr);
    ByteString der(size_t(len > 0 ? len : 0));
    // i2d_X509 moves the pointer it is given past the bytes written, hence a separate variable.
    unsigned char* p = der.data();
    i2d_X509(cert.get(), &p);
    return der;
}

void WriteKey(const std::string& path, EVP_PKEY* key) {
    std::string tmp = path + ".tmp";
    // The mode counts only when open creates the file, so fchmod also narrows a temporary file
    // left from before, ahead of any key bytes.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot write " + tmp);
    ::fchmod(fd, 0600);
    // From here on the stream owns the descriptor and fclose closes it; only a failed fdopen
    // leaves that to be done by hand.
    FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        ::close(fd);
        throw std::runtime_error("cannot write " + tmp);
    }
    bool ok = PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    // fclose stands first so that it runs even after a failed write; it also reports errors from
    // flushing the last bytes.
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) throw std::runtime_error("cannot write " + path);
}

// Leaves the file mode at its default, unlike WriteKey, since a certificate is public.
void WriteCertificate(const std::string& path, const ByteString& der) {
    std::string tmp = path + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(der.data()), std::streamsize(der.size()));
        if (!f) throw std::runtime_error("cannot write " + tmp);
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) throw std::runtime_error("cannot write " + path);
}

// Null means that the file is missing or holds no readable key; LoadOrCreate treats both alike.
KeyPtr ReadKey(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return nullptr;
    KeyPtr key(PEM_read_PrivateKey(f, nullptr, nullptr, nullptr));
    std::fclose(f);
    return key;
}

// Also false when the bytes do not parse as a certificate.
bool OfTheKey(const ByteString& der, EVP_PKEY* key) {
    const unsigned char* p = der.data();
    X509Ptr cert(d2i_X509(nullptr, &p, long(der.size())));
    return cert && X509_check_private_key(cert.get(), key) == 1;
}

}  // namespace

// A stored pair that matches is returned as it is; uri and cn are used only for a new certificate.
std::shared_ptr<const ApplicationKeyPair> ApplicationKeyPair::LoadOrCreate(const std::string& certificatePath,
                                                                         const std::string& keyPath,
                                                                         const std::string& uri,
                                                                         const std::string& cn) {
    auto pair = std::make_shared<ApplicationKeyPair>();
    pair->key_ = ReadKey(keyPath);
    // The order matters: OfTheKey needs both the key and the certificate bytes loaded before it.
    if (pair->key_ && ReadFile(certificatePath, pair->certificate_) && OfTheKey(pair->certificate_, pair->key_.get()))
        return pair;
    // Replaces a loaded key too, if its certificate was missing or did not match.
    pair->key_.reset(EVP_RSA_gen(2048));
    if (!pair->key_) throw std::runtime_error("RSA key generation failed");
    pair->certificate_ = MakeCertificate(pair->key_.get(), uri, cn);
    // If the process stops between the two writes, the new key sits beside an old certificate or
    // none; the next call sees the mismatch and makes a fresh pair.
    WriteKey(keyPath, pair->key_.get());
    WriteCertificate(certificatePath, pair->certificate_);
    return pair;
}

}  // namespace opcua::crypto
