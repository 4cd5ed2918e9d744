#pragma once
// The tag import wizard on Qt Widgets: the import context (the state its
// steps share and the services of the program they use), the entry
// RunTagImportWizard, step 1, step 2 with its automatic run and the
// progress panel on the main window.
#include <QAbstractTableModel>
#include <QDialog>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/ConfigHooks.h"
#include "config/ObjectTree.h"
#include "config/WindowSettings.h"
#include "import/core/ConversionPass.h"
#include "import/core/ImportRows.h"
#include "import/core/ImportUtility.h"
#include "import/core/ImportWizard.h"
#include "import/core/RowConversion.h"
#include "import/core/StagingTree.h"
#include "import/core/WizardUndoRing.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QMenu;

namespace qrv::dialogs {
struct TDialogsContext;
}

namespace qrv::import {

struct TImportFileRequest {
    std::string Filter;         // "CSV Files (*.csv)"
    std::string DefaultSuffix;  // "csv"
    std::string InitialFolder;
};

// The services of the program the wizard uses; empty ones do nothing.
struct TImportWizardHost {
    const config::TextTranslator* Translator = nullptr;
    // The main window: the progress panel lies on it.
    QWidget* MainForm = nullptr;
    std::function<void(const std::string& text)> ShowServerMessage;
    std::function<void()> ProcessAppMessages;
    std::function<void(bool enabled)> SetMainFormEnabled;
    std::function<void()> HideMainWindow;
    std::function<void()> RestoreMainWindow;
    // The chosen path; empty when the operator gave up.
    std::function<std::string(const TImportFileRequest&)> OpenFileName;
    std::function<std::string(const TImportFileRequest&)> SaveFileName;
    // The main window's tree and its current element.
    config::ObjectTree* MainTree = nullptr;
    std::function<config::TreeNode*()> CurrentTreeNode;
    TTransferCalls Transfer;
    std::function<std::string(const std::string& name)> GetNeedReadArchiveText;
    TDeviceDescriptionLookup FindPluginDeviceDescription;
    TConvertScriptRunner RunConvertScript;
    // A session for the conversions of one import beside the window; null:
    // they run through RunConvertScript, on the pass's thread.
    std::function<std::unique_ptr<TConvertSession>()> MakeConvertSession;
    // The most the conversions of one import may take together.
    std::chrono::milliseconds ConversionDeadline = kImportConversionDeadline;
    // The conversion script editor: stored text, property names, CSV column.
    std::function<std::string(const std::string&, const std::vector<std::string>&, const std::string&)>
        EditConvertScript;
    // Opens a help topic; null: the program has no help entry.
    std::function<void(const std::string& topic)> ShowHelp;
    std::string ProgramFolder;
    std::string DataFolder;
    config::InterfaceFonts Fonts;
    // The name dialogs of the configuration editor, which step 3 adds and
    // renames with; null: step 3 neither adds nor renames.
    dialogs::TDialogsContext* Dialogs = nullptr;
    // Each text the progress panel shows, as it shows it.
    std::function<void(const std::string& text)> ProgressShown;
};

// One per program run (tests make a fresh one).
class TImportContext {
public:
    TImportContext();
    TImportWizardState State;
    TImportWizardHost Host;
    // The name of every wizard window that was shown on the screen.
    std::vector<std::string> ShownOnScreen;

