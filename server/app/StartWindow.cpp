/*
 * Captions the window and gives it its size before it is shown.
 */
#include "app/StartWindow.h"

#include "app/start/StartupSettings.h"

namespace qrv::app {

TStartMainWindow::TStartMainWindow() {
    window_.setWindowTitle(QString::fromUtf8(ProductName));
    window_.resize(800, 600);
}

}  // namespace qrv::app
