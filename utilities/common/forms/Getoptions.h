#pragma once
// TGETOPTIONS: the client options dialog of "editoptions", which the OPC UA
// and Siemens utilities share. Its property tree holds no rows: the dialog
// edits nothing and its answer is not used.
#include <QDialog>

#include "FormBounds.h"
#include "UtilityContext.h"

class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;
struct cJSON;

namespace qrv::util {

class TGETOPTIONS : public QDialog {
    Q_OBJECT
public:
    explicit TGETOPTIONS(const TUtilityContext& context, QWidget* parent = nullptr);

    QWidget* VPPanel;
    QLabel* Label1;
    QLabel* Label2;
    QSpinBox* SpinEdit1;
    QSpinBox* SpinEdit2;
    QWidget* BottomPanel;
    QPushButton* btYes;
    QPushButton* btNo;
    QTreeWidget* PropertyTree = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormShow();
    void btYesClick() { accept(); }
    void btNoClick() { reject(); }
    QString T(const char* literal) const;

    const TUtilityContext& context_;
};

// Shown only when MaxGroupSizeRead, MaxGroupSizeWrite, MaxReferences,
// Timeout, Login and Password are all there; true when confirmed.
bool RunOptionsDialog(const cJSON* properties, const TUtilityContext& context, TFormBounds& bounds);

}  // namespace qrv::util
