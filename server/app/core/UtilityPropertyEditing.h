#pragma once
// Editing a plug-in property of the grid through a utility program, over
// the main window: it hides and disables the window while the utility runs
// and merges the plug-in properties the utility changed into the grid's
// list.
#include <string>

namespace qrv::app {

class TMainWindowController;

// The new text of the property (its text when the utility cannot run or
// answers nothing).
std::string EditPropertyByUtility(TMainWindowController& window, const std::string& text,
                                  const std::string& utility, const std::string& command);

}  // namespace qrv::app
