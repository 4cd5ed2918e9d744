/*
 * Shows a short message without a modal loop, so the caller carries on while the text stays up.
 * The label is painted first and then laid into a frameless window centred on the primary screen.
 * Both objects have a unique_ptr here, while the label is also a Qt child of the window, so
 * ClosePopupPanel must release them in a fixed order.
 */
#include "dialogs/PopupPanel.h"

#include <QApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace qrv::dialogs {

bool TPopupPanel::ShowPopupPanel(const std::string& text, int) {
    ClosePopupPanel();
    const QString caption = QString::fromStdString(text);
    panel_ = std::make_unique<QLabel>(caption);
    panel_->setAlignment(Qt::AlignCenter);
    panel_->setAutoFillBackground(true);
    QPalette palette = panel_->palette();
    palette.setColor(QPalette::Window, QColor(169, 211, 198));
    panel_->setPalette(palette);
    panel_->setFont(QFont("Arial", FontSize));
    // As wide as the text would be at one font size per character.
    const QSize size(int(caption.size()) * FontSize, Height);
    // A caption of 20 characters gives 20 * 12 = 240 pixels by 150.
    panel_->resize(size);
    panel_->repaint();
    QApplication::processEvents();

    form_ = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
    form_->setObjectName("PopupPanelForm");
    form_->setFixedSize(size);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect place(QPoint(), size);
        place.moveCenter(screen->geometry().center());
        form_->move(place.topLeft());
    }
    auto* layout = new QVBoxLayout(form_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel_.get());
    form_->show();
    panel_->repaint();
    return false;
}

void TPopupPanel::ClosePopupPanel() {
    if (panel_) {
        // Deleting the window first would delete the label as its child and leave panel_ dangling.
        panel_->setParent(nullptr);
        panel_.reset();
    }
    form_.reset();
}

}  // namespace qrv::dialogs
