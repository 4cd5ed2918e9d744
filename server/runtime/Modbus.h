#pragma once
// TModbus, the root of the run-time model, is the core's. Until the core's
// header is part of every checkout, the same definition stands here.
#if __has_include("core/Modbus.h")
#include "core/Modbus.h"
#else
#include <cstdint>
#include <memory>
#include <vector>

#include "core/CoreTypes.h"

namespace qrv {

class TModbus {
public:
    std::vector<std::unique_ptr<TCommNode>> Nodes;
    int32_t MaxSizeRecords = 100;  // kilobytes of Server.log
    int32_t MaxSizeDisplay = 256;
};

}  // namespace qrv
#endif
