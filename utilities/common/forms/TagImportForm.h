#pragma once
// TTagImportForm: the import form of the utilities that show one tree of a
// server's tags. The operator connects, ticks tags and confirms with
// "Готово"; the utility's own form says what connecting and writing the
// ticked tags mean.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FormWaits.h"
#include "ImportResultFile.h"
#include "TagImportView.h"
#include "UtilityContext.h"
#include "UtilityForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolButton;
class QTreeView;

namespace qrv::util {

struct TTagImportColumn {
    const char* caption;
    const char* key;  // the record's key shown in the column
    int width;        // ignored for the last column, which fills the form
    bool translated = true;
};

struct TTagImportFormLook {
    const char* title;
    std::vector<TTagImportColumn> columns;
    TImportTreeItemModel::IconOf icon;
    // The two unused captions of the "Не выбраны теги" panel.
    const char* panelYes;
    const char* panelNo;
};

class TTagImportForm : public TUtilityForm, protected ITagImportView {
    Q_OBJECT
public:
    ~TTagImportForm() override;

    void SetCsvFile(const std::string& path) { csvFile_ = path; }
    TImportTreeItemModel& Model() { return *model_; }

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

    virtual void btnConnectClick() = 0;
    void btnYesClick();
    void btnNoClick() { reject(); }
    void tbAddAllClick() { CheckAllTags(*tree_, *this, TImportControl::AddAll, true); }
    void tbDelAllClick() { CheckAllTags(*tree_, *this, TImportControl::DelAll, false); }
    // A mouse press on a node of the tree (null: none).
    void vstDesignTimeMouseDown(TImportNode* node, bool rightButton) { TagTreeMouseDown(*tree_, node, rightButton); }

protected:
    TTagImportForm(const TUtilityContext& context, TFormWait wait, TTagImportFormLook look, QWidget* parent);
    // The utility's form shows its browse's tree once the browse exists.
    void ShowTree(TImportTree& tree);

    // The first showing; shown again after being minimised, the form keeps
    // its tree.
    virtual void FirstShow() = 0;
    virtual bool AnyTagTicked() const = 0;
    // Writes the ticked tags to the result file. The hourglass is on; the
    // form turns it off before it shows anything.
    virtual util::TResultWrite WriteTickedTags() = 0;

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    QString T(const char* literal) const;
    const TUtilityContext& context_;
    std::string csvFile_;

    // ITagImportView
    void SetEnabled(TImportControl control, bool enabled) override;
    std::string ServerText() const override;
    void SetStatusText(const std::string& text) override;
    void ShowProgressText(const std::string& text) override;
    void HideProgress() override;
    void ProcessMessages() override;
    void Wait(int ms) override { wait_(ms); }
    void SetBusyCursor(bool busy) override;

private:
    void BuildControls();
    void SetCaptions();
    QWidget* Control(TImportControl control) const;

    TFormWait wait_;
    TTagImportFormLook look_;
    TImportTree* tree_ = nullptr;
    std::unique_ptr<TImportTreeItemModel> model_;
    TBusyCursor busyCursor_;
    bool shown_ = false;
};

}  // namespace qrv::util
