/*
 * Builds and runs the About box, one class in a Russian and an English variant. The constructor
 * measures the translated product text and derives from its height one downward shift, which moves
 * the links, the OK button and the bottom edge together. acAboutExecute picks the variant from the
 * interface language. Both links act through optional callbacks of the services, so a click whose
 * callback is not set does nothing.
 */
#include "dialogs/AboutForm.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <functional>
#include <QPushButton>

#include "app/start/StartupSettings.h"

namespace qrv::dialogs {

namespace {

constexpr int kClientWidth = 367;
constexpr int kClientHeight = 229;
constexpr int kTextLeft = 17;
constexpr int kTextTop = 138;
constexpr int kButtonTop = 196;
// Between the text's last line and the row of the links and OK.
constexpr int kTextGap = 4;

// A label that acts when clicked.
class TLinkLabel : public QLabel {
public:
    // `click` must hold a callable: the release handler calls it untested, and an empty
    // std::function would throw.
    TLinkLabel(const QString& text, QWidget* parent, std::function<void()> click)
        : QLabel(text, parent), click_(std::move(click)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QLabel::mouseReleaseEvent(event);
        click_();
    }

private:
    std::function<void()> click_;
};

// The product's picture: its name in the largest bold type that fits the
// picture's place, on a transparent ground, so the band above the text
// holds the product rather than nothing.
QPixmap ProductPicture(const QSize& size, const QString& name) {
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font("Verdana");
    font.setBold(true);
    const QRect place = picture.rect().adjusted(4, 4, -4, -4);
    // Starts at half the height of the place and goes down pixel by pixel until the wrapped name
    // fits. A 308 by 100 picture leaves a place of 300 by 92, so 46 is tried first. If no size
    // fits, the loop ends with 7 set and the name is drawn at that.
    for (int pixels = place.height() / 2; pixels > 6; --pixels) {
        font.setPixelSize(pixels);
        const QRect needed =
            QFontMetrics(font).boundingRect(place, Qt::AlignCenter | Qt::TextWordWrap, name);
        if (place.contains(needed)) break;
    }
    painter.setFont(font);
    painter.setPen(QColor(31, 73, 125));
    painter.drawText(place, Qt::AlignCenter | Qt::TextWordWrap, name);
    return picture;
}

}  // namespace

// The empty help topic makes F1 do nothing in this box. services.Host must be set, since it is
// dereferenced before anything else runs.
TAboutBox::TAboutBox(const TDialogServices& services, TDialogPlacement& placement, TAboutBoxKind kind)
    : TDialogFrame(*services.Host, placement, ""), services_(services), kind_(kind) {
    const bool russian = kind == TAboutBoxKind::Russian;
    setObjectName(russian ? "AboutForm" : "AboutFormEN");
    QFont font("Verdana");
    font.setPixelSize(13);
    // Has to be set before Label1 is measured: the label inherits this font, and heightForWidth
    // reckons with it.
    setFont(font);
    // Painted white itself, whatever the window system shows behind it.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    SetCaption(this, "О программе");
    Panel1 = new QWidget(this);
    Panel1->setGeometry(17, 8, 380, 113);
    Image1 = new QLabel(Panel1);
    Image1->setGeometry(russian ? QRect(15, 16, 308, 100) : QRect(42, 46, 230, 62));
    // The geometry comes first because the picture is painted to the label's size.
    Image1->setPixmap(ProductPicture(Image1->size(), QString::fromUtf8(app::ProductName)));
    lblInfo = new QLabel(Panel1);
    lblInfo->move(0, 0);
    lblInfo->setText(QString::fromStdString("Build - " + services.ProgramVersion + "  "));
    lblInfo->adjustSize();
    Label1 = new QLabel(this);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Translated here rather than through SetCaption, whose texts are put in only when Run starts,
    // too late for the height taken below.
    Label1->setText(QString::fromStdString(T(AboutProductText(app::ProductName))));
    // The text inside the box, and the links and OK below its last line
    // however many lines the font and the language wrap it to.
    const int textWidth = kClientWidth - 2 * kTextLeft;
    const int textHeight = Label1->heightForWidth(textWidth);
    Label1->setGeometry(kTextLeft, kTextTop, textWidth, textHeight);
    // A text up to 54 pixels high ends above the row at 196 and gives 0. One of 70 gives 138 + 70
    // + 4 - 196 = 16, and everything below moves down by 16.
    const int shift = std::max(0, kTextTop + textHeight + kTextGap - kButtonTop);
    // Being fixed, the size also wins over a remembered one that ApplyPlacement asks for.
    setFixedSize(kClientWidth, kClientHeight + shift);
    const int linkTop = (russian ? 199 : 200) + shift;
    Label3 = new TLinkLabel("Website", this, [this] { Label3Click(); });
    Label3->move(16, linkTop);
    Label8 = new QLabel("|", this);
    Label8->move(75, 199 + shift);
    Label6 = new TLinkLabel(QString::fromStdString(T("Лицензия")), this, [this] { Label6Click(); });
    Label6->move(89, linkTop);
    for (QLabel* link : {Label3, Label8, Label6}) {
        link->setStyleSheet("color: blue;");
        link->adjustSize();
    }
    // Without an address there is no link to show.
    const bool website = *AboutWebsite(kind) != '\0';
    // The bar in Label8 goes with the web link; the licence link keeps its place either way.
    Label3->setVisible(website);
    Label8->setVisible(website);
    Button1 = new QPushButton("OK", this);
    Button1->setGeometry(267, kButtonTop + shift, 75, 25);
    Button1->setDefault(true);
    Button2 = new QPushButton(this);
    Button2->setGeometry(352, 262 + shift, 33, 7);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TAboutBox::Label3Click() {
    const char* address = AboutWebsite(kind_);
    if (*address && services_.Open) services_.Open(QString::fromUtf8(address));
}

void TAboutBox::Label6Click() {
    TLicenceAction action = LicenceAction(services_.ProgramFolder);
    // Without ShowHtmlText the click ends here; it does not fall back to opening a path.
    if (action.ShowHtml) {
        if (services_.ShowHtmlText) services_.ShowHtmlText(action.Lines);
        return;
    }
    if (services_.Open) services_.Open(QString::fromStdString(action.OpenPath));
}

void ShowAboutBox(const TDialogServices& services) {
    // Static, so the position the box is closed at serves its next opening. The English box keeps
    // a separate one.
    static TDialogPlacement placement;
    TAboutForm form(services, placement);
    form.Run();
}

void ShowAboutBoxEN(const TDialogServices& services) {
    static TDialogPlacement placement;
    TAboutFormEN form(services, placement);
    form.Run();
}

void acAboutExecute(const TDialogServices& services) {
    if (AboutBoxFor(services.UiLanguage) == TAboutBoxKind::Russian) ShowAboutBox(services);
    else ShowAboutBoxEN(services);
}

}  // namespace qrv::dialogs
