#pragma once
// One conversion of a CSV value by a conversion script, in a fresh state of
// the tool's script host that is closed again at once. The state lives in
// the tool's conversion worker (drivercraftconvert), which is ended at the
// conversion's deadline whatever the script does; the current CSV row goes
// with the request, and the worker's messages are shown by the host.
#include <chrono>
#include <string>
#include <string_view>

#include "scripting/ConvertWorker.h"

namespace qrv::drivercraft {

class TToolScriptHost;

// The worker program beside the tool: drivercraftconvert <data folder>.
inline constexpr const char* kToolConvertWorkerName = "drivercraftconvert";

// The encoded script (EncodeText64) must define ConvertContent(Content)
// returning false and a string: the content then becomes that string and
// the result is 0. No state, a script decoding to "0", a compile or run
// error, a precompiled chunk, no such function, a flag that is no boolean
// or is true, a text that is no string, a run past the budget or the
// deadline and no worker give 1 and keep the content.
TConversion ConvertByScript(TToolScriptHost& host, std::string_view encodedScript, std::string& content);

// The worker's side: one conversion in this process on the budget of
// `time`, and the answer to one request of ConvertByScript.
TConversion ConvertInThisProcess(TToolScriptHost& host, std::string_view encodedScript, std::string& content,
                                 std::chrono::milliseconds time);
TWorkerFields AnswerConversionRequest(TToolScriptHost& host, const TWorkerFields& request,
                                      std::chrono::milliseconds timeLeft);

}  // namespace qrv::drivercraft
