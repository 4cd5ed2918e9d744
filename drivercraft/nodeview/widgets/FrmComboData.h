#pragma once
// TfrmComboData ("Редактирование строки cинхронизации"): per choice of a
// combo-data property, the data types, access and archiving to synchronise
// with it and the node properties it hides; over a SyncStringEditor.
#include <QDialog>

#include "nodeview/ChoiceEditors.h"
#include "model/ProgramServices.h"

class QListWidget;
class QPushButton;

namespace qrv::drivercraft {

class TCheckedComboBox;

class TfrmComboData : public QDialog {
    Q_OBJECT

public:
    TfrmComboData(SyncStringEditor& editor, const ProgramServices& services, QWidget* parent = nullptr);

    // Makes the choice current and shows its details, as a click on it does.
    void SelectChoice(int row);

    QListWidget* ChoiceTree;
    TCheckedComboBox* cbDataType;
    TCheckedComboBox* cbAccess;
    TCheckedComboBox* cbArchive;
    QListWidget* chbProp;
    QPushButton* btAdd;
    QPushButton* btnNo;
    QPushButton* btnYes;

private:
    void ShowDetails();

    SyncStringEditor& editor_;
    bool showing_ = false;
};

}  // namespace qrv::drivercraft
