#pragma once
// The in-form panels of the utilities' long operations and questions: a
// busy overlay with a text, and a message panel whose buttons are waited
// for in a local event loop, so the form keeps serving its events. While a
// message panel waits, a second one is refused. The form ends a wait when it
// closes: the panel then answers as "Нет" does, and so does every panel
// until the form is shown again.
#include <QColor>
#include <QLabel>
#include <QPointer>
#include <QString>

class QEventLoop;
class QWidget;

namespace qrv::util {

// The panels' colour.
inline const QColor kPanelColour{0xA9, 0xD3, 0xC6};

class TFormPanels {
public:
    explicit TFormPanels(QWidget& form) : form_(form) {}
    ~TFormPanels();
    TFormPanels(const TFormPanels&) = delete;
    TFormPanels& operator=(const TFormPanels&) = delete;

    // Shows (or updates) the overlay: Arial of the size, as wide as the
    // text's characters times the size, 150 high, centred, its top at half
    // the form height less 150; a longer text wrapped inside the form in a
    // panel as high as it needs. Repaints at once.
    void ShowOverlay(const QString& text, int fontSize = 16);
    void HideOverlay();
    bool OverlayShown() const { return overlay_ != nullptr; }
    // A message panel is waiting for its buttons.
    bool Waiting() const { return waiting_; }

    // Waits for "Ok" (one button) or "Да"/"Нет"; true for the first. The
    // captions are given translated. The panel is placed as the overlay,
    // with Arial 12, the text at its top and the buttons under it. False at
    // once while another panel waits.
    bool ShowPanelMessage(const QString& text, bool twoButtons, const QString& ok, const QString& yes,
                          const QString& no);
    // The form closes: a waiting panel answers false and goes.
    void EndWaits();
    // The form is shown: panels wait for their buttons again.
    void Reopen() { closed_ = false; }

private:
    QLabel* MakePanel(const QString& text, int fontSize);
    void Place(QLabel& panel, int below);
    QWidget& form_;
    QPointer<QLabel> overlay_;
    bool waiting_ = false;
    bool closed_ = false;
    QEventLoop* wait_ = nullptr;
};

}  // namespace qrv::util
