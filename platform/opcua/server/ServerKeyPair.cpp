#include "server/ServerKeyPair.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace opcua {

struct ServerKeyPair::Key {
    EVP_PKEY* pkey = nullptr;
    ~Key() { EVP_PKEY_free(pkey); }
};

namespace {

constexpr const char* kCertFile = "server_cert.der";
constexpr const char* kKeyFile = "server_key.pem";
constexpr long kValidSeconds = 20L * 365 * 24 * 3600;

std::string Join(const std::string& folder, const char* name) {
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

bool ReadFile(const std::string& path, ByteString& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return !out.empty();
}

void AddExtension(X509* cert, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (!ext) throw std::runtime_error("certificate extension refused: " + value);
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

ByteString MakeCertificate(EVP_PKEY* key, const std::string& uri, const std::string& cn) {
    X509* cert = X509_new();
    if (!cert) throw std::runtime_error("no memory for a certificate");
    std::unique_ptr<X509, decltype(&X509_free)> guard(cert, X509_free);
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), long(time(nullptr)));
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), kValidSeconds);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(cn.c_str()), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("qrv"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    char host[256] = "localhost";
    gethostname(host, sizeof host - 1);
    AddExtension(cert, NID_subject_alt_name, "URI:" + uri + ",DNS:" + host + ",DNS:localhost");
    AddExtension(cert, NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(cert, NID_key_usage, "critical,digitalSignature,nonRepudiation,keyEncipherment,dataEncipherment");
    AddExtension(cert, NID_ext_key_usage, "serverAuth,clientAuth");
    if (X509_sign(cert, key, EVP_sha256()) == 0) throw std::runtime_error("certificate signing failed");
    int len = i2d_X509(cert, nullptr);
    ByteString der(size_t(len > 0 ? len : 0));
    unsigned char* p = der.data();
    i2d_X509(cert, &p);
    return der;
}

void WriteKey(const std::string& path, EVP_PKEY* key) {
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot write " + tmp);
    ::fchmod(fd, 0600);
    FILE* f = ::fdopen(fd, "wb");
    bool ok = f && PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    if (f) std::fclose(f);
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) throw std::runtime_error("cannot write " + path);
}

void WriteCertificate(const std::string& path, const ByteString& der) {
    std::string tmp = path + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(der.data()), std::streamsize(der.size()));
        if (!f) throw std::runtime_error("cannot write " + tmp);
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) throw std::runtime_error("cannot write " + path);
}

EVP_PKEY* ReadKey(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return nullptr;
    EVP_PKEY* key = PEM_read_PrivateKey(f, nullptr, nullptr, nullptr);
    std::fclose(f);
    return key;
}

std::optional<ByteString> Crypt(EVP_PKEY* key, std::span<const uint8_t> in, bool encrypt) {
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key, nullptr);
    if (!ctx) return std::nullopt;
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> guard(ctx, EVP_PKEY_CTX_free);
    int init = encrypt ? EVP_PKEY_encrypt_init(ctx) : EVP_PKEY_decrypt_init(ctx);
    if (init <= 0 || EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_OAEP_PADDING) <= 0) return std::nullopt;
    size_t outLen = 0;
    auto run = [&](unsigned char* out, size_t* len) {
        return encrypt ? EVP_PKEY_encrypt(ctx, out, len, in.data(), in.size())
                       : EVP_PKEY_decrypt(ctx, out, len, in.data(), in.size());
    };
    if (run(nullptr, &outLen) <= 0) return std::nullopt;
    ByteString out(outLen);
    if (run(out.data(), &outLen) <= 0) return std::nullopt;
    out.resize(outLen);
    return out;
}

}  // namespace

ServerKeyPair::~ServerKeyPair() = default;

std::unique_ptr<ServerKeyPair> ServerKeyPair::LoadOrCreate(const std::string& folder, const std::string& uri,
                                                           const std::string& cn) {
    std::unique_ptr<ServerKeyPair> pair(new ServerKeyPair());
    pair->key_ = std::make_unique<Key>();
    const std::string certPath = Join(folder, kCertFile), keyPath = Join(folder, kKeyFile);
    pair->key_->pkey = ReadKey(keyPath);
    if (pair->key_->pkey && ReadFile(certPath, pair->certificate_)) return pair;

    EVP_PKEY_free(pair->key_->pkey);
    pair->key_->pkey = EVP_RSA_gen(2048);
    if (!pair->key_->pkey) throw std::runtime_error("RSA key generation failed");
    pair->certificate_ = MakeCertificate(pair->key_->pkey, uri, cn);
    WriteKey(keyPath, pair->key_->pkey);
    WriteCertificate(certPath, pair->certificate_);
    return pair;
}

std::optional<ByteString> ServerKeyPair::DecryptOaep(std::span<const uint8_t> cipher) const {
    // Blocks of the key's size, each decrypted on its own.
    size_t block = size_t(EVP_PKEY_get_size(key_->pkey));
    if (block == 0 || cipher.empty() || cipher.size() % block != 0) return std::nullopt;
    ByteString plain;
    for (size_t off = 0; off < cipher.size(); off += block) {
        auto part = Crypt(key_->pkey, cipher.subspan(off, block), false);
        if (!part) return std::nullopt;
        plain.insert(plain.end(), part->begin(), part->end());
    }
    return plain;
}

std::optional<ByteString> ServerKeyPair::EncryptOaep(std::span<const uint8_t> plain) const {
    const size_t room = size_t(EVP_PKEY_get_size(key_->pkey)) - 42;  // OAEP with SHA-1
    ByteString cipher;
    for (size_t off = 0; off < plain.size(); off += room) {
        auto part = Crypt(key_->pkey, plain.subspan(off, std::min(room, plain.size() - off)), true);
        if (!part) return std::nullopt;
        cipher.insert(cipher.end(), part->begin(), part->end());
    }
    return cipher;
}

}  // namespace opcua
