#pragma once
// ShowUtilityMessage: the untranslated message box of the tag-import
// utilities, with one OK button, captioned with the utility's file name. It
// stays on top, so it is seen above a form that does.
#include <string>

namespace qrv::util {

void ShowUtilityMessage(const std::string& caption, const std::string& text);

}  // namespace qrv::util
