#include "editors/CScintilla.h"

#include <Qsci/qsciscintillabase.h>

#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace qrv::editors {

namespace {

using Sci = QsciScintillaBase;

constexpr int kScnCharAdded = 2001;
constexpr int kScnUpdateUi = 2007;
constexpr int kScnModified = 2008;
constexpr int kScnMarginClick = 2010;

constexpr int kModChangeFold = 0x8;
constexpr int kFoldHeader = 0x2000;
constexpr int kFoldNumberMask = 0x0FFF;
constexpr int kFoldBase = 0x400;
constexpr int kShift = 1;
constexpr int kCtrl = 2;

// What Ctrl with B, E, F, G, H, I, K, N, O, P, Q, R, S or W types.
bool IsStrayControl(int ch) {
    switch (ch) {
        case 2: case 5: case 6: case 7: case 8: case 9: case 11:
        case 14: case 15: case 16: case 17: case 18: case 19: case 23:
            return true;
        default:
            return false;
    }
}

}  // namespace

CScintilla::CScintilla() = default;

CScintilla::~CScintilla() = default;

QsciScintillaBase* CScintilla::CreateEditorWindow(QWidget* host, int width, int height) {
    auto* window = new QsciScintillaBase(host);
    window->setObjectName("Source");
    window->setGeometry(0, 0, width, height);
    window_ = window;
    QObject::connect(window, &Sci::SCN_CHARADDED, window, [this](int ch) {
        TSciNotification n;
        n.Code = kScnCharAdded;
        n.Ch = ch;
        Notify(n);
    });
    QObject::connect(window, &Sci::SCN_UPDATEUI, window, [this](int) {
        TSciNotification n;
        n.Code = kScnUpdateUi;
        Notify(n);
    });
    QObject::connect(window, &Sci::SCN_MODIFIED, window,
                     [this](int position, int type, const char*, int, int, int line, int now, int before, int, int) {
                         TSciNotification n;
                         n.Code = kScnModified;
                         n.Position = position;
                         n.ModificationType = type;
                         n.Line = line;
                         n.FoldLevelNow = now;
                         n.FoldLevelPrev = before;
                         Notify(n);
                     });
    QObject::connect(window, &Sci::SCN_MARGINCLICK, window, [this](int position, int modifiers, int margin) {
        TSciNotification n;
        n.Code = kScnMarginClick;
        n.Position = position;
        n.Modifiers = modifiers;
        n.Margin = margin;
        Notify(n);
    });
    SendEditor(Sci::SCI_SETTABWIDTH, tabWidth_);
    window->show();
    return window;
}

QsciScintillaBase* CScintilla::Window() const { return window_.data(); }

void CScintilla::DestroyEditorWindow() {
    delete window_.data();
    window_ = nullptr;
}

void CScintilla::Notify(const TSciNotification& notification) {
    const int code = HandleNotify(notification);
    if (notified_) notified_(code);
}

intptr_t CScintilla::SendEditor(unsigned int message, uintptr_t wParam, intptr_t lParam) const {
    if (!window_) return 0;
    return window_->SendScintilla(message, static_cast<unsigned long>(wParam), static_cast<long>(lParam));
}

int CScintilla::HandleNotify(const TSciNotification& n) {
    switch (n.Code) {
        case kScnCharAdded:
            OnCharAdded(n.Ch);
            break;
        case kScnUpdateUi: {
            const TTextSelection selection = GetSelectionRange();
            if (selection.End - selection.Start > 0) SendEditor(Sci::SCI_ENSUREVISIBLEENFORCEPOLICY, CaretLine() + 1);
            break;
        }
        case kScnModified:
            if (n.ModificationType & kModChangeFold) OnFoldLevelChange(n.Line, n.FoldLevelNow, n.FoldLevelPrev);
            break;
        case kScnMarginClick:
            if (n.Margin == kFoldMargin) OnFoldMarginClick(n.Position, n.Modifiers);
            break;
        default:
            break;
    }
    return n.Code;
}

void CScintilla::OnCharAdded(int ch) {
    if (IsStrayControl(ch)) {
        // Only the character goes: an undo would also take back the typing
        // the control coalesced with it.
        const int64_t caret = CurrentPosition();
        const int64_t before = SendEditor(Sci::SCI_POSITIONBEFORE, caret);
        if (caret > before && SendEditor(Sci::SCI_GETCHARAT, before) == ch)
            SendEditor(Sci::SCI_DELETERANGE, before, caret - before);
        return;
    }
    if (ch == '\r' || ch == '\n') {
        if (lineEndMode_ != 0 || ch == '\r') CopyIndentFromAbove();
        ClearTypedWord();
        return;
    }
    if (IsCompletionListShown()) return;
    if (ch == '\t' || ch == ' ') {
        ClearTypedWord();
        return;
    }
    if (typedWord_.Append(static_cast<char32_t>(ch))) SetCompletionRequest(true);
}

