#pragma once
// The eight pages of the font settings dialog: which font setting each
// one edits and what its "Применить" does after storing it, and what the
// dialog remembers between openings.
#include <array>

#include "config/WindowSettings.h"

namespace qrv::dialogs {

enum class TFontStore {
    ApplyTreeViewFont,
    ApplyListViewFont,
    SetPropertyTreeFont,
    StoreScriptsFont,
    StoreContextMenuFont,
    ApplyTabSheetFont,
    ApplyStatusBarFont,
    ApplyRibbonMenuFont,
};

struct TFontPage {
    const char* Caption;  // untranslated
    TFontStore Store;
    config::FontSetting config::InterfaceFonts::*Setting;
    bool WidthNudge;       // the dialog widens and narrows itself by a pixel
    bool NudgeMainWindow;  // then the main window does the same
};

inline constexpr int FontPageCount = 8;
const std::array<TFontPage, FontPageCount>& FontPages();

// Placement and last page of the dialog for the rest of the run; -1 unknown.
struct TFontDialogMemory {
    int Left = -1;
    int Top = -1;
    int Width = -1;
    int Height = -1;
    int Page = -1;
};

// The item index of `cbPitch` for the stored pitch.
inline int PitchItemIndex(config::FontPitch pitch) { return static_cast<int>(pitch); }

}  // namespace qrv::dialogs
