#pragma once
// The small entry forms on Qt Widgets: the name forms of groups,
// subdevices and renames, the password form, the copy-many list and the
// duplication count, with the port the routines of dialogs/core open them
// through.
#include <QAbstractTableModel>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <optional>
#include <vector>

#include "dialogs/DialogFrame.h"
#include "dialogs/core/DialogsContext.h"
#include "dialogs/core/EntryForms.h"

namespace qrv::dialogs {

// A name field with "Да" and "Нет" at the right.
class TNameForm : public TDialogFrame {
public:
    TNameForm(TDialogsContext& context, TDialogPlacement& placement, std::string helpTopic, const char* caption,
              int maxLength, QSize clientSize, bool translated, int fontPointSize);

    QLineEdit* EDTNameGroup;
    QPushButton* btYes;
    QPushButton* btNo;
    bool SelectAllOnShow = true;

    void btYesClick() { accept(); }
    void btNoClick() { reject(); }

protected:
    void YesHandler() override { btYesClick(); }
    void NoHandler() override { btNoClick(); }
    void showEvent(QShowEvent* event) override;
};

class TADDGROUPFRM : public TNameForm {
public:
    explicit TADDGROUPFRM(TDialogsContext& context);
};
class TADDSUBDEVFRM : public TNameForm {
public:
    explicit TADDSUBDEVFRM(TDialogsContext& context);
};
class TRENCOMMNODEFRM : public TNameForm {
public:
    explicit TRENCOMMNODEFRM(TDialogsContext& context);
};
class TRENDEVFRM : public TNameForm {
public:
    explicit TRENDEVFRM(TDialogsContext& context);
};
class TRENSUBDEVFRM : public TNameForm {
public:
    explicit TRENSUBDEVFRM(TDialogsContext& context);
};
class TRENTEGFRM : public TNameForm {
public:
    explicit TRENTEGFRM(TDialogsContext& context);
};

class TEditPassword : public TDialogFrame {
public:
    TEditPassword(TDialogsContext& context, const TPasswordFormSetup& setup);

    QLabel* Label1;
    QLineEdit* tePassword;
    QLabel* Label2;
    QLineEdit* tePod;
    QCheckBox* chbVisible;
    QCheckBox* chbHex;
    QPushButton* btYes;
    QPushButton* No;
    QPushButton* btnDisableEdit;

    void btYesClick() { accept(); }
    void NoClick() { reject(); }
    void btnDisableEditClick();

protected:
    void YesHandler() override { btYesClick(); }
    void NoHandler() override { NoClick(); }

private:
    TDialogsContext& context_;
};

// The candidates' names and comments, read row by row as the view asks.
class TCopyManyModel : public QAbstractTableModel {
public:
    TCopyManyModel(const std::vector<TCopyManyRow>& rows, QString nameCaption, QString commentCaption)
        : rows_(rows), captions_{std::move(nameCaption), std::move(commentCaption)} {}
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const std::vector<TCopyManyRow>& rows_;
    QString captions_[2];
};

class TCopyMany : public TDialogFrame {
public:
    TCopyMany(TDialogsContext& context, const std::vector<TCopyManyRow>& rows, int mode);

    QTableView* lvProtocol;
    TCopyManyModel Model;
    QPushButton* btnSelectAll;
    QPushButton* btnUnselectAll;
    QPushButton* btYes;
    QPushButton* btNo;
    QMenu* pupmlvProtocol;
    QAction* pupmitem_SelectAll;
    QAction* pupmiUnselectAll;
    // The selected rows after "Готово".
    std::vector<size_t> Chosen;

    void btnSelectAllClick();
    void btnUnselectAllClick();
    void btYesClick();
    void btNoClick() { reject(); }

protected:
    void YesHandler() override { btYesClick(); }
    void NoHandler() override { btNoClick(); }
};

class TDOUBLETEGFRM : public TDialogFrame {
public:
    explicit TDOUBLETEGFRM(TDialogsContext& context);

    QLabel* lblCountCopy;
    QSpinBox* cspeCountCopy;
    QPushButton* btYes;
    QPushButton* btNo;

    void btYesClick() { accept(); }
    void btNoClick() { reject(); }

protected:
    void YesHandler() override { btYesClick(); }
    void NoHandler() override { btNoClick(); }
    void showEvent(QShowEvent* event) override;
};

class TQtEntryForms : public IEntryForms {
public:
    explicit TQtEntryForms(TDialogsContext& context) : context_(context) {}
    bool ShowNameForm(TNameFormKind kind, std::string& text, bool selectAll) override;
    TPasswordAnswer ShowPasswordForm(const TPasswordFormSetup& setup) override;
    std::optional<std::vector<size_t>> ShowCopyManyForm(const std::vector<TCopyManyRow>& rows, int mode) override;
    std::optional<int> ShowDuplicateForm() override;
    void ShowCaptionedBox(const std::string& caption, const std::string& text) override;

private:
    TDialogsContext& context_;
};

}  // namespace qrv::dialogs
