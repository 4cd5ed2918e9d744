#include "core/NodeStepTrace.h"

#include <string>

#include "core/Commands.h"

namespace qrv {

namespace {

std::string Join(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (std::string_view piece : pieces) text += piece;
    return text;
}

}  // namespace

void TraceStep(TCommands& thread, std::initializer_list<std::string_view> pieces) {
    if (thread.DebugLog) thread.DebugLog->Printf(1, "%s", Join(pieces).c_str());
}

void TraceStepResult(TCommands& thread, std::initializer_list<std::string_view> pieces,
                     int result) {
    if (thread.DebugLog) thread.DebugLog->Printf(1, "%s result = %d", Join(pieces).c_str(), result);
}

void TraceStepCount(TCommands& thread, std::initializer_list<std::string_view> pieces, int count) {
    if (thread.DebugLog) thread.DebugLog->Printf(1, "%s count %d", Join(pieces).c_str(), count);
}

}  // namespace qrv
