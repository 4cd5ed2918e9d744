#pragma once
// ISO 8823 presentation PDUs in normal mode: connect (CP), accept (CPA),
// refuse (CPR), and the fully encoded user data that carries the
// application PDUs of a context.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "iec61850/ber/BerTypes.h"

namespace iec61850::osi {

using ber::Bytes;

struct PresentationContext {
    int64_t id = 0;
    std::string abstractSyntax;
    std::vector<std::string> transferSyntaxes;
    bool operator==(const PresentationContext&) const = default;
};

// One presentation data value: an application PDU of a context.
struct Pdv {
    std::optional<std::string> transferSyntax;
    int64_t contextId = 0;
    Bytes data;
    bool operator==(const Pdv&) const = default;
};

struct PresentationConnect {
    std::optional<Bytes> callingSelector;
    std::optional<Bytes> calledSelector;
    std::vector<PresentationContext> contexts;
    std::vector<Pdv> userData;
    bool operator==(const PresentationConnect&) const = default;
};

struct PresentationContextResult {
    int64_t result = 0;  // 0 acceptance
    std::optional<std::string> transferSyntax;
    std::optional<int64_t> providerReason;
    bool operator==(const PresentationContextResult&) const = default;
};

// CPA, or with `refused` CPR.
struct PresentationAccept {
    bool refused = false;
    std::optional<Bytes> respondingSelector;
    std::vector<PresentationContextResult> results;
    std::optional<int64_t> providerReason;  // CPR only
    std::vector<Pdv> userData;
    bool operator==(const PresentationAccept&) const = default;
};

// Object identifiers of the contexts an MMS association uses.
constexpr const char* kAcseAbstractSyntax = "2.2.1.0.1";
constexpr const char* kMmsAbstractSyntax = "1.0.9506.2.1";
constexpr const char* kBerTransferSyntax = "2.1.1";

Bytes EncodePresentationConnect(const PresentationConnect& cp);
std::optional<PresentationConnect> DecodePresentationConnect(std::span<const uint8_t> bytes);
Bytes EncodePresentationAccept(const PresentationAccept& cpa);
// A CPA or a CPR.
std::optional<PresentationAccept> DecodePresentationAccept(std::span<const uint8_t> bytes);
Bytes EncodeUserData(const std::vector<Pdv>& pdvs);
std::optional<std::vector<Pdv>> DecodeUserData(std::span<const uint8_t> bytes);

}  // namespace iec61850::osi
