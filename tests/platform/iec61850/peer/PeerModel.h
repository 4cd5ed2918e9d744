#pragma once
// The model the test peer serves, read from a JSON file:
//
//   { "LD0": { "nodes": { "LLN0": { "ST": { "Mod": { "stVal": ["integer", 1] } } } },
//              "dataSets": { "LLN0$Events": ["LD0/LLN0$ST$Mod$stVal"] } } }
//
// Top-level members are logical devices (MMS domains). Below a node's
// functional constraints, an object is a structure of its members and an
// array ["type", value] a leaf: boolean, bit-string ("0110"), integer,
// unsigned, float, octet-string (hex), visible-string, generalized-time,
// binary-time (hex), bcd, obj-id, mms-string, utc-time (hex), or
// access-error (a read answers that data access error). ["array", [...]]
// holds elements of one type. Every level is a named variable of its
// domain, named by its path joined with "$"; an access-error leaf is left
// out of its parents' values.
#include <cstdint>
#include <unordered_map>
#include <optional>
#include <string>
#include <vector>

#include "iec61850/ber/BerTypes.h"

namespace iec61850::peer {

using ber::Bytes;

struct PeerVariable {
    std::string name;
    // The encoded Data, and the encoded TypeDescription.
    Bytes data;
    Bytes type;
    // Set for an access-error leaf: reads answer this failure.
    std::optional<int64_t> readFailure;
};

struct PeerDomain {
    std::string name;
    std::vector<PeerVariable> variables;  // in the order of their paths
    std::unordered_map<std::string, size_t> index;  // of variables by name
    // Data set name and its members as "LD/item".
    std::vector<std::pair<std::string, std::vector<std::string>>> dataSets;
};

class PeerModel {
public:
    // Throws std::runtime_error for a file that is no model.
    static PeerModel Load(const std::string& path);

    const std::vector<PeerDomain>& Domains() const { return domains_; }
    const PeerDomain* Domain(const std::string& name) const;
    const PeerVariable* Variable(const std::string& domain, const std::string& item) const;

private:
    std::vector<PeerDomain> domains_;
};

}  // namespace iec61850::peer
