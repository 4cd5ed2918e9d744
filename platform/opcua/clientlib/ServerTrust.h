#pragma once
// The check of a server's certificate before a secured channel: its
// signature (by itself, an issuer it sent, or an issuer in the trusted
// folder), its validity and the endpoint's application URI in it; then
// trust on first use: the first certificate of a server (its host and port)
// is stored in the trusted folder, and a later different one is refused.
#include <optional>
#include <string>

#include "crypto/Certificate.h"
#include "services/DiscoveryServices.h"

namespace opcua {

class ServerTrust {
public:
    explicit ServerTrust(std::string trustedFolder) : folder_(std::move(trustedFolder)) {}

    // Good with the certificate in `certificate`; else the refusal. `message`
    // says why, or that the certificate was trusted now.
    StatusCode Check(const std::string& url, const EndpointDescription& endpoint, crypto::Certificate& certificate,
                     std::string& message) const;
    // The file that holds the trusted certificate of the server at url.
    std::string EntryPath(const std::string& url) const;
    // The certificate that file holds, when it holds one.
    std::optional<crypto::Certificate> Trusted(const std::string& url) const;

private:
    bool FindIssuer(const crypto::Certificate& c, crypto::Certificate& issuer) const;
    StatusCode Pin(const std::string& url, const crypto::Certificate& c, std::string& message) const;

    std::string folder_;
};

}  // namespace opcua
