#pragma once
// CScintilla: the one object through which a script editor window drives its
// editing control (QScintilla's base widget, sent the control's own
// messages). It reacts to the control's notifications (a stray control
// character leaves again, Enter copies the indentation from above, the word
// being typed is recorded so that the editor can offer a completion list,
// fold-margin clicks) and offers the folding operations of the editors.
// GUI thread only.
#include <QPointer>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editors/core/IndentSelection.h"
#include "editors/core/TypedWord.h"

class QWidget;
class QsciScintillaBase;

namespace qrv::editors {

// The fields of a control notification that the handler reads.
struct TSciNotification {
    int Code = 0;
    int64_t Position = 0;
    int Ch = 0;
    int Modifiers = 0;
    int ModificationType = 0;
    int Line = 0;
    int FoldLevelNow = 0;
    int FoldLevelPrev = 0;
    int Margin = 0;
};

class CScintilla {
public:
    static constexpr int kFoldMargin = 2;
    static constexpr int kFileBlock = 131072;

    CScintilla();
    virtual ~CScintilla();
    CScintilla(const CScintilla&) = delete;
    CScintilla& operator=(const CScintilla&) = delete;

    // Makes the control as a child of the host, sized width x height, with
    // the tab width set; the host owns it. Null when it cannot be made.
    QsciScintillaBase* CreateEditorWindow(QWidget* host, int width, int height);
    QsciScintillaBase* Window() const;
    // The owner destroys the window before it deletes this object.
    void DestroyEditorWindow();

    // Returns the notification's code.
    virtual int HandleNotify(const TSciNotification& notification);
    // 0 while there is no control.
    virtual intptr_t SendEditor(unsigned int message, uintptr_t wParam = 0, intptr_t lParam = 0) const;
    // The file's bytes as they are, in 128 KB blocks; cannot be undone and
    // counts as not modified.
    virtual bool LoadFile(const std::string& path);
    virtual bool SaveFile(const std::string& path);

    // Runs after every notification the handler took, as the host panel
    // does (the editors show their completion list from it).
    void SetNotifiedHandler(std::function<void(int code)> handler) { notified_ = std::move(handler); }

    void SetCompletionRequest(bool requested) { completionRequest_ = requested; }
    bool IsCompletionRequested() const { return completionRequest_; }
    const std::string& TypedWord() const { return typedWord_.Text(); }
    void ClearTypedWord() { typedWord_.Clear(); }

    // Text in and out, bytes as the control holds them.
    void ReplaceAllText(const std::string& text);
    std::string GetTextSpan(int64_t start, int64_t end) const;
    std::string GetText() const;
    TTextSelection GetSelectionRange() const;
    void SetSelection(int64_t anchor, int64_t caret);
    int64_t CurrentPosition() const;
    int CaretLine() const;
    int LineFromPosition(int64_t position) const;
    int64_t LineTextLength(int line) const;
    int LineCount() const;
    void ReindentLine(int line, int indentation);
    void InsertText(int64_t position, const std::string& text);
    void ReplaceSelection(const std::string& text);
    std::string SelectedText() const;
    // The range From..To of the control's target search (To < From
    // searches towards the start); -1 when nothing is found.
    int64_t SearchInRange(int flags, int64_t from, int64_t to, const std::string& text, int64_t* matchEnd) const;
    void RevealRange(int64_t a, int64_t b);
    void RevealAndGoToLine(int line);
    void FocusEditor(bool focus);
    bool HasFocus() const;
    bool CanUndo() const;
    bool CanRedo() const;
    bool CanPaste() const;
    bool IsModified() const;
    // Shows the words (each followed by a line feed) after typedLength
    // characters before the caret, in their own order, matching without
    // regard to case. An empty list shows an empty list.
    void ShowCompletionWords(int typedLength, const std::string& words);
    bool IsCompletionListShown() const;

    bool IsFoldHeader(int line) const;
    int CountFoldHeaders() const;
    // +line open, -line closed, per header in order, at most size entries.
    std::vector<int32_t> SaveFoldStates(size_t size) const;
    void RestoreFoldStates(const std::vector<int32_t>& states);
    void CollapseAllFolds();
    void RevealAllLines();
    void ToggleTopFolds();
    void ShowFoldChildren(int& line, bool show, bool force, int levels, int level);
    void OnFoldMarginClick(int64_t position, int modifiers);
    void OnFoldLevelChange(int line, int now, int before);

private:
    void OnCharAdded(int ch);
    void CopyIndentFromAbove();
    void CollapseHeader(int line);
    void FinishUnrecordedText();
    void Notify(const TSciNotification& notification);

    // The line ends are CR LF (0) and stay so; only the CR of Enter copies
    // the indentation.
    int lineEndMode_ = 0;
    int tabWidth_ = 4;
    QPointer<QsciScintillaBase> window_;
    TTypedWord typedWord_;
    bool completionRequest_ = false;
    std::function<void(int)> notified_;
};

}  // namespace qrv::editors
