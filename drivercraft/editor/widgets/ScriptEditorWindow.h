#pragma once
// TFORMScript: the tool's editor of one conversion script, run modally by
// EditConversionScript. What it decides lives in the editor's Qt-free
// classes; the window shows and forwards.
#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "editor/ScriptEditorLogic.h"
#include "config/ConfigHooks.h"
#include "editors/core/ScriptSearch.h"
#include "model/ProgramServices.h"
#include "model/ToolFonts.h"
#include "scripting/CsvConversionCheck.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace qrv::editors {
class CScintilla;
class TMyTextReplaceDialog;
}  // namespace qrv::editors

namespace qrv::drivercraft {

class TToolScriptHost;

// The editors' translator over the program's services.
class TServicesTranslator : public config::TextTranslator {
public:
    explicit TServicesTranslator(ProgramServices services) : services_(services) {}
    std::string TranslateText(std::string_view literal) const override { return services_.TranslateText(literal); }

private:
    ProgramServices services_;
};

// What the editor uses from the program: the kept state, the services, the
// fonts, the data folder (SCRIPTFILES, SERVEREXPORT) and the script host of
// the CSV check. Nothing is owned.
struct TScriptEditorServices {
    TScriptEditorState& State;
    ProgramServices Services;
    ToolFonts Fonts;
    std::string DataFolder;
    TToolScriptHost& Host;
};

class TFORMScript : public QDialog, private editors::IScriptSearchView {
    Q_OBJECT

public:
    // attributes: the attribute's name, then the values allowed for it.
    TFORMScript(TScriptEditorServices& services, std::string loadedText, std::vector<int32_t> foldStates,
                std::vector<std::string> attributes, std::string csvField);
    ~TFORMScript() override;

    bool Modified() const;
    const std::string& CompiledText() const { return compiledText_; }
    // The fold states saved at close.
    const std::vector<int32_t>& FoldStates() const { return foldStates_; }
    editors::CScintilla& Editor() { return *editor_; }

    // The toolbar's commands.
    void tbCompileClick();
    void tbSearchClick();
    void tbReplaceClick();
    void tbCheckScriptClick();
    // The CSV check of the compiled text on the file; refused rows are
    // listed in a modal window.
    void CheckCsvFile(const std::string& path);
    void tbFindDownClick();
    void tbFindUpClick();
    void tbFindResetClick();
    void tbCloseFindClick();
    // The status timer's pass.
    void Timer1Timer();
    // The replace loop on the search settings, as after the replace
    // dialog's OK.
    void RunReplaceLoop();

    QToolButton *tbCopy, *tbCat, *tbPaste, *tbUndo, *tbRedo, *tbSearch, *tbReplace, *tbCompile, *tbExpand,
        *tbFoldAll, *tbCheckScript;
    QGroupBox* GroupBox4;
    QLabel* lblMessage;
    QWidget* tpService;
    QTreeWidget* tvTegs;
    QTreeWidget* tvFunction;
    QWidget* PPrgScintilla;
    QGroupBox* grbFind;
    QComboBox* cbSearchText;
    QCheckBox *cbSearchCaseSensitive, *cbSearchWholeWords, *cbSearchFromCursor;
    QToolButton *tbFindDown, *tbFindUp, *tbFindReset, *tbCloseFind;
    QTimer* Timer1;
    // The list the completion showed last; empty when none.
    std::string CompletionBuffer;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Escape and closing ask when uncompiled changes remain.
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::string T(const char* literal) const { return services_.Services.TranslateText(literal); }
    void TranslateEditorCaptions();
    void SetUpScriptEditorControl();
    void ShowCompletionList();
    void BuildFunctionTree();
    void FillFieldTree();
    void FunctionTreeClicked(QTreeWidgetItem* item);
    void FunctionTreeDoubleClicked(QTreeWidgetItem* item);
    void FieldTreeDoubleClicked(QTreeWidgetItem* item);
    void InsertAtCaret(const std::string& text);
    void OpenSearchOrReplace(int mode);
    void FindFromBar(editors::TTextSelection remembered);
    void AddToSearchHistory(const std::string& text);
    void ShowHelp();
    void SaveRequestSelection();
    void RelayoutOnce();
    editors::TScriptSearch& Search();

    // The search view over the editing control.
    editors::TTextSelection Selection() const override;
    void SetSelection(editors::TTextSelection selection) override;
    int64_t CaretPosition() const override;
    int64_t TextLength() const override;
    int LineOf(int64_t position) const override;
    std::optional<editors::TTextSelection> FindInRange(int flags, editors::TSearchRange range,
                                                       const std::string& text) override;
    void ReplaceSelection(const std::string& text) override;
    void ShowMatch(editors::TTextSelection match) override;
    void FocusText() override;
    void SetMessage(const std::string& text) override;
    editors::TReplaceAnswer AskReplace(editors::TTextSelection match, const std::string& replaceText) override;
    void DropReplaceQuestion() override;

    TScriptEditorServices& services_;
    TServicesTranslator translator_;
    std::unique_ptr<editors::CScintilla> editor_;
    std::unique_ptr<editors::TScriptSearch> search_;
    std::string loadedText_;
    std::string compiledText_;
    std::vector<int32_t> foldStates_;
    std::vector<std::string> attributes_;
    std::string csvField_;
    std::string attributeName_;
    std::vector<std::string> helpList_;
    bool findRequest_ = false;
    bool replaceRequest_ = false;
    bool findNextRequest_ = false;
    editors::TTextSelection savedSelection_;
    bool shown_ = false;
    bool closed_ = false;
    editors::TMyTextReplaceDialog* replaceDialog_ = nullptr;
    // The check dialog's initial folder, set on its first use.
    std::string lastCsvFolder_;
};

// Runs the editor modally on the stored value and returns the new one.
std::string EditConversionScript(TScriptEditorServices& services, const std::string& storedValue,
                                 const std::vector<std::string>& attributes, const std::string& csvField);

// The refused rows of a CSV check, owned by the editor, shown modally.
void ShowConversionErrors(QWidget* owner, const ProgramServices& services, const std::string& attribute,
                          const std::string& csvField, const std::vector<CheckError>& rows);

}  // namespace qrv::drivercraft
