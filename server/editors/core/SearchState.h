#pragma once
// The search settings and texts an editor kind keeps for the program run,
// the history lists of the search fields, and the rules that place a search
// and the replacement question.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editors/core/IndentSelection.h"

namespace qrv::editors {

// The control's search flags.
inline constexpr int kSearchWholeWord = 2;
inline constexpr int kSearchMatchCase = 4;
inline constexpr int kSearchRegExp = 0x00200000;

struct EditorSearchState {
    bool Backwards = false;
    bool CaseSensitive = false;
    bool FromCursor = false;
    bool WholeWords = false;
    bool RegularExpression = false;  // no control sets it
    std::string SearchText;
    std::string SearchTextHistory;  // up to ten texts, CR LF between them
    std::string ReplaceText;
    std::string ReplaceTextHistory;
    TTextSelection LastFindBarSelection;
    int32_t DialogLeft = -1;  // -1: the dialog was never shown
    int32_t DialogTop = -1;
};

int SearchFlags(const EditorSearchState& state);

// A range of the control's target search; To < From searches towards the
// start. A search begins at the caret, or one position behind (forwards)
// or before (backwards) the start of a selection, and never wraps.
struct TSearchRange {
    int64_t From = 0;
    int64_t To = 0;
};
TSearchRange NextSearchRange(TTextSelection selection, bool backwards, int64_t textLength);

// How the first search after opening the find bar or the dialog places the
// selection: at the top without "from cursor", else collapsed to the caret
// when nothing was selected, else as it is.
enum class TFirstSearchPlacement { ToTop, ToCaret, Keep };
TFirstSearchPlacement FirstSearchPlacement(bool fromCursor, TTextSelection selection);

// The find bar's list keeps 30 texts, the dialogs' lists any number.
inline constexpr size_t kFindBarHistoryLimit = 30;
inline constexpr size_t kNoHistoryLimit = 0;
// Puts the text on top; an entry equal to it without regard to letter case
// goes, so the spelling last used wins. Past the limit the last entry goes.
void AddToHistory(std::vector<std::string>& list, std::string_view text, size_t limit);
// The first ten entries joined by CR LF.
std::string HistoryText(const std::vector<std::string>& list);
std::vector<std::string> HistoryFromText(std::string_view text);

struct TScreenRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};
struct TScreenPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const TScreenPoint&) const = default;
};
// Where the replacement question stands: centred on a narrow editor, kept
// inside a wide one, below the match's line (y1 to y2) or, when that line
// lies in the lower third, above it.
TScreenPoint ConfirmDialogPosition(TScreenRect editor, int x, int y1, int y2, int dialogWidth, int dialogHeight);

}  // namespace qrv::editors
