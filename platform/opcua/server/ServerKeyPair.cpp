/*
 * Keeps the server's key pair in two files of one folder and does RSA-OAEP with it; both
 * directions use the same padding, so DecryptOaep can undo what EncryptOaep made.
 */
#include "server/ServerKeyPair.h"

#include "crypto/Primitives.h"

namespace opcua {
namespace {

std::string Join(const std::string& folder, const char* name) {
    // An empty folder gives the bare file name, relative to the working directory; "conf" and
    // "conf/" both give "conf/server_key.pem".
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

}  // namespace

std::unique_ptr<ServerKeyPair> ServerKeyPair::LoadOrCreate(const std::string& folder, const std::string& uri,
                                                           const std::string& cn) {
    auto pair = crypto::ApplicationKeyPair::LoadOrCreate(Join(folder, "server_cert.der"),
                                                         Join(folder, "server_key.pem"), uri, cn);
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<ServerKeyPair>(new ServerKeyPair(std::move(pair)));
}

std::optional<ByteString> ServerKeyPair::DecryptOaep(std::span<const uint8_t> cipher) const {
    return crypto::RsaDecrypt(pair_->PrivateKey(), crypto::RsaPadding::OaepSha1, cipher);
}

std::optional<ByteString> ServerKeyPair::EncryptOaep(std::span<const uint8_t> plain) const {
    return crypto::RsaEncrypt(pair_->PrivateKey(), crypto::RsaPadding::OaepSha1, plain);
}

}  // namespace opcua
