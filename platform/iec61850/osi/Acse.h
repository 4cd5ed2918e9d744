#pragma once
// ISO 8650 association control APDUs: associate request and response,
// release request and response, abort. User information travels as
// EXTERNAL values whose single ASN.1 type is the application's PDU.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "iec61850/ber/BerTypes.h"

namespace iec61850::osi {

using ber::Bytes;

struct AcseExternal {
    std::optional<std::string> directReference;
    std::optional<int64_t> indirectReference;  // the presentation context
    Bytes data;
    bool operator==(const AcseExternal&) const = default;
};

struct AcseAddress {
    std::optional<std::string> apTitle;  // form 2, an object identifier
    std::optional<int64_t> aeQualifier;  // form 2, an integer
    bool operator==(const AcseAddress&) const = default;
};

struct AarqApdu {
    std::string applicationContext;
    AcseAddress called;
    AcseAddress calling;
    std::vector<AcseExternal> userInformation;
    bool operator==(const AarqApdu&) const = default;
};

enum class AcseDiagnosticSource { ServiceUser = 1, ServiceProvider = 2 };

struct AareApdu {
    std::string applicationContext;
    int64_t result = 0;  // 0 accepted, 1 rejected permanently, 2 transiently
    AcseDiagnosticSource diagnosticSource = AcseDiagnosticSource::ServiceUser;
    int64_t diagnostic = 0;
    AcseAddress responding;
    std::vector<AcseExternal> userInformation;
    bool operator==(const AareApdu&) const = default;
};

struct ReleaseApdu {
    bool response = false;  // RLRE, else RLRQ
    std::optional<int64_t> reason;
    std::vector<AcseExternal> userInformation;
    bool operator==(const ReleaseApdu&) const = default;
};

struct AbortApdu {
    int64_t source = 0;  // 0 service user, 1 service provider
    bool operator==(const AbortApdu&) const = default;
};

using AcseApdu = std::variant<AarqApdu, AareApdu, ReleaseApdu, AbortApdu>;

constexpr const char* kMmsApplicationContext = "1.0.9506.2.3";

Bytes EncodeAcse(const AcseApdu& apdu);
std::optional<AcseApdu> DecodeAcse(std::span<const uint8_t> bytes);

}  // namespace iec61850::osi
