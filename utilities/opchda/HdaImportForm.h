#pragma once
// TGetSerAndTag of qrvopchdaservice: the import form of "getopchdatags".
// The operator connects to the OPC HDA server of the text, ticks tags in
// the one tree and confirms with "Готово"; the ticked tags become the rows
// of the result file.
#include <QDialog>
#include <functional>
#include <memory>

#include "FormPanels.h"
#include "HdaBrowse.h"
#include "ImportTreeItemModel.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolButton;
class QTreeView;

namespace qrv::hdaimport {

// The blocking waits of the connection (tests pass one that does not wait).
using THdaWait = std::function<void(int ms)>;
void BlockingWait(int ms);

class TGetSerAndTag : public QDialog, private IHdaImportView {
    Q_OBJECT
public:
    TGetSerAndTag(const util::TUtilityContext& context, IHdaLibrary& library, THdaWait wait = BlockingWait,
                  QWidget* parent = nullptr);
    ~TGetSerAndTag() override;

    void SetCsvFile(const std::string& path) { csvFile_ = path; }
    THdaBrowse& Browse() { return browse_; }
    util::TImportTreeItemModel& Model() { return *model_; }
    util::TFormPanels& Panels() { return panels_; }

    QLabel* Label1;
    QLabel* lblSelect0;
    QLineEdit* edServer;
    QPushButton* btnConnect;
    QPushButton* btnYes;
    QPushButton* btnNo;
    QToolButton* tbAddAll;
    QToolButton* tbDelAll;
    QLabel* lblSelect1;
    QLabel* lblSelect2;
    QTreeView* vstDesignTime;
    QStatusBar* StatusBar1;
    QLabel* StatusBar1Text;

    void btnConnectClick() { browse_.btnConnectClick(); }
    void btnYesClick();
    void btnNoClick() { reject(); }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildTree();
    void SetCaptions();
    QString T(const char* literal) const;
    QWidget* Control(THdaControl control) const;

    void SetEnabled(THdaControl control, bool enabled) override;
    std::string ServerText() const override;
    void SetStatusText(const std::string& text) override;
    void ShowProgressText(const std::string& text) override;
    void HideProgress() override;
    void ProcessMessages() override;
    void Wait(int ms) override { wait_(ms); }
    void SetBusyCursor(bool busy) override;

    const util::TUtilityContext& context_;
    THdaWait wait_;
    THdaBrowse browse_;
    std::unique_ptr<util::TImportTreeItemModel> model_;
    util::TFormPanels panels_;
    std::string csvFile_;
    bool busyCursor_ = false;
    bool shown_ = false;
};

// Shows the form modally over the server text; 1 whatever the operator did.
int RunHdaTagImport(const std::string& server, const std::string& csvFile, const util::TUtilityContext& context,
                    IHdaLibrary& library, const THdaWait& wait = BlockingWait);

}  // namespace qrv::hdaimport
