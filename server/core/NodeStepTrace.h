#pragma once
// Debug trace lines of the node thread's device and tag steps, at level 1 of
// the thread's debug log: the pieces joined, in the forms "%s",
// "%s result = %d" and "%s count %d". Nothing is written (and nothing joined)
// without a debug log.
#include <initializer_list>
#include <string_view>

namespace qrv {

class TCommands;

void TraceStep(TCommands& thread, std::initializer_list<std::string_view> pieces);
void TraceStepResult(TCommands& thread, std::initializer_list<std::string_view> pieces,
                     int result);
void TraceStepCount(TCommands& thread, std::initializer_list<std::string_view> pieces, int count);

}  // namespace qrv
