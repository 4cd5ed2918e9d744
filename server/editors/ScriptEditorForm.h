#pragma once
// The script editor window: the program editor of node, device and tag
// scripts and the conversion editor of import templates are this one window
// of two kinds (EditorKindTraits holds the differences). It shows a script
// in the editing control with Lua colouring and folding, checks its syntax,
// marks the line of an error and keeps the text of the last successful
// compile; the find bar, search and replace, the tag tree, the function
// catalogue with help and completion, and (conversion editor) the check of
// the script on a CSV column. Modal; everything runs on the GUI thread.
#include <QDialog>
#include <QIcon>
#include <QTimer>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editors/CScintilla.h"
#include "editors/core/CsvColumnCheck.h"
#include "editors/core/EditorsContext.h"
#include "editors/core/ScriptSearch.h"
#include "editors/core/TagTreeItems.h"

class QCheckBox;
class QComboBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QSplitter;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qrv::editors {

// The host of the editing control; the control fills it.
class TMyProgPanel : public QWidget {
public:
    explicit TMyProgPanel(QWidget* parent) : QWidget(parent) { setObjectName("MyProgPanel"); }

protected:
    void resizeEvent(QResizeEvent* event) override;
};

class TFORMProgramsyn : public QDialog, private IScriptSearchView {
    Q_OBJECT

public:
    TFORMProgramsyn(TEditorsContext& context, TEditorKind kind, QWidget* owner = nullptr);
    ~TFORMProgramsyn() override;

    const TEditorKindTraits& Kind() const { return kind_; }
    // The editing control; its window is gone once the form has closed.
    CScintilla& Control() { return *control_; }
    bool ControlMade() const { return controlMade_; }
    TScriptSearch& Search() { return search_; }

    // Handed over by the open and taken back after the close.
    std::string ScriptEditorTextIn;
    std::string ScriptEditorTextOut;
    std::vector<int32_t> FoldStates;
    // Conversion editor: the template property first, then the values
    // offered for it; and the CSV column bound to it.
    std::vector<std::string> Fields;
    std::string ColumnName;

    QWidget* Panel4;
    QToolBar* ToolBar1;
    QToolButton* tbCopy;
    QToolButton* tbCat;
    QToolButton* tbPaste;
    QToolButton* tbUndo;
    QToolButton* tbRedo;
    QToolButton* tbSearch;
    QToolButton* tbReplace;
    QToolButton* tbCompile;
    QToolButton* tbExpand;
    QToolButton* tbFoldAll;
    QToolButton* tbCheckScript = nullptr;
    QGroupBox* grbMessage;
    QLabel* lblMessage;
    QSplitter* Splitter1;
    QSplitter* Splitter2;
    QSplitter* Splitter3;
    QWidget* pnlPrgLeft;
    QWidget* PPrgScintilla;
    TMyProgPanel* ProgPanel = nullptr;
    QWidget* tpService;
    QTreeWidget* tvTegs;
    QTreeWidget* tvFunction;
    QGroupBox* grbFind;
    QToolButton* tbCloseFind;
    QComboBox* cbSearchText;
    QToolButton* tbFindDown;
    QToolButton* tbFindUp;
    QToolButton* tbFindReset;
    QCheckBox* cbSearchCaseSensitive;
    QCheckBox* cbSearchWholeWords;
    QCheckBox* cbSearchFromCursor;
    QCheckBox* cbRegularExpression;
    QTimer Timer1;
    QFileDialog* OpenDialog1 = nullptr;

    // Handlers.
    void tbCopyClick();
    void tbCatClick();
    void tbPasteClick();
    void tbUndoClick();
    void tbRedoClick();
    void tbCompileClick();
    void tbExpandClick();
    void tbFoldAllClick();
    void tbCheckScriptClick();
    void Timer1Timer();
    void tbSearchClick();
    void tbReplaceClick() { ShowSearchReplace(true); }
    void tbFindDownClick();
    void tbFindUpClick();
    void tbFindResetClick();
    void tbCloseFindClick();
    void tvTegsMouseDown();
    void tvTegsDblClick();
    void tvFunctionClick();
    void tvFunctionDblClick();
    // F1: the help topic of the focused control; false when no help can be
    // shown.
    bool FormHelp();
    void ShowCompletionList();

    void ShowSearchReplace(bool replace);
    void FindBarSearch(TTextSelection remembered);
    std::string GetFindBarText() const;
    std::string GetFindBarHistory() const;
    void AddFindBarHistory(const std::string& text);
    void CheckScriptOnCsvFile(const std::string& path);
    // The column's values converted beside the window, with its progress
    // and "Отмена"; false when cancelled or past the deadline.
    bool ConvertColumn(const TCsvCheckRequest& request, const std::vector<std::string>& values,
                       std::map<std::string, std::optional<std::string>>& converted);
    void ShowConversionErrors(const std::vector<CheckError>& errors);

    // The key requests the timer serves.
    bool FindRequest = false;
    bool ReplaceRequest = false;
    bool FindNextRequest = false;
    const std::string& CompletionBuffer() const { return completionBuffer_; }
    const std::vector<TTagTreeItem>& TagItems() const { return tagItems_; }

    // Pictures of the tag tree by index.
    static const std::vector<QIcon>& ImageListServer();

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildToolBar();
    void BuildFindBar();
    void BuildServicePanel();
    void SetTexts();
    void FormShow();
    bool FormCloseQuery();
    void FormClose();
    void SetUpControl();
    void MarkCompileError(int line, const std::string& text);
    void SaveSelectionForKey();
    void RestoreKeySelection();
    void FillFunctionTree();
    void FillTagTree();
    void NudgeWidth();
    int LevelOf(const QTreeWidgetItem* item) const;
    std::string T(const char* literal) const { return context_.T(literal); }

    // IScriptSearchView
    TTextSelection Selection() const override;
    void SetSelection(TTextSelection selection) override;
    int64_t CaretPosition() const override;
    int64_t TextLength() const override;
    int LineOf(int64_t position) const override;
    std::optional<TTextSelection> FindInRange(int flags, TSearchRange range, const std::string& text) override;
    void ReplaceSelection(const std::string& text) override;
    void ShowMatch(TTextSelection match) override;
    void FocusText() override;
    void SetMessage(const std::string& text) override;
    TReplaceAnswer AskReplace(TTextSelection match, const std::string& replaceText) override;
    void DropReplaceQuestion() override;

    TEditorsContext& context_;
    const TEditorKindTraits& kind_;
    TEditorUnitState& unit_;
    std::unique_ptr<CScintilla> control_;
    TScriptSearch search_;
    bool controlMade_ = false;
    bool shown_ = false;
    bool closed_ = false;
    TTextSelection keySelection_;
    std::vector<std::string> functionHelpList_;
    std::string completionBuffer_;
    std::vector<TTagTreeItem> tagItems_;
};

// The conversion editor is the same window of the other kind.
using TFORMScript = TFORMProgramsyn;

}  // namespace qrv::editors
