#pragma once
// TCheckedComboBox: a drop-down list with a check box per value over a
// CheckedList; it shows the checked values joined by ";" in the order they
// were checked, and stays open while values are checked.
#include <QComboBox>
#include <functional>

#include "nodeview/ChoiceEditors.h"

class QStandardItemModel;

namespace qrv::drivercraft {

class TCheckedComboBox : public QComboBox {
    Q_OBJECT

public:
    TCheckedComboBox(CheckedList& list, QWidget* parent);

    // The list's checks shown again (after the current choice changed).
    void Refill();
    // Checks or unchecks a value as a click on it does.
    void Toggle(int row);
    void SetChanged(std::function<void()> changed) { changed_ = std::move(changed); }
    QString ShownText() const;

    void hidePopup() override;

private:
    CheckedList& list_;
    QStandardItemModel* items_;
    std::function<void()> changed_;
    bool keepOpen_ = false;
};

}  // namespace qrv::drivercraft
