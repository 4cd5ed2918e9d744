#pragma once
// TfrmAddDelTegsFromWorkVST: the bulk settings dialog. A check-box tree of
// the subtree below one element shows the mode's keys of its tags; in the
// HDA, IEC 104 and MQTT modes a settings panel below writes values into
// the checked tags, and the MQTT mode adds a per-tag editor and topic
// files. Everything goes to working copies until "Да".
#include <QTimer>

#include "config/widgets/VirtualPropertyTree.h"
#include "dialogs/DialogFrame.h"
#include "dialogs/DialogServices.h"
#include "dialogs/core/BulkSettingsPanel.h"
#include "dialogs/core/BulkWorkingTree.h"
#include "dialogs/core/TopicFile.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

namespace qrv::dialogs {

class TfrmAddDelTegsFromWorkVST : public TDialogFrame {
    Q_OBJECT

public:
    TfrmAddDelTegsFromWorkVST(const TDialogServices& services, TDialogPlacement& placement, config::TreeNode& node,
                              int mode);
    ~TfrmAddDelTegsFromWorkVST() override;

    int Mode() const { return mode_; }
    TBulkWorkingTree Working;
    TBulkSettingsPanel Panel;
    TMqttTagEditor TagEditor;

    QSplitter* pnlSplitter = nullptr;
    QWidget* pnlMainVST = nullptr;
    QTreeWidget* VST = nullptr;
    QWidget* pnlProperties = nullptr;
    QWidget* pnlPublishBottom = nullptr;
    QCheckBox* cbPublish = nullptr;
    QCheckBox* cbPublishOnChange = nullptr;
    QPushButton* btnPublish = nullptr;
    QLineEdit* tePublishTopic = nullptr;
    QCheckBox* cbSubscribe = nullptr;
    QPushButton* btnSubscribe = nullptr;
    QLineEdit* teSubscribeTopic = nullptr;
    QWidget* pnlPropTop = nullptr;
    config::TVirtualPropertyTree* Grid = nullptr;
    QPushButton* btnExec = nullptr;
    QPushButton* btnTopicsExport = nullptr;
    QPushButton* btnTopicsImport = nullptr;
    QPushButton* btnYes = nullptr;
    QPushButton* btnNo = nullptr;
    QTimer Timer1;

    // The row of a working item.
    QTreeWidgetItem* Row(size_t item) const { return rows_.at(item); }

    void btnYesClick();
    void btnNoClick();
    void ApplyToCheckedTags();
    void ReadSettingsPanel();
    void Timer1Timer();
    void ExportTopicFile();
    void ImportTopicFile();
    void btnPublishClick();
    void btnSubscribeClick();
    // A press on the tree at a viewport point.
    void VSTMouseDown(const QPoint& point);
    bool TagEditorShown() const;
    // The row texts anew from the working copies.
    void RepaintTree();

protected:
    void YesHandler() override;
    void NoHandler() override { btnNoClick(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildForm();
    void BuildWorkingTree(config::TreeNode& node);
    void ShowSettingsPanel();
    // The check states of the rows into the working tree.
    void TakeCheckStates();
    QString TopicFolder() const;

    TDialogServices services_;
    THostTranslator translator_;
    int mode_;
    std::vector<QTreeWidgetItem*> rows_;
};

// Opens the dialog modally on the node; its placement is kept for the run.
int ShowAddDelTegsFromWork(const TDialogServices& services, config::TreeNode& node, int mode);

}  // namespace qrv::dialogs
