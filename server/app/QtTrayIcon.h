#pragma once
// The window's icon in the notification area: added, given the window's
// icon and the product name as its tip, and removed. Where the desktop has
// no notification area (also offscreen) every operation answers false.
// Its "Показать" item shows the window again.
#include <QMenu>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>

#include "app/core/WindowPorts.h"

namespace qrv::app {

class TQtTrayIcon : public ITrayIcon {
public:
    TQtTrayIcon() = default;
    ~TQtTrayIcon() override;

    // ShClick of the window.
    void SetShowHandler(std::function<void()> show) { show_ = std::move(show); }
    bool NotifyTray(int operation) override;

private:
    std::function<void()> show_;
    std::unique_ptr<QSystemTrayIcon> icon_;
    std::unique_ptr<QMenu> menu_;
};

}  // namespace qrv::app
