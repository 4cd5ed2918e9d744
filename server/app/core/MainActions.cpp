/*
 * Gives the save action its shortcut and lists the window's actions for code that handles them as
 * a group.
 */
#include "app/core/MainActions.h"

namespace qrv::app {

TMainActions::TMainActions() { acSaveConfig.SetShortCut("Ctrl+S"); }

// The pointers lead into this object and end with it; a new action must be added here by hand.
std::vector<TUiCommand*> TMainActions::All() {
    return {&acNewConfig, &acLoadConfig,   &acSaveConfig,      &acSaveConfigAs, &acCopyConfigAs,
            &acMakeConfigAsStart, &acAddNode, &acAddDevice,   &acAddGroup,     &acAddTeg,
            &acEditRename, &acCopy,         &acPaste,           &acDelete,       &acUndo,
            &acRedo,       &acMoveUp,       &acMoveDown,        &acStart,        &acStop,
            &acExitFromProgram, &acSetFonts, &acHelp,           &acAbout,        &acDriverConstructor,
            &acDelNode,    &acDelDevice};
}

}  // namespace qrv::app