void CScintilla::CopyIndentFromAbove() {
    const int caretLine = CaretLine();
    for (int line = caretLine - 1; line >= 0; --line) {
        if (LineTextLength(line) == 0) continue;
        const int indentation = int(SendEditor(Sci::SCI_GETLINEINDENTATION, line));
        if (indentation > 0) ReindentLine(caretLine, indentation);
        return;
    }
}

void CScintilla::ReindentLine(int line, int indentation) {
    if (indentation < 0) return;
    const TTextSelection selection = GetSelectionRange();
    const int64_t before = SendEditor(Sci::SCI_GETLINEINDENTPOSITION, line);
    SendEditor(Sci::SCI_SETLINEINDENTATION, line, indentation);
    const int64_t after = SendEditor(Sci::SCI_GETLINEINDENTPOSITION, line);
    const TTextSelection moved = ReindentedSelection(selection, before, after);
    SendEditor(Sci::SCI_SETSEL, moved.Start, moved.End);
}

bool CScintilla::LoadFile(const std::string& path) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) return false;
    SendEditor(Sci::SCI_CLEARALL);
    SendEditor(Sci::SCI_SETUNDOCOLLECTION, 0);
    std::vector<char> block(kFileBlock);
    for (;;) {
        const size_t read = std::fread(block.data(), 1, block.size(), file.get());
        if (read == 0) break;
        SendEditor(Sci::SCI_ADDTEXT, read, reinterpret_cast<intptr_t>(block.data()));
    }
    FinishUnrecordedText();
    return true;
}

bool CScintilla::SaveFile(const std::string& path) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) return false;
    const int64_t length = SendEditor(Sci::SCI_GETLENGTH);
    for (int64_t at = 0; at < length; at += kFileBlock) {
        const std::string block = GetTextSpan(at, std::min<int64_t>(at + kFileBlock, length));
        std::fwrite(block.data(), 1, block.size(), file.get());
    }
    file.reset();
    SendEditor(Sci::SCI_SETSAVEPOINT);
    return true;
}

void CScintilla::ReplaceAllText(const std::string& text) {
    SendEditor(Sci::SCI_CLEARALL);
    SendEditor(Sci::SCI_SETUNDOCOLLECTION, 0);
    // By length, so that no byte of the text is lost.
    SendEditor(Sci::SCI_ADDTEXT, text.size(), reinterpret_cast<intptr_t>(text.data()));
    FinishUnrecordedText();
}

void CScintilla::FinishUnrecordedText() {
    SendEditor(Sci::SCI_SETSEL, 0, 0);
    SendEditor(Sci::SCI_SETUNDOCOLLECTION, 1);
    // Undo steps from before would no longer fit the text.
    SendEditor(Sci::SCI_EMPTYUNDOBUFFER);
    SendEditor(Sci::SCI_SETSAVEPOINT);
}

std::string CScintilla::GetTextSpan(int64_t start, int64_t end) const {
    if (!window_ || end <= start) return {};
    std::string buffer(size_t(end - start) + 1, '\0');
    window_->SendScintilla(Sci::SCI_GETTEXTRANGE, long(start), long(end), buffer.data());
    buffer.pop_back();
    return buffer;
}

std::string CScintilla::GetText() const { return GetTextSpan(0, SendEditor(Sci::SCI_GETTEXTLENGTH)); }

TTextSelection CScintilla::GetSelectionRange() const {
    return {SendEditor(Sci::SCI_GETSELECTIONSTART), SendEditor(Sci::SCI_GETSELECTIONEND)};
}

void CScintilla::SetSelection(int64_t anchor, int64_t caret) {
    SendEditor(Sci::SCI_SETSELECTIONSTART, anchor);
    SendEditor(Sci::SCI_SETSELECTIONEND, caret);
}

int64_t CScintilla::CurrentPosition() const { return SendEditor(Sci::SCI_GETCURRENTPOS); }

int CScintilla::CaretLine() const { return LineFromPosition(CurrentPosition()); }

int CScintilla::LineFromPosition(int64_t position) const {
    return int(SendEditor(Sci::SCI_LINEFROMPOSITION, position));
}

int64_t CScintilla::LineTextLength(int line) const {
    return SendEditor(Sci::SCI_GETLINEENDPOSITION, line) - SendEditor(Sci::SCI_POSITIONFROMLINE, line);
}

int CScintilla::LineCount() const { return int(SendEditor(Sci::SCI_GETLINECOUNT)); }

