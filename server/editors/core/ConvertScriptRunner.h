#pragma once
// ConvertByScript: the import converts one CSV value by a template's
// conversion script. Every call runs in a fresh state of the full script
// environment, so nothing survives from one value to the next, and keeps
// nothing between calls; it may run on any thread. The state lives in the
// worker process of the script context (qrvconvert), which is ended at the
// conversion's deadline whatever the script does.
#include <chrono>
#include <string>
#include <string_view>

#include "scripting/ConvertWorker.h"

namespace qrv {
class TScriptContext;
}

namespace qrv::editors {

// The worker program beside the program: qrvconvert <data folder> <program folder>.
inline constexpr const char* kConvertWorkerName = "qrvconvert";

// The script is encoded (a fold-state tail is dropped). Its global
// ConvertContent(content) must return false and a string: content then
// becomes that string and the result is 0. Anything else (no state, a
// compile or run-time error, a precompiled chunk, no such function, true,
// a result that is no string, a run past the budget or the deadline, no
// worker) gives 1 and leaves content as it was.
TConversion ConvertByScript(TScriptContext& context, std::string_view script, std::string& content);
// The same in a worker of the caller's (one an import stops from its window).
TConversion ConvertByScript(TScriptContext& context, TConvertWorker& worker, std::string_view script,
                            std::string& content);

// The worker's side: one conversion in this process on the budget of
// `time`, and the answer to one request of ConvertByScript.
TConversion ConvertInThisProcess(TScriptContext& context, std::string_view script, std::string& content,
                                 std::chrono::milliseconds time);
TWorkerFields AnswerConversionRequest(TScriptContext& context, const TWorkerFields& request,
                                      std::chrono::milliseconds timeLeft);

}  // namespace qrv::editors
