#pragma once
// TGetSerAndTag: the import form of "importtags". The operator connects to
// the server, ticks tags in the one tree and confirms with "Готово"; the
// ticked tags become the rows of the result file.
#include <QDialog>
#include <functional>
#include <memory>

#include "FormPanels.h"
#include "IecBrowse.h"
#include "ImportTreeItemModel.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolButton;
class QTreeView;

namespace qrv::iecimport {

// The blocking wait of the browse (tests pass one that does not wait).
using TIecWait = std::function<void(int ms)>;
void BlockingWait(int ms);

class TGetSerAndTag : public QDialog, private IIecImportView {
    Q_OBJECT
public:
    TGetSerAndTag(const util::TUtilityContext& context, iec61850::IIedBackend& backend, TIecWait wait = BlockingWait,
                  QWidget* parent = nullptr);
    ~TGetSerAndTag() override;

    void SetCsvFile(const std::string& path) { csvFile_ = path; }
    TIecBrowse& Browse() { return browse_; }
    util::TImportTreeItemModel& Model() { return *model_; }

    QWidget* Panel1;
    QLabel* Label1;
    QLabel* lblSelect0;
    QLineEdit* edServer;
    QPushButton* btnConnect;
    QWidget* Panel2;
    QPushButton* btnYes;
    QPushButton* btnNo;
    QWidget* pnlVT;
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
    void tbAddAllClick() { browse_.CheckAllTags(TIecControl::AddAll, true); }
    void tbDelAllClick() { browse_.CheckAllTags(TIecControl::DelAll, false); }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildTree();
    void SetCaptions();
    QString T(const char* literal) const;
    QWidget* Control(TIecControl control) const;

    // IIecImportView
    void SetEnabled(TIecControl control, bool enabled) override;
    std::string ServerText() const override;
    void SetStatusText(const std::string& text) override;
    void ShowProgressText(const std::string& text) override;
    void HideProgress() override;
    void ProcessMessages() override;
    void Wait(int ms) override { wait_(ms); }
    void SetBusyCursor(bool busy) override;

    const util::TUtilityContext& context_;
    TIecWait wait_;
    TIecBrowse browse_;
    std::unique_ptr<util::TImportTreeItemModel> model_;
    util::TFormPanels panels_;
    std::string csvFile_;
    bool busyCursor_ = false;
    bool shown_ = false;
};

void RunIec61850ImportForm(const std::string& server, const std::string& csvFile, const util::TUtilityContext& context,
                           iec61850::IIedBackend& backend, const TIecWait& wait = BlockingWait);

}  // namespace qrv::iecimport
