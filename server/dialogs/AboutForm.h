#pragma once
// TAboutForm and TAboutFormEN: the About boxes with the build line, the
// product text and the links to the web site and the licence. They differ
// in their web site and the text's height; "ru" opens the first.
#include <QLabel>

#include "dialogs/DialogFrame.h"
#include "dialogs/DialogServices.h"
#include "dialogs/core/AboutBox.h"

class QPushButton;

namespace qrv::dialogs {

class TAboutBox : public TDialogFrame {
    Q_OBJECT

public:
    TAboutBox(const TDialogServices& services, TDialogPlacement& placement, TAboutBoxKind kind);

    TAboutBoxKind Kind() const { return kind_; }
    QWidget* Panel1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* lblInfo = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label6 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

    void Label3Click();
    void Label6Click();

private:
    TDialogServices services_;
    TAboutBoxKind kind_;
};

class TAboutForm : public TAboutBox {
public:
    TAboutForm(const TDialogServices& services, TDialogPlacement& placement)
        : TAboutBox(services, placement, TAboutBoxKind::Russian) {}
};

class TAboutFormEN : public TAboutBox {
public:
    TAboutFormEN(const TDialogServices& services, TDialogPlacement& placement)
        : TAboutBox(services, placement, TAboutBoxKind::English) {}
};

void ShowAboutBox(const TDialogServices& services);
void ShowAboutBoxEN(const TDialogServices& services);
// The box of the interface language.
void acAboutExecute(const TDialogServices& services);

}  // namespace qrv::dialogs
