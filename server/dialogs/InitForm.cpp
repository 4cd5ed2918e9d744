#include "dialogs/InitForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace qrv::dialogs {

namespace {

QLabel* Label(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

TInitForm::TInitForm(const app::TInitProgressCounters& counters, std::function<bool()> serverRunning,
                     std::function<std::string(const std::string&)> translate, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      progress_(counters, *this, std::move(serverRunning), std::move(translate)) {
    setObjectName("InitForm");
    setModal(true);
    setFont(QFont("Verdana", 10));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(219, 225, 237));
    setPalette(palette);
    resize(FormWidth, FormHeight);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    Image1 = new QWidget(this);
    Image1->setObjectName("Image1");
    Image1->setFixedHeight(ImageHeight);
    // The banner takes the picture's place while it is hidden; without the
    // kept space the counter row would move up under the banner.
    QSizePolicy keptSpace = Image1->sizePolicy();
    keptSpace.setRetainSizeWhenHidden(true);
    Image1->setSizePolicy(keptSpace);
    auto* band = new QVBoxLayout(Image1);
    lblInitForm = Label("lblInitForm", QStringLiteral("Загрузка тегов"), Image1);
    lblInitForm->setAlignment(Qt::AlignCenter);
    band->addWidget(lblInitForm);
    column->addWidget(Image1);

    auto* row = new QHBoxLayout();
    row->setContentsMargins(8, 4, 8, 4);
    Label1 = Label("Label1", QStringLiteral("Теги :"), this);
    Label3 = Label("Label3", QStringLiteral("Загружено"), this);
    lblLoaded = Label("lblLoaded", QStringLiteral("0"), this);
    Label4 = Label("Label4", QStringLiteral("Инициализировано"), this);
    lblInit = Label("lblInit", QStringLiteral("0"), this);
    row->addWidget(Label1);
    row->addSpacing(24);
    row->addWidget(Label3);
    row->addWidget(lblLoaded);
    row->addSpacing(24);
    row->addWidget(Label4);
    row->addWidget(lblInit);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(app::TInitProgress::TickInterval);
    connect(Timer1, &QTimer::timeout, this, [this] { progress_.Timer1Timer(); });
    Timer1->start();

    SetBusyCursor(true);
    ProcessAppMessages();
}

TInitForm::~TInitForm() {
    while (busyCursors_ > 0) SetBusyCursor(false);
}

void TInitForm::PlaceOver(const app::TWindowPlacement& placement) {
    placement_ = placement;
    placed_ = placement.Width > 0;
    if (!placed_) return;
    setGeometry(placement.Left, placement.Top, placement.Width, std::max(placement.PageTop - placement.Top, 1));
}

void TInitForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const app::TInitProgress::TTexts texts = progress_.FormShowTexts();
    lblInitForm->setText(QString::fromStdString(texts.Title));
    Label1->setText(QString::fromStdString(texts.Tags));
    Label3->setText(QString::fromStdString(texts.Loaded));
    Label4->setText(QString::fromStdString(texts.Initialized));
    // The window manager may have moved the band when it mapped it.
    if (placed_) PlaceOver(placement_);
    SetBusyCursor(true);
    ProcessAppMessages();
}

void TInitForm::keyPressEvent(QKeyEvent* event) { event->accept(); }

void TInitForm::ShowCounts(const std::string& loaded, const std::string& initialized) {
    lblLoaded->setText(QString::fromStdString(loaded));
    lblInit->setText(QString::fromStdString(initialized));
}

void TInitForm::SetBusyCursor(bool busy) {
    if (busy) {
        ++busyCursors_;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    while (busyCursors_ > 0) {
        --busyCursors_;
        QApplication::restoreOverrideCursor();
    }
}

void TInitForm::ProcessAppMessages() { QCoreApplication::processEvents(); }

void TInitForm::ShowBanner(const std::string& text) {
    lblInitForm->hide();
    banner_ = Label("OPCUABanner", QString::fromStdString(text), this);
    banner_->setAlignment(Qt::AlignCenter);
    banner_->setAutoFillBackground(true);
    QPalette palette = banner_->palette();
    palette.setColor(QPalette::Window, QColor(169, 211, 198));
    banner_->setPalette(palette);
    banner_->setFont(QFont("Arial", 16));
    banner_->setGeometry(0, Image1->y(), width(), Image1->height());
    Image1->hide();
    banner_->show();
    banner_->repaint();
}

void TInitForm::HideBanner() {
    Image1->show();
    delete banner_;
    banner_ = nullptr;
    lblInitForm->show();
}

void TInitForm::StopTimer() { Timer1->stop(); }

void TInitForm::CloseAfter(int milliseconds) {
    QTimer::singleShot(milliseconds, this, [this] {
        ProcessAppMessages();
        accept();
    });
}

void TInitProgressWindow::ShowInitProgress(const app::TInitProgressCounters& counters) {
    TInitForm form(counters, ServerRunning, Translate, Parent);
    if (Placement) form.PlaceOver(Placement());
    if (OnShown) QTimer::singleShot(0, &form, [this, &form] { OnShown(form); });
    form.exec();
}

}  // namespace qrv::dialogs
