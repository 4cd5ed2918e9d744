#pragma once
// The toolkit's own messages in the service build: into the server's log
// at their level, never onto the terminal or the journal, where a user of
// the service reads only what the server says. Outside run mode the router
// drops them, as it drops every message of the server.
#include "core/MessageRouter.h"

namespace qrv::service {

// Installed once the application object exists; the router outlives the
// program's every thread.
void RouteToolkitMessages(IMessageRouter& router);

}  // namespace qrv::service
