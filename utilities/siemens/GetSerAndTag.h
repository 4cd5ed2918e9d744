#pragma once
// TGetSerAndTag: the import form of "importtags". The operator opens a tag
// table (.xlsx) or a data-block source (.db, .scl), ticks or drags its tags
// into groups of the export tree and confirms with "Готово"; the tags of
// the export tree become the rows of the result file.
#include <QTimer>
#include <memory>

#include "FormWaits.h"
#include "Readscl.h"
#include "SiemensRun.h"
#include "SiemensTrees.h"
#include "UtilityContext.h"
#include "UtilityForm.h"

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QToolButton;
class QTreeView;
class QAction;

namespace qrv::siemens {

class TGetSerAndTag : public util::TUtilityForm, private IDataBlockAsker, private IGroupDialogs {
    Q_OBJECT
public:
    TGetSerAndTag(const util::TUtilityContext& context, TSiemensRun& run, QWidget* parent = nullptr);
    ~TGetSerAndTag() override;

    void SetCsvFile(const std::string& path) { csvFile_ = path; }
    TSiemensTrees& Trees() { return trees_; }
    util::TImportTreeItemModel& SourceModel() { return *sourceModel_; }
    util::TImportTreeItemModel& ExportModel() { return *exportModel_; }
    bool FileLoaded() const { return fileLoaded_; }

    QLabel* Label1;
    QComboBox* cbServerName;
    QPushButton* btnConnect;
    QToolButton* btnDisconnect;
    QLabel* lblSelect0;
    QLabel* lblSelect1;
    QLabel* lblSelect2;
    QSplitter* Splitter1;
    QWidget* pnlVTLeft;
    QWidget* pnlVTR;
    QLabel* Panel3;
    QLabel* Panel5;
    QToolButton* tbVisibleMovedTags;
    QToolButton* tbHideUnsupportedTags;
    QToolButton* tbUndo;
    QToolButton* tbRedo;
    QToolButton* btnMoveTB;
    QToolButton* tbAddGroup;
    QToolButton* tbRename;
    QToolButton* tbDelete;
    QTreeView* vstDesignTime;
    QTreeView* vstImport;
    QLabel* sbLeftText;
    QLabel* sbRightText;
    QLabel* StatusBar1Text;
    QPushButton* btnYes;
    QPushButton* btnNo;
    QPushButton* btnHelp;
    QMenu* pupmAddSubAndGroup;
    QAction* pupmiAddGroup;
    QAction* pupmiRename;
    QAction* pupmiDelete;
    QAction* pupmiAddSubdevice;
    QTimer Timer1;
    QTimer Timer2;

    void btnConnectClick();
    void btnYesClick();
    void btnNoClick() { reject(); }
    void btnDisconnectClick();
    void btnMoveTBClick();
    void tbVisibleMovedTagsClick();
    void tbHideUnsupportedTagsClick();
    void tbAddGroupClick();
    void tbRenameClick();
    void tbDeleteClick();
    void tbUndoClick() { RestoreStep(false); }
    void tbRedoClick() { RestoreStep(true); }
    void btnHelpClick();
    void Timer1Timer();
    void Timer2Timer();
    void vstDesignTimeMouseDown(util::TImportNode* node, bool right);
    void vstImportMouseDown(util::TImportNode* node, bool right, const QPoint& at);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    QWidget* BuildLeftPanel();
    QWidget* BuildRightPanel();
    void BuildTrees();
    void WireView(QTreeView* view, util::TImportTree& tree, util::TImportTreeItemModel& model, TTreePress press);
    void SetDragRules();
    QString T(const char* literal) const;
    void SetStatus(const char* literal);
    void Hold(const char* literal);
    bool ReadChosenFile(const std::string& path);
    void LoadFailed();
    void RestoreStep(bool redo);
    void ReportNameClash();

    // IDataBlockAsker
    std::optional<std::string> AskTypeSize(const std::string& typeName, const std::string& initial) override;
    bool ShowInfoDialog(const std::string& text) override;
    std::optional<std::string> AskDBNumber(const std::string& dbName, const std::string& current) override;
    void ShowMessage(const std::string& text) override;
    std::string Translate(const std::string& literal) const override { return context_.Translate(literal); }
    // IGroupDialogs
    std::optional<std::pair<std::string, std::string>> RunAddGroupDialog(const std::string& proposal) override;
    std::optional<std::pair<std::string, std::string>> RunRenameGroupDialog(const std::string& name,
                                                                             const std::string& comment) override;

    const util::TUtilityContext& context_;
    TSiemensRun& run_;
    TSiemensTrees trees_;
    std::unique_ptr<util::TImportTreeItemModel> sourceModel_;
    std::unique_ptr<util::TImportTreeItemModel> exportModel_;
    std::string csvFile_;
    std::string initialFolder_;
    bool fileLoaded_ = false;
    bool mouseBusy_ = false;
    bool shown_ = false;
    util::TBusyCursor busyCursor_;
};

// Loads the size table, runs the form until it closes, saves the table.
void RunImportTagsForm(const std::string& csvFile, const util::TUtilityContext& context, TSiemensRun& run);

}  // namespace qrv::siemens
