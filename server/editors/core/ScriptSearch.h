#pragma once
// Search and replace in a script editor: one search from the selection,
// the find bar's search with its first-search rule, and the replacement run
// with its questions. The window supplies its editing control and its
// question box through the view; the settings live in the kind's search
// state.
#include <cstdint>
#include <optional>
#include <string>

#include "editors/core/EditorKind.h"
#include "editors/core/SearchState.h"

namespace qrv::config {
class TextTranslator;
}

namespace qrv::editors {

enum class TReplaceAnswer { Replace, Skip, Cancel, ReplaceAll };

class IScriptSearchView {
public:
    virtual ~IScriptSearchView() = default;

    virtual TTextSelection Selection() const = 0;
    // Anchor at Start, caret at End.
    virtual void SetSelection(TTextSelection selection) = 0;
    virtual int64_t CaretPosition() const = 0;
    virtual int64_t TextLength() const = 0;
    // Line of a position, from 0.
    virtual int LineOf(int64_t position) const = 0;
    virtual std::optional<TTextSelection> FindInRange(int flags, TSearchRange range, const std::string& text) = 0;
    // One undo step; the caret ends behind the new text.
    virtual void ReplaceSelection(const std::string& text) = 0;
    // Opens the folds over the match, scrolls it into view and selects it.
    virtual void ShowMatch(TTextSelection match) = 0;
    virtual void FocusText() = 0;
    virtual void SetMessage(const std::string& text) = 0;
    virtual TReplaceAnswer AskReplace(TTextSelection match, const std::string& replaceText) = 0;
    // The question box goes after every search.
    virtual void DropReplaceQuestion() = 0;
};

class TScriptSearch {
public:
    TScriptSearch(IScriptSearchView& view, EditorSearchState& state, const TEditorKindTraits& kind,
                  const config::TextTranslator& translator)
        : view_(view), state_(state), kind_(kind), translator_(translator) {}

    // Set when the find bar opens; the next find-bar search or accepted
    // dialog applies the first-search rule and clears it.
    bool FirstSearch = false;

    // One search in the direction; true when something was found.
    bool FindNextMatch(bool backwards);
    // Places the selection for a first search (see FirstSearchPlacement).
    void PlaceFirstSearch(bool fromCursor, TTextSelection remembered);
    // The find bar's search after its settings went into the state:
    // remembered is the selection of the bar's last search.
    void FindBarSearch(TTextSelection remembered);
    // Replaces the matches of the state's search text, asking for each
    // until "all" is answered. The run ends when a search finds nothing;
    // a backward run goes on in front of the text it replaced.
    void RunReplacement();

private:
    std::string T(const char* literal) const;

    IScriptSearchView& view_;
    EditorSearchState& state_;
    const TEditorKindTraits& kind_;
    const config::TextTranslator& translator_;
};

}  // namespace qrv::editors
