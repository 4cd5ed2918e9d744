#pragma once
// Topcclientfrmteg of qrvopcservice: the import form of "getopcdatags"
// ("Импорт OPC DA тегов"). The decisions live in TOpcDaImport.
#include <QRect>
#include <functional>
#include <memory>
#include <optional>

#include "FormWaits.h"
#include "OpcDaImport.h"
#include "UtilityForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;
class QToolButton;
class QTreeView;

namespace qrv::opcclient {


class Topcclientfrmteg : public util::TUtilityForm, private IOpcDaImportView {
    Q_OBJECT
public:
    Topcclientfrmteg(const util::TUtilityContext& context, TBrowseShared& shared, util::TFormWait wait,
                     QWidget* parent = nullptr);
    ~Topcclientfrmteg() override;

    void SetCsvFile(const std::string& path) { csvFile_ = path; }
    TOpcDaImport& Import() { return import_; }
    util::TImportTreeItemModel& Model() { return *model_; }

    QLabel* Label5;
    QLineEdit* edServer;
    QPushButton* btnConnect;
    QCheckBox* chbInteractive;
    QCheckBox* chbValidate;
    QLabel* lblSelect0;
    QLabel* lblSelect1;
    QLabel* lblSelect2;
    QToolButton* tbAddAll;
    QToolButton* tbDelAll;
    QPushButton* btnYes;
    QPushButton* btnNo;
    QStatusBar* StatusBar1;
    QLabel* StatusBar1Text;
    QListWidget* lvMessages;
    QTreeView* vst;

    void btnConnectClick();
    void btnYesClick();
    // A mouse press on a node of the tree (null: none).
    void TreeMouseDown(util::TImportNode* node, bool rightButton) { import_.MouseDown(node, rightButton); }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    QString T(const char* literal) const;
    QWidget* Control(TDaControl control) const;
    void SetEnabled(TDaControl control, bool enabled) override;
    std::string ServerText() const override;
    void SetStatusText(const std::string& text) override;
    void SetConnectCaption(const std::string& text) override;
    void ShowProgressText(const std::string& text) override;
    void HideProgress() override;
    void ShowConnectPanel(const std::string& text) override;
    void HideConnectPanel() override;
    void ProcessMessages() override;
    void Wait(int ms) override { wait_(ms); }
    void SetBusyCursor(bool busy) override;
    void ShowMessageList(bool shown) override;
    void ClearMessageList() override;
    void AddMessageLine(const std::string& text) override;

    const util::TUtilityContext& context_;
    util::TFormWait wait_;
    util::TFormPanels connectPanel_;
    TOpcDaImport import_;
    std::unique_ptr<util::TImportTreeItemModel> model_;
    std::string csvFile_;
    util::TBusyCursor busyCursor_;
    util::TBusyCursor panelCursor_;  // the hourglass of the progress panel
    bool shown_ = false;
};

// The form of "getopcdatags" over the server text; true after "Готово".
// It opens with the bounds it closed with at its last showing, which the
// caller keeps.
bool RunTagImportForm(const std::string& server, const std::string& csvFile, const util::TUtilityContext& context,
                      TBrowseShared& shared, std::optional<QRect>& bounds, const util::TFormWait& wait,
                      const std::function<void(const std::string&)>& addMessage);

}  // namespace qrv::opcclient
