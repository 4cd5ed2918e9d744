#pragma once
// The built-in certificate of the MQTT client and its file: the system's
// trust anchors (Debian's CA bundle), written with CR LF line ends as the
// only CA file of a TLS connection without the user's own files.
#include <optional>
#include <string>

namespace qrv::serving {

inline constexpr const char* kSystemTrustAnchors = "/etc/ssl/certs/ca-certificates.crt";
inline constexpr const char* kBuiltInCertificateName = "My_Certificate.crt";

// The bundle's text; none when it cannot be read.
std::optional<std::string> ReadSystemTrustAnchors(const std::string& path = kSystemTrustAnchors);

// Writes the text with every line ended by CR LF to a temporary name in the
// target's folder and renames it over the target. Empty on success, else
// the path and the system's error.
std::string WriteBuiltInCertificate(const std::string& path, const std::string& pem);

}  // namespace qrv::serving
