/*
 * Drives searches and replacements through the view, with the settings read from the shared state.
 * FindNextMatch starts from the view's current selection, so repeated calls advance because each
 * match becomes the new selection. The find bar and the replacement run both build on it.
 */
#include "editors/core/ScriptSearch.h"

#include "config/ConfigHooks.h"

namespace qrv::editors {

std::string TScriptSearch::T(const char* literal) const { return translator_.TranslateText(literal); }

bool TScriptSearch::FindNextMatch(bool backwards) {
    view_.SetMessage("");
    const TSearchRange range = NextSearchRange(view_.Selection(), backwards, view_.TextLength());
    const std::optional<TTextSelection> match = view_.FindInRange(SearchFlags(state_), range, state_.SearchText);
    if (!match && kind_.ReportsNotFound) {
        view_.FocusText();
        view_.SetMessage(T("Текст не найден"));
    } else if (!match) {
        // Going back to the top lets the next forward search cover the whole text again.
        view_.SetSelection({0, 0});
    } else {
        view_.ShowMatch(*match);
        view_.SetMessage(T("Текст найден в строке") + " " + std::to_string(view_.LineOf(match->Start) + 1));
        if (kind_.FocusesMatch) view_.FocusText();
    }
    view_.DropReplaceQuestion();
    return match.has_value();
}

void TScriptSearch::PlaceFirstSearch(bool fromCursor, TTextSelection remembered) {
    switch (FirstSearchPlacement(fromCursor, remembered)) {
        case TFirstSearchPlacement::ToTop:
            view_.SetSelection({0, 0});
            break;
        case TFirstSearchPlacement::ToCaret: {
            const int64_t caret = view_.CaretPosition();
            view_.SetSelection({caret, caret});
            break;
        }
        case TFirstSearchPlacement::Keep:
            break;
    }
}

void TScriptSearch::FindBarSearch(TTextSelection remembered) {
    if (FirstSearch) {
        FirstSearch = false;
        PlaceFirstSearch(state_.FromCursor, remembered);
    }
    if (!state_.SearchText.empty()) FindNextMatch(state_.Backwards);
    // Taken after the search, so it holds the new match rather than the selection the search began
    // from.
    state_.LastFindBarSelection = view_.Selection();
}

void TScriptSearch::RunReplacement() {
    bool all = false;
    for (;;) {
        if (!state_.SearchText.empty() && !FindNextMatch(state_.Backwards)) return;
        const TTextSelection match = view_.Selection();
        // Without a search text the first replacement leaves just a caret, so the second pass ends
        // here.
        if (match.Start == match.End) return;
        if (!all) {
            const TReplaceAnswer answer = view_.AskReplace(match, state_.ReplaceText);
            if (answer == TReplaceAnswer::Cancel) return;
            // Without a search text only the selection is offered.
            if (answer == TReplaceAnswer::Skip && state_.SearchText.empty()) return;
            // The skipped match stays selected, and the next search steps past its start.
            if (answer == TReplaceAnswer::Skip) continue;
            all = answer == TReplaceAnswer::ReplaceAll;
        }
        view_.ReplaceSelection(state_.ReplaceText);
        // The caret stands behind the new text, where a backward search would enter it: replacing
        // "a" with "aa" would never end.
        if (state_.Backwards) view_.SetSelection({match.Start, match.Start});
    }
}

}  // namespace qrv::editors
