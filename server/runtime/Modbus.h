#pragma once
// TModbus: the root of the run-time model. It owns the communication nodes
// in build order (tree order of the nodes); deleting it deletes the nodes,
// which delete their devices, subdevices and tags.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/CommNode.h"

namespace qrv {

class TModbus {
public:
    TModbus() = default;
    TModbus(const TModbus&) = delete;
    TModbus& operator=(const TModbus&) = delete;

    std::vector<std::unique_ptr<TCommNode>> Nodes;
    bool CreateLogFile = false;
    // Size cap of Server.log in kilobytes.
    int32_t MaxSizeRecords = 100;
    int32_t MaxSizeDisplay = 256;
};

}  // namespace qrv