    // The host's translator, else the literals as they are.
    const config::TextTranslator& Translator() const;
    std::string T(std::string_view literal) const;
    void Message(std::string_view literal) const;
    void ProcessAppMessages() const;
};

// Shows a dialog and runs its own loop until it is done: the window may be
// hidden meanwhile (out of sight while the next step runs).
int RunModalLoop(QDialog& dialog);

// Runs the whole wizard for the main window's current device; returns when
// step 1 closes. `templates` are the protocol's "name=text" lines.
void RunTagImportWizard(TImportContext& context, const std::string& protocolName, const std::string& deviceTypeName,
                        const std::vector<std::string>* templates, bool automatic);

// Rows of an import list as a table; the model keeps the rows' selection
// in step with the view's.
class TImportRowsModel : public QAbstractTableModel {
public:
    explicit TImportRowsModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    TImportRows Rows;
    std::vector<std::string> Captions;
    void Reset() { beginResetModel(); endResetModel(); }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(Rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(Captions.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
};

// A report list over rows.
class TImportRowsView : public QTreeView {
    Q_OBJECT

public:
    explicit TImportRowsView(QWidget* parent);
    TImportRowsModel* Model() const { return model_; }
    // The rows' Selected flags from the view, and back.
    void ReadSelection();
    void WriteSelection();
    // Refills the view from the model's rows, with their selection.
    void Refill();
    int SelectedCount() const;
    // The view whose rows it accepts dropped, and what a drop does (the row
    // under the pointer, none at the end).
    QWidget* AcceptsFrom = nullptr;
    std::function<void(std::optional<size_t> row)> OnDrop;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    TImportRowsModel* model_;
};

class TfrmImportFromCSVST2;

// Step 1: the CSV file, the delimiter and the template.
class TfrmImportFromCSVST1 : public QDialog, public IUtilityWindowPort {
    Q_OBJECT

public:
    TfrmImportFromCSVST1(TImportContext& context, bool automatic);
    ~TfrmImportFromCSVST1() override;

    QLineEdit* tedFileName;
    QToolButton* btnOpenFile;
    QComboBox* cbDelimiter;
    QLineEdit* tedTemplateName;
    QLineEdit* teComment;
    QToolButton* btnOpenTemplate;
    QToolButton* btnEditTemplate;
    QToolButton* btnCreateTemplate;
    QToolButton* btnResetTemplate;
    QTreeWidget* lvTemplate;
    QPushButton* btnMore;
    QPushButton* btnNo;
    QTimer Timer1;

    void FormShow();
    void Timer1Timer();
    void btnOpenFileClick();
    void btnOpenTemplateClick();
    void btnEditTemplateClick();
    void btnCreateTemplateClick();
    void btnResetTemplateClick();
    void btnMoreClick();
    void btnNoClick() { reject(); }
    void ShowImportTemplate(const std::string& text, const std::string& displayName);

    std::string UseUtil = "false";
    std::string Util;
    std::string DeviceProperty;
    bool PendingOpen = false;
    bool PendingAdvance = false;

    // IUtilityWindowPort
    void ShowServerMessage(const std::string& text) override;
    void ProcessAppMessages() override;
    void HideMainWindow() override;
    void RestoreMainWindow() override;
    void SetStepWindowEnabled(bool enabled) override { setEnabled(enabled); }
    void SetMainFormEnabled(bool enabled) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool UsesUtility() const { return UseUtil == "true"; }
    // Takes the file when it can be read; false otherwise (after the message).
    bool TakeCsvFile(const std::string& path);
    void TakeEditedTemplate();
    void SetOutOfSight(bool outOfSight);

    TImportContext& context_;
    bool automatic_;
    bool firstShow_ = true;
    std::string csvFolder_;
    std::string templateFolder_;
    TImportRuleList rules_;
};

// Step 2: the rows of the CSV file, the rows to import and the undo ring.
class TfrmImportFromCSVST2 : public QDialog {
    Q_OBJECT

public:
    TfrmImportFromCSVST2(TImportContext& context, const std::string& templateText, const std::string& csvPath,
                         bool automatic);
    ~TfrmImportFromCSVST2() override;

    QPushButton* btnSelectAll;
    QPushButton* btnMove;
    QPushButton* btnUndo;
    QPushButton* btnRedo;
    QPushButton* btnOk;
    QPushButton* btnBack;
    QPushButton* btnNo;
    QSplitter* Splitter;
    TImportRowsView* lvCSV;
    TImportRowsView* lvTags;
    QMenu* pupmlvCSV;
    QMenu* popupmlvTag;
    QTimer Timer1;

    void FormShow();
    void Timer1Timer();
    void btnSelectAllClick();
    void pupmiUnselectAllClick();
    void SelectAll1Click();
    void btnMoveClick();
    void lvTagsDragDrop(std::optional<size_t> targetRow);
    void btnUndoClick();
    void btnRedoClick();
    void btnOkClick();
    void btnBackClick();
    void btnNoClick();
    void AutoImportStep();

    bool BackFlag = false;
    bool Automatic() const { return automatic_; }
    const std::vector<TImportCheckEntry>& CheckEntries() const { return checkEntries_; }

    // The progress panel (automatic run only).
    void ShowImportProgress(int count);
    void SetImportProgressText(const std::string& text);
    void UpdateImportProgress(const std::string& caption, int total, int current);
    void RemoveImportProgress();
    QWidget* ProgressPanel() const { return panel_; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    bool LoadStep2Template();
    // The conversions the rows need, beside the window; false when they
    // were cancelled or ran out of the import's time, and the step is
    // closed.
    bool ConvertRows(const TImportRows& rows);
    TImportReport Report();
    void PushSnapshot();
    void Restore(const SAVE_STATE_ST2* snapshot);
    void MoveSelected(bool drop, std::optional<size_t> targetRow);

    TImportContext& context_;
    std::string templateText_;
    std::string csvPath_;
    bool automatic_;
    bool firstShow_ = true;
    TImportRuleList rules_;
    std::unique_ptr<TRowConverter> converter_;
    TWizardUndoRing<SAVE_STATE_ST2> ring_{256};
    config::ObjectTree staging_;
    config::TreeNode* stagingDevice_ = nullptr;
    std::vector<config::TTreeNodeData*> stagingRecords_;
    std::vector<TImportCheckEntry> checkEntries_;
    QWidget* panel_ = nullptr;
    QLabel* panelLabel_ = nullptr;
    bool closed_ = false;
};

// Opens step 2 for the template and file; the outcome is in the state's
// WizardFinished and WizardCancelled.
void RunImportStep2(TImportContext& context, const std::string& templateText, const std::string& displayName,
                    const std::string& csvPath, bool automatic);

}  // namespace qrv::import
