#pragma once
// The node threads' fixed texts in the interface language. The drivers,
// the write path and the script library translate their other texts from
// the same catalogue when they compose a message; these two are kept
// translated. Run each time the main window is shown, after the catalogue
// is loaded; every run stores the same translations again.
namespace qrv {

class TCoreContext;

void LoadMessageTexts(TCoreContext& core);

}  // namespace qrv
