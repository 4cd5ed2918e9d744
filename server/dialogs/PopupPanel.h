#pragma once
// TPopupPanel: a coloured panel with one line of text on a borderless
// window of its own, centred on the screen, which stays up while the
// program goes on; at most one at a time.
#include <QLabel>
#include <QWidget>
#include <memory>

#include "app/core/WindowPorts.h"

namespace qrv::dialogs {

class TPopupPanel : public app::IPopupPanel {
public:
    static constexpr int Height = 150;
    static constexpr int FontSize = 12;

    ~TPopupPanel() override { ClosePopupPanel(); }

    // Only kind 0, without a button, is ever asked for; false at once.
    bool ShowPopupPanel(const std::string& text, int kind) override;
    void ClosePopupPanel() override;

    QLabel* Panel() const { return panel_.get(); }
    QWidget* Form() const { return form_.get(); }

private:
    std::unique_ptr<QLabel> panel_;
    std::unique_ptr<QWidget> form_;
};

}  // namespace qrv::dialogs
