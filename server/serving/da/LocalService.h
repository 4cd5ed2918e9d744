#pragma once
// The service that COM starts for a client of a local server: the value
// LocalService of the class's AppID key in the classes root.
#include <string>

#include "com/Types.h"

namespace qrv::serving {

// -1 when AppID or the class's key in it is missing, else 0.
int WriteLocalService(const com::CLSID& clsid, const std::string& serviceName);

}  // namespace qrv::serving
