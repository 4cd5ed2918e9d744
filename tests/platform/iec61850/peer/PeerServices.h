#pragma once
// The MMS services the test peer answers from its model: initiate,
// conclude, GetNameList (in pages, with continueAfter), Read,
// GetVariableAccessAttributes and GetNamedVariableListAttributes; any other
// confirmed service is rejected.
#include <optional>
#include <span>
#include <string>

#include "PeerModel.h"

namespace iec61850::peer {

struct PeerAnswer {
    Bytes pdu;
    // "LD/item" of the one variable a read asked for, for delays.
    std::string readItem;
    bool confirmed = false;
    bool conclude = false;
};

class PeerServices {
public:
    // repeatPage: a continuation gets the page it continues once more.
    PeerServices(const PeerModel& model, size_t pageSize, bool repeatPage)
        : model_(model), pageSize_(pageSize), repeatPage_(repeatPage) {}

    static Bytes InitiateResponse();
    // Nothing when the PDU is no request the peer understands at all.
    std::optional<PeerAnswer> Answer(std::span<const uint8_t> pdu) const;

private:
    Bytes NameList(std::span<const uint8_t> request) const;
    Bytes Read(std::span<const uint8_t> request, std::string& item) const;
    Bytes VariableAttributes(std::span<const uint8_t> request) const;
    Bytes DataSet(std::span<const uint8_t> request) const;

    const PeerModel& model_;
    size_t pageSize_;
    bool repeatPage_;
};

}  // namespace iec61850::peer
