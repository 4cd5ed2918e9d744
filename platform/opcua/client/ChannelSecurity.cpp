/*
 * Turns messages into protected chunks and received frames back into checked ones. Encode splits a
 * body, and Protect gives each part its headers, padding, signature and encryption in that order;
 * Decode undoes these steps in reverse. Open messages use the RSA keys of both sides, the others
 * the symmetric keys that AddToken derived, so on a secured channel a token must be added before
 * any other message can pass. tokens_ and lastSequenceNumber_ are the state carried between calls,
 * and Reset clears both for a new channel.
 */
#include "client/ChannelSecurity.h"

#include "core/CodecError.h"

namespace opcua {
namespace {

constexpr size_t kSequenceHeaderSize = 8;
// Keys over 2048 bits need a second padding-size byte.
constexpr size_t kLargestSingleBytePaddingKey = 256;

[[noreturn]] void SecurityFailure(const char* what) { throw CodecError(status::BadSecurityChecksFailed, what); }

size_t HeaderSize(const SecureChunk& c) {
    BinaryWriter w;
    EncodeSecurityHeaders(w, c);
    return w.Size();
}

// Room for the body in a chunk of at most maxChunkSize bytes.
size_t BodyRoom(size_t headerSize, size_t maxChunkSize, size_t plainBlock, size_t cipherBlock, size_t signatureSize,
                size_t paddingBytes) {
    // Only whole cipher blocks count. With 8192 bytes, a 16-byte header, 16-byte blocks and a
    // 32-byte signature, 8176 plain bytes fit, and less 8 + 32 + 1 that leaves 8135 for the body.
    // Zero means that not even one byte fits.
    if (maxChunkSize <= headerSize) return 0;
    const size_t plain = (maxChunkSize - headerSize) / cipherBlock * plainBlock;
    const size_t fixed = kSequenceHeaderSize + signatureSize + paddingBytes;
    return plain > fixed ? plain - fixed : 0;
}

// The padding-size byte and its padding, each byte the padding's size,
// then the high byte of that size for large keys: what is encrypted fills
// whole blocks.
void WritePadding(BinaryWriter& w, size_t used, size_t plainBlock, size_t signatureSize, bool extra) {
    // The signature is counted although it is appended later, since it is encrypted too. Example:
    // used 18, block 16 and signature 32 give total 51 and pad 13; the loop writes 14 bytes of
    // value 13, the first being the size byte, and 18 + 14 + 32 = 64 fills four blocks.
    const size_t total = used + 1 + (extra ? 1 : 0) + signatureSize;
    const size_t pad = (plainBlock - total % plainBlock) % plainBlock;
    for (size_t i = 0; i <= pad; ++i) w.Byte(uint8_t(pad & 0xFF));
    if (extra) w.Byte(uint8_t(pad >> 8));
}

// Where the padding starts; every padding byte is checked.
size_t PaddingStart(std::span<const uint8_t> plain, bool extra) {
    const size_t tail = extra ? 1 : 0;
    if (plain.size() < kSequenceHeaderSize + 1 + tail) SecurityFailure("часть сообщения короче своего заполнения");
    const uint8_t low = plain[plain.size() - 1 - tail];
    const size_t pad = extra ? size_t(plain.back()) << 8 | low : low;
    // Keeps the subtraction below from wrapping and the start at or after the end of the sequence
    // header.
    if (plain.size() < kSequenceHeaderSize + pad + 1 + tail) SecurityFailure("заполнение длиннее части сообщения");
    const size_t start = plain.size() - tail - pad - 1;
    // The range takes in the size byte itself. For large keys a pad of 300 (0x012C) repeats only
    // the low byte 0x2C, and the high byte 0x01 stays outside the loop.
    for (size_t i = start; i < plain.size() - tail; ++i)
        if (plain[i] != low) SecurityFailure("заполнение искажено");
    return start;
}

ByteString Joined(std::span<const uint8_t> a, std::span<const uint8_t> b) {
    ByteString all(a.begin(), a.end());
    all.insert(all.end(), b.begin(), b.end());
    return all;
}

}  // namespace

ChannelSecurity::ChannelSecurity(const SecurityPolicy& policy, MessageSecurityMode mode,
                                 std::shared_ptr<const crypto::ApplicationKeyPair> own, crypto::Certificate server)
    : policy_(&policy), mode_(mode), own_(std::move(own)), server_(std::move(server)) {}

AsymmetricSecurityHeader ChannelSecurity::OpenHeader() const {
    AsymmetricSecurityHeader h;
    if (!Secured()) return h;
    h.securityPolicyUri = std::string(policy_->uri);
    h.senderCertificate = own_->CertificateDer();
    h.receiverCertificateThumbprint = server_->Thumbprint();
    return h;
}

ByteString ChannelSecurity::MakeNonce() const {
    if (!Secured()) return {};
    ByteString nonce(policy_->nonceLength);
    if (!crypto::RandomBytes(nonce)) throw CodecError(status::BadInternalError, "нет случайных байтов для nonce");
    return nonce;
}

ChannelSecurity::Keys ChannelSecurity::Derive(const ByteString& secret, const ByteString& seed) const {
    // One PHash output is cut into three, in an order both sides must share. For Basic256Sha256
    // that is 32 + 32 + 16 = 80 bytes: signing key 0-31, encrypting key 32-63, IV 64-79.
    const size_t sign = policy_->signingKeyLength, encrypt = policy_->encryptingKeyLength;
    auto bytes = crypto::PHash(policy_->keyDerivation, secret, seed, sign + encrypt + crypto::kAesBlockSize);
    if (!bytes) throw CodecError(status::BadInternalError, "ключи канала не выводятся");
    auto at = bytes->begin();
    Keys k;
    k.signing.assign(at, at + long(sign));
    k.encrypting.assign(at + long(sign), at + long(sign + encrypt));
    k.iv.assign(at + long(sign + encrypt), bytes->end());
    return k;
}

// Encode uses the new token at once, while the previous one stays so that Decode can still open
// chunks the server protected before it switched. A third token pushes out the oldest.
void ChannelSecurity::AddToken(uint32_t tokenId, const ByteString& clientNonce, const ByteString& serverNonce) {
    if (!Secured()) return;
    if (serverNonce.size() != policy_->nonceLength)
        throw CodecError(status::BadNonceInvalid, "nonce сервера неверной длины");
    // The client's keys come from the server's nonce as secret, and the
    // other way round.
    tokens_.push_back({tokenId, Derive(serverNonce, clientNonce), Derive(clientNonce, serverNonce)});
    if (tokens_.size() > 2) tokens_.erase(tokens_.begin());
}

const ChannelSecurity::TokenKeys& ChannelSecurity::Token(uint32_t tokenId) const {
    for (const auto& t : tokens_)
        if (t.tokenId == tokenId) return t;
    throw CodecError(status::BadSecureChannelTokenUnknown, "неизвестный ключ канала");
}

// Both must go together: a number left from the old channel would make CheckSequence measure the
// new channel's first chunk against it.
void ChannelSecurity::Reset() {
    tokens_.clear();
    lastSequenceNumber_.reset();
}

// An RSA block takes in fewer bytes than it gives out, so the two block sizes differ. The
// signature is as long as the signer's key, while the extra padding byte depends on the encrypting
// key alone.
ChannelSecurity::Protection ChannelSecurity::Asymmetric(EVP_PKEY* encryptFor, EVP_PKEY* signWith) const {
    Protection p;
    p.encrypt = true;
    p.plainBlock = crypto::RsaPlainBlockSize(encryptFor, policy_->asymmetricEncryption);
    p.cipherBlock = crypto::RsaKeyBytes(encryptFor);
    p.signatureSize = crypto::RsaKeyBytes(signWith);
    p.extraPadding = p.cipherBlock > kLargestSingleBytePaddingKey;
    return p;
}

ChannelSecurity::Protection ChannelSecurity::Sending(bool open) const {
    if (open) return Asymmetric(server_->PublicKey(), own_->PrivateKey());
    Protection p;
    p.encrypt = mode_ == MessageSecurityMode::SignAndEncrypt;
    // Block size 1 for chunks that are only signed turns the whole-block arithmetic in BodyRoom
    // into plain byte counting.
    p.plainBlock = p.cipherBlock = p.encrypt ? crypto::kAesBlockSize : 1;
    p.signatureSize = crypto::DigestSize(policy_->symmetricSignature);
    return p;
}

// Both directions protect the other messages alike, each with its own keys.
ChannelSecurity::Protection ChannelSecurity::Receiving(bool open) const {
    return open ? Asymmetric(own_->PrivateKey(), server_->PublicKey()) : Sending(false);
}

// The header is a template for every chunk; only chunk type and sequence number are set here. The
// symmetric keys are the newest token's whatever header.tokenId says, so the caller must have put
// that token's id there.
std::vector<std::vector<uint8_t>> ChannelSecurity::Encode(const SecureChunk& header, std::span<const uint8_t> body,
                                                          uint32_t maxChunkSize, uint32_t& nextSequenceNumber) {
    if (!Secured()) return EncodeSecureMessage(header, body, maxChunkSize, nextSequenceNumber);
    const bool open = header.type == MessageType::Open;
    if (!open && tokens_.empty()) throw CodecError(status::BadSecureChannelClosed, "канал не открыт");
    const Protection p = Sending(open);
    // Zero block sizes have to be stopped here, because BodyRoom and WritePadding divide by them.
    if (p.plainBlock == 0 || p.cipherBlock == 0) throw CodecError(status::BadCertificateInvalid, "в сертификате нет ключа RSA");
    const size_t paddingBytes = p.encrypt ? 1 + (p.extraPadding ? 1 : 0) : 0;
    const size_t room =
        BodyRoom(HeaderSize(header), maxChunkSize, p.plainBlock, p.cipherBlock, p.signatureSize, paddingBytes);
    if (room == 0) throw CodecError(status::BadEncodingLimitsExceeded, "размер части сообщения слишком мал");
    std::vector<std::vector<uint8_t>> chunks;
    size_t offset = 0;
    // Runs once even for an empty body, which still needs its one final chunk. With room 8135, a
    // body of 10000 bytes goes out as 8135 bytes marked C and 1865 marked F.
    do {
        const size_t part = std::min(room, body.size() - offset);
        SecureChunk c = header;
        c.chunkType = offset + part == body.size() ? 'F' : 'C';
        c.sequenceNumber = nextSequenceNumber;
        nextSequenceNumber = NextSequenceNumber(nextSequenceNumber);
        chunks.push_back(Protect(c, body.subspan(offset, part), p));
        offset += part;
    } while (offset < body.size());
    return chunks;
}

std::vector<uint8_t> ChannelSecurity::Protect(const SecureChunk& c, std::span<const uint8_t> part,
                                              const Protection& p) const {
    BinaryWriter w;
    EncodeSecurityHeaders(w, c);
    const size_t plainStart = w.Size();
    EncodeSequenceHeader(w, c);
    w.Raw(part);
    if (p.encrypt) WritePadding(w, w.Size() - plainStart, p.plainBlock, p.signatureSize, p.extraPadding);
    // The final size is worked out beforehand because the signature covers the frame header that
    // holds it; patching it after signing would make the signature wrong. Two RSA plain blocks of
    // 214 bytes, for example, become two cipher blocks of 256, so 512 bytes are counted.
    const size_t plainSize = w.Size() - plainStart + p.signatureSize;
    const size_t frameSize = plainStart + (p.encrypt ? plainSize / p.plainBlock * p.cipherBlock : plainSize);
    std::vector<uint8_t> frame = w.Take();
    PatchFrameHeader(frame, c.type, c.chunkType, uint32_t(frameSize));
    const ByteString signature = Sign(c.type == MessageType::Open, frame);
    frame.insert(frame.end(), signature.begin(), signature.end());
    if (!p.encrypt) return frame;
    frame = Encrypt(c.type == MessageType::Open, std::move(frame), plainStart);
    if (frame.size() != frameSize) throw CodecError(status::BadEncodingError, "зашифрованная часть другого размера");
    return frame;
}

ByteString ChannelSecurity::Sign(bool open, std::span<const uint8_t> data) const {
    auto signature = open ? crypto::RsaSign(own_->PrivateKey(), policy_->asymmetricSignature, data)
                          : crypto::Hmac(policy_->symmetricSignature, tokens_.back().client.signing, data);
    if (!signature) throw CodecError(status::BadInternalError, "подпись не создаётся");
    return *signature;
}

std::vector<uint8_t> ChannelSecurity::Encrypt(bool open, std::vector<uint8_t> frame, size_t plainStart) const {
    std::span<uint8_t> plain(frame.data() + plainStart, frame.size() - plainStart);
    if (!open) {
        const Keys& k = tokens_.back().client;
        if (!crypto::AesCbc(true, k.encrypting, k.iv, plain)) throw CodecError(status::BadInternalError, "шифрование AES не удалось");
        return frame;
    }
    // plain refers to the frame's own bytes, so the cipher text must be complete before the resize
    // cuts them off.
    auto cipher = crypto::RsaEncrypt(server_->PublicKey(), policy_->asymmetricEncryption, plain);
    if (!cipher) throw CodecError(status::BadCertificateInvalid, "шифрование RSA для сервера не удалось");
    frame.resize(plainStart);
    frame.insert(frame.end(), cipher->begin(), cipher->end());
    return frame;
}

ByteString ChannelSecurity::Decrypt(bool open, const TokenKeys* token, ByteString data) const {
    if (open) {
        auto plain = crypto::RsaDecrypt(own_->PrivateKey(), policy_->asymmetricEncryption, data);
        if (!plain) SecurityFailure("ответ на открытие канала зашифрован не для ключа клиента");
        return std::move(*plain);
    }
    if (!crypto::AesCbc(false, token->server.encrypting, token->server.iv, data))
        SecurityFailure("часть сообщения не из целых блоков шифра");
    return data;
}

bool ChannelSecurity::Verify(bool open, const TokenKeys* token, std::span<const uint8_t> data,
                             std::span<const uint8_t> signature) const {
    if (open) return crypto::RsaVerify(server_->PublicKey(), policy_->asymmetricSignature, data, signature);
    auto expected = crypto::Hmac(policy_->symmetricSignature, token->server.signing, data);
    return expected && crypto::SameBytes(*expected, signature);
}

void ChannelSecurity::CheckOpenHeader(const AsymmetricSecurityHeader& h) const {
    // Policy and certificates are compared before any decryption, since the rest of Decode works
    // with the stored policy and keys and not with those the header names.
    if (h.securityPolicyUri != policy_->uri)
        throw CodecError(status::BadSecurityPolicyRejected, "ответ на открытие канала с другой политикой безопасности");
    auto sender = crypto::Certificate::FromDer(h.senderCertificate);
    if (!sender || sender->Der() != server_->Der())
        throw CodecError(status::BadCertificateInvalid, "ответ на открытие канала подписан другим сертификатом");
    if (h.receiverCertificateThumbprint != crypto::Sha1(own_->CertificateDer()))
        throw CodecError(status::BadCertificateInvalid, "ответ на открытие канала адресован другому сертификату");
}

// The first number after construction or Reset is taken as it comes; later ones must follow the
// last accepted one. A refused number leaves the stored one unchanged.
void ChannelSecurity::CheckSequence(uint32_t sequenceNumber) {
    if (lastSequenceNumber_ && !FollowsSequenceNumber(*lastSequenceNumber_, sequenceNumber))
        throw CodecError(status::BadSequenceNumberInvalid, "нарушен порядок номеров сообщений");
    lastSequenceNumber_ = sequenceNumber;
}

SecureChunk ChannelSecurity::Decode(std::span<const uint8_t> frame) {
    if (!Secured()) return DecodeSecureChunk(frame);
    SecureChunk c;
    const size_t at = DecodeSecurityHeaders(frame, c);
    const bool open = c.type == MessageType::Open;
    if (open) CheckOpenHeader(c.asymmetric);
    // Points into tokens_, so the erase near the end must stay behind its last use.
    const TokenKeys* token = open ? nullptr : &Token(c.tokenId);
    const Protection p = Receiving(open);
    ByteString plain(frame.begin() + long(at), frame.end());
    if (p.encrypt) plain = Decrypt(open, token, std::move(plain));
    if (plain.size() < kSequenceHeaderSize + p.signatureSize) SecurityFailure("часть сообщения короче своей подписи");
    const size_t signedEnd = plain.size() - p.signatureSize;
    // The signature was made over the clear headers followed by the plain text, padding included,
    // so the two are joined again in one buffer.
    const ByteString covered = Joined(frame.first(at), std::span(plain).first(signedEnd));
    if (!Verify(open, token, covered, std::span(plain).subspan(signedEnd))) SecurityFailure("подпись сообщения неверна");
    std::span<const uint8_t> content(plain.data(), signedEnd);
    if (p.encrypt) content = content.first(PaddingStart(content, p.extraPadding));
    DecodeSequenceAndBody(content, c);
    // Runs only after the signature has held, so a chunk with a wrong one cannot move
    // lastSequenceNumber_.
    CheckSequence(c.sequenceNumber);
    // The server has taken up the newest token: the one before is done.
    if (!open && tokens_.size() > 1 && c.tokenId == tokens_.back().tokenId) tokens_.erase(tokens_.begin());
    return c;
}

}  // namespace opcua
