#pragma once
// The Key=Value lines a new node of each kind starts with, appended in
// their order (Category first) to an empty list.
#include <string_view>

#include "model/ProgramServices.h"
#include "model/ProtocolTree.h"

namespace qrv::drivercraft {

// A device of a new protocol carries its DeviceID right after NameInTree;
// one added later has none.
void BuildDeviceValues(TPropertyList& list, std::string_view name, std::string_view help,
                       std::string_view deviceId = {});
void BuildSubDeviceValues(TPropertyList& list, std::string_view name, std::string_view help);
void BuildGroupValues(TPropertyList& list, std::string_view name, std::string_view help);
void BuildTagValues(TPropertyList& list, std::string_view name, std::string_view help);
void BuildDynamicTagValues(TPropertyList& list, std::string_view name, std::string_view help);
void BuildDynamicGroupValues(TPropertyList& list, std::string_view name, std::string_view help);
void BuildStaticGroupValues(TPropertyList& list, std::string_view name, std::string_view help);

// The help texts of a device's two groups, in the interface language.
std::string DynamicGroupHelp(const ProgramServices& services);
std::string StaticGroupHelp(const ProgramServices& services);

}  // namespace qrv::drivercraft
