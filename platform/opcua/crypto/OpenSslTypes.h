#pragma once
// Owning handles of the OpenSSL objects the stack keeps.
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>

namespace opcua::crypto {

struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertificateFree {
    void operator()(X509* c) const { X509_free(c); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using X509Ptr = std::unique_ptr<X509, CertificateFree>;

}  // namespace opcua::crypto
