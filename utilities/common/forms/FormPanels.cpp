#include "FormPanels.h"

#include <QEventLoop>
#include <QLabel>
#include <QPushButton>

namespace qrv::util {
namespace {

constexpr int kPanelHeight = 150;
constexpr int kButtonGap = 2;
constexpr int kButtonBottom = 20;

}  // namespace

TFormPanels::~TFormPanels() { delete overlay_; }

QLabel* TFormPanels::MakePanel(const QString& text, int fontSize) {
    auto* panel = new QLabel(&form_);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, kPanelColour);
    panel->setPalette(palette);
    panel->setFont(QFont("Arial", fontSize));
    panel->setAlignment(Qt::AlignCenter);
    panel->setText(text);
    const int width = int(text.size()) * fontSize;
    panel->setGeometry(form_.width() / 2 - width / 2, form_.height() / 2 - kPanelHeight, width, kPanelHeight);
    panel->show();
    panel->raise();
    return panel;
}

void TFormPanels::ShowOverlay(const QString& text, int fontSize) {
    delete overlay_;
    overlay_ = MakePanel(text, fontSize);
    overlay_->repaint();
}

void TFormPanels::HideOverlay() {
    delete overlay_;
    form_.repaint();
}

bool TFormPanels::ShowPanelMessage(const QString& text, bool twoButtons, const QString& ok, const QString& yes,
                                   const QString& no) {
    if (waiting_ || closed_) return false;
    waiting_ = true;
    constexpr int kFontSize = 12;
    QLabel* panel = MakePanel(text, kFontSize);
    panel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QEventLoop loop;
    bool first = false;
    const auto button = [&](const QString& caption, bool isFirst) {
        auto* b = new QPushButton(caption, panel);
        QObject::connect(b, &QPushButton::clicked, [&loop, &first, isFirst] {
            first = isFirst;
            loop.quit();
        });
        b->show();
        return b;
    };
    const int top = panel->height() - kButtonBottom;
    if (twoButtons) {
        QPushButton* y = button(yes, true);
        QPushButton* n = button(no, false);
        y->move(panel->width() / 2 - y->width() - kButtonGap, top - y->height());
        n->move(panel->width() / 2 + kButtonGap, top - n->height());
    } else {
        QPushButton* o = button(ok, true);
        o->move(panel->width() / 2 - o->width() / 2, top - o->height());
    }
    wait_ = &loop;
    loop.exec();
    wait_ = nullptr;
    delete panel;
    waiting_ = false;
    return first && !closed_;
}

void TFormPanels::EndWaits() {
    closed_ = true;
    if (wait_) wait_->quit();
}

}  // namespace qrv::util
