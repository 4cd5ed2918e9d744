#include <cstdio>
#include <cstdlib>

#include "OpcUaService.h"
#include "UaSessionAttempt.h"

int main(int argc, char** argv) {
    const int code = qrv::opcuaimport::OpcUaServiceMain(argc, argv);
    // A worker still waiting for a session uses the client library, whose
    // objects the normal exit would destroy under it.
    if (qrv::opcuaimport::TUaSessionAttempt::Running() > 0) {
        std::fflush(nullptr);
        std::_Exit(code & 0xFF);
    }
    return code;
}
