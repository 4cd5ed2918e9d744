/*
 * Binds the distribution state to the runtime and its core, and passes the OPC DA activation state
 * to the OPC UA outputs.
 */
#include "serving/DistributionContext.h"

#include <string>

#include "runtime/RuntimeContext.h"
#include "win/Time.h"

namespace qrv::serving {

TDistributionContext::TDistributionContext(TRuntimeContext& runtime) : Runtime(runtime), Core(runtime.Core) {}

void PublishDAActivationState(TDistributionContext& context, int32_t state) {
    win::CriticalSectionLock lock(context.DistributionLock);
    if (!context.UAOutputs) return;
    // A failure of the outputs ends here, so the caller does not see that the state was not
    // published.
    try {
        const win::FILETIME now = win::GetSystemTimeAsFileTime();
        context.UAOutputs->WriteTagToOPCUA(-1, "i=2259", std::to_string(state), 192, now.dwLowDateTime,
                                           now.dwHighDateTime);
    } catch (...) {
    }
}

}  // namespace qrv::serving
