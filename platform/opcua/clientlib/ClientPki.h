#pragma once
// The client's certificate folders below the data folder of the import
// utilities: PKI/own holds its application instance certificate and key,
// PKI/trusted the certificates of the servers it trusts.
#include <memory>
#include <string>

#include "crypto/ApplicationKeyPair.h"

namespace opcua {

struct ClientPki {
    std::string root;

    // PKI of "<common application data>/Kavro/Plurex Tandil Server".
    static ClientPki OfDataFolder();
    std::string CertificatePath() const { return root + "/own/certificate.der"; }
    std::string KeyPath() const { return root + "/own/private.pem"; }
    std::string TrustedFolder() const { return root + "/trusted"; }
    // The client's key pair, made on first use; throws std::runtime_error.
    std::shared_ptr<const crypto::ApplicationKeyPair> OwnKeyPair() const;
    // The same, or null with the operator's message in `message`.
    std::shared_ptr<const crypto::ApplicationKeyPair> OwnKeyPair(std::string& message) const;
};

}  // namespace opcua
