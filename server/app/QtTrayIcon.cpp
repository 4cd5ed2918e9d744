/*
 * Carries out three numbered operations on a tray icon that is built at the first 0 and then kept:
 * 0 shows it, 1 gives it its picture and tip, 2 hides it. Before that first 0, operations 1 and 2
 * answer false.
 */
#include "app/QtTrayIcon.h"

#include <QApplication>

#include "app/start/StartupSettings.h"

namespace qrv::app {

TQtTrayIcon::~TQtTrayIcon() = default;

bool TQtTrayIcon::NotifyTray(int operation) {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return false;
    switch (operation) {
        case 0:
            if (!icon_) {
                icon_ = std::make_unique<QSystemTrayIcon>();
                menu_ = std::make_unique<QMenu>();
                menu_->addSeparator();
                QAction* show = menu_->addAction(QStringLiteral("Показать"));
                show->setObjectName("Sh");
                // The handler is looked up at the click, so one set after the icon was made still
                // counts.
                QObject::connect(show, &QAction::triggered, [this] {
                    if (show_) show_();
                });
                menu_->addSeparator();
                icon_->setContextMenu(menu_.get());
            }
            icon_->show();
            break;
        case 1:
            if (!icon_) return false;
            icon_->setIcon(QApplication::windowIcon());
            icon_->setToolTip(QString::fromUtf8(ProductName).left(127));
            break;
        case 2:
            if (!icon_) return false;
            icon_->hide();
            break;
        default:
            return false;
    }
    // Handles pending events now, so the change need not wait for the caller's return to the event
    // loop.
    QCoreApplication::processEvents();
    return true;
}

}  // namespace qrv::app
