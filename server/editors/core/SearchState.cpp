/*
 * Holds the rules of searching apart from any control: the flags, the range and starting selection
 * of a search, the history lists and the place of the replacement question. Callers pass positions
 * in and apply the results themselves.
 */
#include "editors/core/SearchState.h"

#include <algorithm>
#include <cmath>

#include "editors/core/TextSplitting.h"
#include "win/TextCase.h"

namespace qrv::editors {

int SearchFlags(const EditorSearchState& state) {
    return (state.CaseSensitive ? kSearchMatchCase : 0) | (state.WholeWords ? kSearchWholeWord : 0) |
           (state.RegularExpression ? kSearchRegExp : 0);
}

TSearchRange NextSearchRange(TTextSelection selection, bool backwards, int64_t textLength) {
    int64_t start = selection.Start;
    int64_t end = selection.End;
    // Steps off the match still selected: with 5 to 8 selected, a forward search starts at 6 and a
    // backward one at 4.
    if (start != end) {
        if (backwards)
            end = start - 1;
        else
            start = start + 1;
    }
    // A selection starting at 0 gives -1 here, which is raised to 0 and leaves an empty range.
    if (backwards) return {std::max<int64_t>(end, 0), 0};
    return {std::min(start, textLength), textLength};
}

TFirstSearchPlacement FirstSearchPlacement(bool fromCursor, TTextSelection selection) {
    if (!fromCursor) return TFirstSearchPlacement::ToTop;
    return selection.Start == selection.End ? TFirstSearchPlacement::ToCaret : TFirstSearchPlacement::Keep;
}

void AddToHistory(std::vector<std::string>& list, std::string_view text, size_t limit) {
    if (text.empty()) return;
    const auto same = std::find_if(list.begin(), list.end(),
                                   [&](const std::string& entry) { return win::TextEqualsNoCase(entry, text); });
    if (same != list.end()) list.erase(same);
    list.insert(list.begin(), std::string(text));
    // A call adds at most one entry, so removing one is enough for a list that was within the
    // limit before.
    if (limit != kNoHistoryLimit && list.size() > limit) list.pop_back();
}

std::string HistoryText(const std::vector<std::string>& list) {
    std::string text;
    const size_t count = std::min<size_t>(list.size(), 10);
    for (size_t i = 0; i < count; ++i) text += (i > 0 ? "\r\n" : "") + list[i];
    return text;
}

std::vector<std::string> HistoryFromText(std::string_view text) { return SplitIntoLines(text); }

TScreenPoint ConfirmDialogPosition(TScreenRect editor, int x, int y1, int y2, int dialogWidth, int dialogHeight) {
    const int w = editor.Right - editor.Left;
    const int h = editor.Bottom - editor.Top;
    if (w <= dialogWidth)
        x = editor.Left - (dialogWidth - w) / 2;
    else if (x + dialogWidth > editor.Right)
        x = editor.Right - dialogWidth;
    // For an editor from 100 to 400 the border is 300, so a match line ending at 320 puts the
    // question above it.
    const long lowerThird = editor.Top + std::lround(h * 2 / 3.0);
    const int top = y2 > lowerThird ? y1 - dialogHeight - 4 : y2 + 4;
    return {x, top};
}

}  // namespace qrv::editors
