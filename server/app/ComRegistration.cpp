#include "app/ComRegistration.h"

#include "serving/Serving.h"
#include "serving/hda/HDAServing.h"

namespace qrv::app {

void TComRegistration::RegisterDAServer(const std::optional<std::string>& serviceName) {
    serving::TServing(app_.Runtime, app_.Identity).RegisterDAServer(serviceName);
}

void TComRegistration::UnregisterDAServer() { serving::TServing(app_.Runtime, app_.Identity).UnregisterDAServer(); }

void TComRegistration::RegisterHDAServer(const std::optional<std::string>& serviceName) {
    serving::THDAServing::RegisterHDAServer(app_.Identity, serviceName);
}

void TComRegistration::RemoveHDAServerRegistration() {
    serving::THDAServing::RemoveHDARegistration(app_.Identity);
}

}  // namespace qrv::app
