#pragma once
// The callbacks of the property grid's button editors. Each gets the
// field's current value and returns the text to store; returning the text
// unchanged leaves the field as it was. They may show modal dialogs and run
// on the user-interface thread.
#include <functional>
#include <string>

namespace qrv::config {

using TOnGetString = std::function<std::string(const std::string& text, const std::string& param1,
                                               const std::string& param2, const std::string& param3,
                                               const std::string& param4)>;
using TOnText = std::function<std::string(const std::string& text)>;
using TOnGetScript = TOnText;
using TOnGetBytes = TOnText;
using TOnGetFonts = TOnText;
using TOnChangePassword = TOnText;
using TOnPassword = TOnText;
using TOnCalcScale = TOnText;

}  // namespace qrv::config
