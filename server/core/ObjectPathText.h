#pragma once
// The source text of a script message: which node, device, subdevice and
// tag a script state serves, and the script step in progress.
#include <string>
#include <string_view>

#include "core/CoreTypes.h"

namespace qrv {

// "(node)" name ":" "(device)" name ":" "(subdevice)" name ":" "(teg)" name
// ":" for each object given (a null one adds nothing), then "(" step ")",
// the step being the one kept by the innermost object's script. Never
// fails.
std::string MakeObjectPathText(const TCommNode* node, const TBaseDevice* device,
                               const TBaseDevice* subdevice, const TTeg* tag,
                               std::string_view step);

}  // namespace qrv
