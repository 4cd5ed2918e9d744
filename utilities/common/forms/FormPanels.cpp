#include "FormPanels.h"

#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace qrv::util {
namespace {

constexpr int kPanelHeight = 150;
constexpr int kButtonGap = 2;
constexpr int kButtonBottom = 20;
// Kept free between a panel and the form's edges, and around its text.
constexpr int kEdge = 8;
constexpr int kPadding = 6;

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
    panel->setWordWrap(true);
    panel->setMargin(kPadding);
    panel->setText(text);
    return panel;
}

// As wide as the text's characters times the font size, 150 high, centred,
// its top at half the form height less 150; a text that needs more is
// wrapped at the form's width and the panel grows to hold it with `below`
// free under it, staying inside the form.
void TFormPanels::Place(QLabel& panel, int below) {
    const int room = std::max(1, form_.width() - 2 * kEdge);
    const int width = std::min(int(panel.text().size()) * panel.font().pointSize(), room);
    const int height = std::max(kPanelHeight, panel.heightForWidth(width) + below);
    const int top = std::max(0, std::min(form_.height() / 2 - kPanelHeight, form_.height() - kEdge - height));
    panel.setGeometry(form_.width() / 2 - width / 2, top, width, height);
    panel.show();
    panel.raise();
}

void TFormPanels::ShowOverlay(const QString& text, int fontSize) {
    delete overlay_;
    overlay_ = MakePanel(text, fontSize);
    Place(*overlay_, 0);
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
    QPushButton* y = button(twoButtons ? yes : ok, true);
    QPushButton* n = twoButtons ? button(no, false) : nullptr;
    Place(*panel, kButtonBottom + y->height() + kPadding);
    const int top = panel->height() - kButtonBottom;
    if (n) {
        y->move(panel->width() / 2 - y->width() - kButtonGap, top - y->height());
        n->move(panel->width() / 2 + kButtonGap, top - n->height());
    } else {
        y->move(panel->width() / 2 - y->width() / 2, top - y->height());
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