void CScintilla::InsertText(int64_t position, const std::string& text) {
    SendEditor(Sci::SCI_INSERTTEXT, position, reinterpret_cast<intptr_t>(text.c_str()));
}

void CScintilla::ReplaceSelection(const std::string& text) {
    SendEditor(Sci::SCI_REPLACESEL, 0, reinterpret_cast<intptr_t>(text.c_str()));
}

std::string CScintilla::SelectedText() const {
    const TTextSelection selection = GetSelectionRange();
    return GetTextSpan(selection.Start, selection.End);
}

int64_t CScintilla::SearchInRange(int flags, int64_t from, int64_t to, const std::string& text,
                                  int64_t* matchEnd) const {
    if (!window_ || text.empty()) return -1;
    SendEditor(Sci::SCI_SETTARGETSTART, from);
    SendEditor(Sci::SCI_SETTARGETEND, to);
    SendEditor(Sci::SCI_SETSEARCHFLAGS, flags);
    const int64_t found = SendEditor(Sci::SCI_SEARCHINTARGET, text.size(), reinterpret_cast<intptr_t>(text.data()));
    if (found >= 0 && matchEnd) *matchEnd = SendEditor(Sci::SCI_GETTARGETEND);
    return found;
}

void CScintilla::RevealRange(int64_t a, int64_t b) {
    const int first = LineFromPosition(std::min(a, b));
    const int last = LineFromPosition(std::max(a, b));
    for (int line = first; line <= last; ++line) SendEditor(Sci::SCI_ENSUREVISIBLE, line);
}

void CScintilla::RevealAndGoToLine(int line) {
    SendEditor(Sci::SCI_ENSUREVISIBLEENFORCEPOLICY, line);
    SendEditor(Sci::SCI_GOTOLINE, line);
}

void CScintilla::FocusEditor(bool focus) {
    if (!window_) return;
    if (focus)
        window_->setFocus(Qt::OtherFocusReason);
    else
        SendEditor(Sci::SCI_SETFOCUS, 0);
}

bool CScintilla::HasFocus() const { return window_ && (SendEditor(Sci::SCI_GETFOCUS) != 0 || window_->hasFocus()); }
bool CScintilla::CanUndo() const { return SendEditor(Sci::SCI_CANUNDO) != 0; }
bool CScintilla::CanRedo() const { return SendEditor(Sci::SCI_CANREDO) != 0; }
bool CScintilla::CanPaste() const { return SendEditor(Sci::SCI_CANPASTE) != 0; }
bool CScintilla::IsModified() const { return SendEditor(Sci::SCI_GETMODIFY) != 0; }

void CScintilla::ShowCompletionWords(int typedLength, const std::string& words) {
    SendEditor(Sci::SCI_AUTOCSETSEPARATOR, '\n');
    SendEditor(Sci::SCI_AUTOCSETIGNORECASE, 1);
    // The words stand in their own order, which is not sorted: the control
    // then matches typed letters against a sorted copy. Its sort of an
    // empty list fails, so an empty list is shown as it is.
    SendEditor(Sci::SCI_AUTOCSETORDER, words.empty() ? Sci::SC_ORDER_PRESORTED : Sci::SC_ORDER_CUSTOM);
    // The words end with a separator, which would add an empty word.
    std::string list = words;
    if (!list.empty() && list.back() == '\n') list.pop_back();
    SendEditor(Sci::SCI_AUTOCSHOW, typedLength, reinterpret_cast<intptr_t>(list.c_str()));
}

bool CScintilla::IsCompletionListShown() const { return SendEditor(Sci::SCI_AUTOCACTIVE) != 0; }

bool CScintilla::IsFoldHeader(int line) const { return (SendEditor(Sci::SCI_GETFOLDLEVEL, line) & kFoldHeader) != 0; }

// Styling runs late; fold levels are only right once the text is styled.
int CScintilla::CountFoldHeaders() const {
    SendEditor(Sci::SCI_COLOURISE, 0, -1);
    int count = 0;
    const int lines = LineCount();
    for (int line = 0; line < lines; ++line) count += IsFoldHeader(line) ? 1 : 0;
    return count;
}

std::vector<int32_t> CScintilla::SaveFoldStates(size_t size) const {
    SendEditor(Sci::SCI_COLOURISE, 0, -1);
    std::vector<int32_t> states;
    const int lines = LineCount();
    for (int line = 0; line < lines && states.size() < size; ++line) {
        if (!IsFoldHeader(line)) continue;
        states.push_back(SendEditor(Sci::SCI_GETFOLDEXPANDED, line) ? line : -line);
    }
    return states;
}

void CScintilla::CollapseHeader(int line) {
    const int last = int(SendEditor(Sci::SCI_GETLASTCHILD, line, -1));
    SendEditor(Sci::SCI_SETFOLDEXPANDED, line, 0);
    if (last > line) SendEditor(Sci::SCI_HIDELINES, line + 1, last);
}

