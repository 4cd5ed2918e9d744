/*
 * Parses a peer's DER bytes into the first certificate plus the issuers sent after it, and answers
 * questions about names, dates and signatures from the parsed objects. FromDer sets x509_, key_
 * and der_ before it hands a certificate out, and the other methods rely on that without null
 * checks. Copies of a Certificate share the same OpenSSL objects through the shared pointers.
 */
#include "crypto/Certificate.h"

#include <openssl/x509v3.h>

#include "crypto/Primitives.h"

namespace opcua::crypto {
std::optional<Certificate> Certificate::FromDer(std::span<const uint8_t> chain) {
    std::vector<Certificate> all;
    const unsigned char* p = chain.data();
    const unsigned char* end = chain.data() + chain.size();
    while (p < end) {
        // d2i_X509 moves p past what it parsed, so start to p is the exact DER of this
        // certificate: 900 bytes followed by 800 bytes give two der_ values of those lengths.
        const unsigned char* start = p;
        X509* parsed = d2i_X509(nullptr, &p, long(end - p));
        if (!parsed) return std::nullopt;
        Certificate c;
        c.x509_.reset(parsed, X509_free);
        c.der_.assign(start, p);
        EVP_PKEY* key = X509_get_pubkey(c.x509_.get());
        if (!key) return std::nullopt;
        c.key_.reset(key, EVP_PKEY_free);
        all.push_back(std::move(c));
    }
    if (all.empty()) return std::nullopt;
    Certificate first = std::move(all.front());
    first.issuers_.assign(std::make_move_iterator(all.begin() + 1), std::make_move_iterator(all.end()));
    return first;
}

ByteString Certificate::Thumbprint() const { return Sha1(der_); }

std::vector<std::string> Certificate::Uris() const {
    std::vector<std::string> uris;
    auto* names = static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(x509_.get(), NID_subject_alt_name, nullptr, nullptr));
    if (!names) return uris;
    for (int i = 0; i < sk_GENERAL_NAME_num(names); ++i) {
        const GENERAL_NAME* name = sk_GENERAL_NAME_value(names, i);
        if (name->type != GEN_URI) continue;
        const ASN1_IA5STRING* uri = name->d.uniformResourceIdentifier;
        uris.emplace_back(reinterpret_cast<const char*>(ASN1_STRING_get0_data(uri)), size_t(ASN1_STRING_length(uri)));
    }
    GENERAL_NAMES_free(names);
    return uris;
}

bool Certificate::InValidity() const {
    // X509_cmp_current_time returns 0 for a time it cannot read, so the strict comparisons make
    // such a certificate invalid.
    return X509_cmp_current_time(X509_get0_notBefore(x509_.get())) < 0 &&
           X509_cmp_current_time(X509_get0_notAfter(x509_.get())) > 0;
}

bool Certificate::SelfIssued() const {
    return X509_NAME_cmp(X509_get_issuer_name(x509_.get()), X509_get_subject_name(x509_.get())) == 0;
}

// Names are compared first, so the signature is verified only for a matching issuer; a
// verification error (negative) counts as no.
bool Certificate::IssuedBy(const Certificate& issuer) const {
    return X509_NAME_cmp(X509_get_issuer_name(x509_.get()), X509_get_subject_name(issuer.x509_.get())) == 0 &&
           X509_verify(x509_.get(), issuer.key_.get()) == 1;
}

namespace {

std::string NameText(const X509_NAME* name) {
    char text[512];
    X509_NAME_oneline(name, text, sizeof text);
    return text;
}

}  // namespace

std::string Certificate::Subject() const { return NameText(X509_get_subject_name(x509_.get())); }

std::string Certificate::Issuer() const { return NameText(X509_get_issuer_name(x509_.get())); }

}  // namespace opcua::crypto
