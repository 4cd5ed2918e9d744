#pragma once
// TDialogFrame: the frame of the configuration dialogs. It previews every
// key of the dialog: Enter runs the Yes handler and Esc the No handler,
// whatever control has the focus, and the key goes no further; F1 opens
// the dialog's help topic. Captions are given as source literals and
// translated when the dialog is shown. A run applies the remembered
// placement (centred until the dialog first closed) and remembers where it
// closed.
#include <QDialog>
#include <string>
#include <vector>

#include "dialogs/core/DialogHost.h"

class QKeyEvent;

namespace qrv::dialogs {

inline constexpr const char* kNoHelpMessage = "Невозможно отобразить файл помощи (HHCTRL.OCX)";

class TDialogFrame : public QDialog {
public:
    TDialogFrame(IDialogHost& host, TDialogPlacement& placement, std::string helpTopic,
                 QWidget* parent = nullptr);
    ~TDialogFrame() override;

    // Shows the dialog modally; the dialog's result.
    int Run();

    // A widget's caption (window title, button, group box or label text),
    // translated at each show.
    void SetCaption(QWidget* widget, std::string literal);
    std::string T(std::string_view literal) const { return host_.TranslateText(literal); }
    IDialogHost& Host() const { return host_; }

    // The help topic through the window's help viewer, or the box that says
    // there is none.
    void FormHelp();

protected:
    // Enter and Esc; the dialogs give them their own handlers.
    virtual void YesHandler() { accept(); }
    virtual void NoHandler() { reject(); }
    // A key the frame does not take itself; true when consumed.
    virtual bool PreviewKey(QKeyEvent* event);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ApplyCaptions();
    void ApplyPlacement();
    void RememberPlacement();

    struct Caption {
        QWidget* widget;
        std::string literal;
    };

    IDialogHost& host_;
    TDialogPlacement& placement_;
    std::string helpTopic_;
    std::vector<Caption> captions_;
    bool filtering_ = false;
};

}  // namespace qrv::dialogs
