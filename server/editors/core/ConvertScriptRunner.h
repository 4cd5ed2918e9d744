#pragma once
// RunConvertScript: the import converts one CSV value by a template's
// conversion script. Every call runs in a fresh state of the full script
// environment, so nothing survives from one value to the next, and keeps
// nothing between calls; it may run on any thread.
#include <string>
#include <string_view>

namespace qrv {
class TScriptContext;
}

namespace qrv::editors {

// The script is encoded (a fold-state tail is dropped). Its global
// ConvertContent(content) must return false and a string: content then
// becomes that string and the result is 0. Anything else (no state, a
// compile or run-time error, a precompiled chunk, no such function, true,
// a result that is no string, a run past the instruction budget) gives 1
// and leaves content as it was.
int RunConvertScript(TScriptContext& context, std::string_view script, std::string& content);

}  // namespace qrv::editors
