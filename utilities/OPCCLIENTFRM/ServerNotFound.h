#pragma once
// The status text of a server that was not found, shared by the OPC DA
// and OPC HDA import utilities: when this user's socket folder keeps local
// servers from being reached, it says so.
#include <string>

#include "UtilityContext.h"

namespace qrv::opcclient {

std::string ServerNotFoundText(const util::TUtilityContext& context);

}  // namespace qrv::opcclient
