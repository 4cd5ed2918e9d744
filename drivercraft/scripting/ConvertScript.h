#pragma once
// One conversion of a CSV value by a conversion script, in a fresh state of
// the tool's script host that is closed again at once.
#include <string>
#include <string_view>

namespace qrv::drivercraft {

class TToolScriptHost;

// The encoded script (EncodeText64) must define ConvertContent(Content)
// returning false and a string: the content then becomes that string and
// the result is 0. No state, a script decoding to "0", a compile or run
// error, a precompiled chunk, no such function, a flag that is no boolean
// or is true, and a text that is no string give 1 and keep the content.
int RunConvertScript(TToolScriptHost& host, std::string_view encodedScript, std::string& content);

}  // namespace qrv::drivercraft
