#include "app/ComRegistration.h"

#include "serving/da/DAServer.h"
#include "serving/hda/HDAServing.h"

namespace qrv::app {

void TComRegistration::RegisterDAServer(const std::optional<std::string>& serviceName) {
    serving::TDAServer::RegisterDAServer(app_.Identity, serviceName);
}

void TComRegistration::UnregisterDAServer() { serving::TDAServer::UnregisterDAServer(app_.Identity); }

void TComRegistration::RegisterHDAServer(const std::optional<std::string>& serviceName) {
    serving::THDAServing::RegisterHDAServer(app_.Identity, serviceName);
}

void TComRegistration::RemoveHDAServerRegistration() {
    serving::THDAServing::RemoveHDARegistration(app_.Identity);
}

}  // namespace qrv::app
