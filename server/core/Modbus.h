#pragma once
// TModbus: the root of the run-time model: its communication nodes, owned,
// in the order of the object tree, and the run's display limits. The
// run-time builder makes one per run; each node keeps a pointer to it.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/CoreTypes.h"

namespace qrv {

class TModbus {
public:
    std::vector<std::unique_ptr<TCommNode>> Nodes;
    int32_t MaxSizeRecords = 100;  // kilobytes of Server.log
    int32_t MaxSizeDisplay = 256;
};

// Exact, case-sensitive comparisons in tree order; null when nothing has
// the name or there is no model.
TCommNode* FindNodeByName(const TModbus* model, std::string_view name);
// Node name "." device name; subdevices are not searched.
TBaseDevice* FindDeviceByName(const TModbus* model, std::string_view fullName);
// Each device's direct subdevices first, then the same search below each of
// them.
TBaseDevice* FindSubDeviceByName(const TModbus* model, std::string_view fullName);

}  // namespace qrv