void CScintilla::RestoreFoldStates(const std::vector<int32_t>& states) {
    const int64_t lines = LineCount();
    for (const int32_t entry : states) {
        // A stored list may name lines the text no longer has.
        const int64_t line = entry > 0 ? int64_t(entry) : -int64_t(entry);
        if (line >= lines) continue;
        if (entry > 0)
            SendEditor(Sci::SCI_TOGGLEFOLD, entry);
        else
            CollapseHeader(int(line));
    }
}

void CScintilla::CollapseAllFolds() {
    SendEditor(Sci::SCI_COLOURISE, 0, -1);
    const int lines = LineCount();
    for (int line = 0; line < lines; ++line)
        if (IsFoldHeader(line)) CollapseHeader(line);
}

void CScintilla::RevealAllLines() {
    const int lines = LineCount();
    for (int line = 0; line < lines; ++line) SendEditor(Sci::SCI_ENSUREVISIBLE, line);
}

void CScintilla::ShowFoldChildren(int& line, bool show, bool force, int levels, int level) {
    const int last = int(SendEditor(Sci::SCI_GETLASTCHILD, line, level & kFoldNumberMask));
    ++line;
    while (line <= last) {
        if (force)
            SendEditor(levels > 0 ? Sci::SCI_SHOWLINES : Sci::SCI_HIDELINES, line, line);
        else if (show)
            SendEditor(Sci::SCI_SHOWLINES, line, line);
        const int lineLevel = level != -1 ? level : int(SendEditor(Sci::SCI_GETFOLDLEVEL, line));
        if (!(lineLevel & kFoldHeader)) {
            ++line;
            continue;
        }
        if (force) {
            SendEditor(Sci::SCI_SETFOLDEXPANDED, line, levels > 1 ? 1 : 0);
            ShowFoldChildren(line, show, force, levels - 1, -1);
        } else if (show) {
            if (!SendEditor(Sci::SCI_GETFOLDEXPANDED, line)) SendEditor(Sci::SCI_SETFOLDEXPANDED, line, 1);
            ShowFoldChildren(line, true, force, levels - 1, -1);
        } else {
            ShowFoldChildren(line, false, force, levels - 1, -1);
        }
    }
}

void CScintilla::OnFoldMarginClick(int64_t position, int modifiers) {
    int line = LineFromPosition(position);
    if ((modifiers & kShift) && (modifiers & kCtrl)) {
        ToggleTopFolds();
        return;
    }
    const int level = int(SendEditor(Sci::SCI_GETFOLDLEVEL, line));
    if (!(level & kFoldHeader)) return;
    const bool expand = (modifiers & kShift) || ((modifiers & kCtrl) && !SendEditor(Sci::SCI_GETFOLDEXPANDED, line));
    if (expand) {
        SendEditor(Sci::SCI_SETFOLDEXPANDED, line, 1);
        ShowFoldChildren(line, true, true, 100, level);
    } else if (modifiers & kCtrl) {
        SendEditor(Sci::SCI_SETFOLDEXPANDED, line, 0);
        ShowFoldChildren(line, false, true, 0, level);
    } else {
        SendEditor(Sci::SCI_TOGGLEFOLD, line);
    }
}

void CScintilla::ToggleTopFolds() {
    SendEditor(Sci::SCI_COLOURISE, 0, -1);
    const int lines = LineCount();
    bool expand = true;
    for (int line = 0; line < lines; ++line) {
        if (!IsFoldHeader(line)) continue;
        expand = SendEditor(Sci::SCI_GETFOLDEXPANDED, line) == 0;
        break;
    }
    for (int line = 0; line < lines; ++line) {
        const int level = int(SendEditor(Sci::SCI_GETFOLDLEVEL, line));
        if (!(level & kFoldHeader) || (level & kFoldNumberMask) != kFoldBase) continue;
        if (expand) {
            SendEditor(Sci::SCI_SETFOLDEXPANDED, line, 1);
            ShowFoldChildren(line, true, false, 0, level);
            --line;  // it stands behind the children now
        } else {
            CollapseHeader(line);
        }
    }
}

void CScintilla::OnFoldLevelChange(int line, int now, int before) {
    if ((now & kFoldHeader) && !(before & kFoldHeader)) {
        SendEditor(Sci::SCI_SETFOLDEXPANDED, line, 1);
    } else if (!(now & kFoldHeader) && (before & kFoldHeader) && !SendEditor(Sci::SCI_GETFOLDEXPANDED, line)) {
        ShowFoldChildren(line, true, false, 0, before);
    }
}

}  // namespace qrv::editors
