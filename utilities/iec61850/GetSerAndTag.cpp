#include "GetSerAndTag.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QThread>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "IecImages.h"
#include "IecImportRows.h"

namespace qrv::iecimport {
namespace {

constexpr int kColumns = 7;
constexpr int kLastColumn = kColumns - 1;
constexpr const char* kColumnKeys[kColumns] = {"NameInTree", "DataType", "DataTypeMMS", "FC", "DSN", "DS", "RCB"};
constexpr int kColumnWidths[kLastColumn] = {200, 100, 150, 100, 100, 150};

QString Q(const std::string& text) { return QString::fromStdString(text); }

QPushButton* Button(QWidget* parent) {
    auto* b = new QPushButton(parent);
    b->setFixedSize(120, 25);
    return b;
}

QToolButton* ToolButton(QWidget* parent, QStyle::StandardPixmap picture) {
    auto* b = new QToolButton(parent);
    b->setIcon(QApplication::style()->standardIcon(picture));
    b->setIconSize(QSize(24, 24));
    b->setFixedSize(32, 32);
    b->setEnabled(false);
    return b;
}

}  // namespace

void BlockingWait(int ms) { QThread::msleep(ulong(ms)); }

TGetSerAndTag::TGetSerAndTag(const util::TUtilityContext& context, iec61850::IIedBackend& backend, TIecWait wait,
                             QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint), context_(context), wait_(std::move(wait)),
      browse_(backend, context, *this), panels_(*this) {
    setObjectName("GetSerAndTag");
    QFont font("Verdana");
    font.setPixelSize(13);
    setFont(font);
    resize(784, 522);
    BuildControls();
    BuildTree();
    SetCaptions();
}

TGetSerAndTag::~TGetSerAndTag() {
    if (busyCursor_) QApplication::restoreOverrideCursor();
}

QString TGetSerAndTag::T(const char* literal) const { return Q(context_.Translate(literal)); }

void TGetSerAndTag::BuildControls() {
    Panel1 = new QWidget(this);
    Panel1->setFixedHeight(66);
    Label1 = new QLabel(Panel1);
    edServer = new QLineEdit(Panel1);
    btnConnect = Button(Panel1);
    lblSelect0 = new QLabel(Panel1);
    auto* top = new QVBoxLayout(Panel1);
    auto* row = new QHBoxLayout;
    row->addWidget(Label1);
    row->addWidget(edServer, 1);
    row->addWidget(btnConnect);
    top->addLayout(row);
    top->addWidget(lblSelect0);

    pnlVT = new QWidget(this);
    auto* pnlToolBar = new QWidget(pnlVT);
    pnlToolBar->setFixedHeight(46);
    tbAddAll = ToolButton(pnlToolBar, QStyle::SP_DialogYesButton);
    tbDelAll = ToolButton(pnlToolBar, QStyle::SP_DialogNoButton);
    lblSelect1 = new QLabel(pnlToolBar);
    lblSelect2 = new QLabel(pnlToolBar);
    lblSelect1->setEnabled(false);
    lblSelect2->setEnabled(false);
    auto* tools = new QHBoxLayout(pnlToolBar);
    tools->addWidget(tbAddAll);
    tools->addWidget(tbDelAll);
    auto* hints = new QVBoxLayout;
    hints->addWidget(lblSelect1);
    hints->addWidget(lblSelect2);
    tools->addLayout(hints, 1);
    vstDesignTime = new QTreeView(pnlVT);
    auto* middle = new QVBoxLayout(pnlVT);
    middle->setContentsMargins(0, 0, 0, 0);
    middle->addWidget(pnlToolBar);
    middle->addWidget(vstDesignTime, 1);

    Panel2 = new QWidget(this);
    Panel2->setFixedHeight(34);
    btnYes = Button(Panel2);
    btnYes->setEnabled(false);
    btnNo = Button(Panel2);
    auto* bottom = new QHBoxLayout(Panel2);
    bottom->setContentsMargins(4, 2, 4, 2);
    bottom->addStretch();
    bottom->addWidget(btnYes);
    bottom->addWidget(btnNo);

    StatusBar1 = new QStatusBar(this);
    StatusBar1Text = new QLabel(StatusBar1);
    StatusBar1->addWidget(StatusBar1Text, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel1);
    layout->addWidget(pnlVT, 1);
    layout->addWidget(Panel2);
    layout->addWidget(StatusBar1);

    connect(btnConnect, &QPushButton::clicked, this, [this] { btnConnectClick(); });
    connect(btnYes, &QPushButton::clicked, this, [this] { btnYesClick(); });
    connect(btnNo, &QPushButton::clicked, this, [this] { btnNoClick(); });
    connect(tbAddAll, &QToolButton::clicked, this, [this] { tbAddAllClick(); });
    connect(tbDelAll, &QToolButton::clicked, this, [this] { tbDelAllClick(); });
}

void TGetSerAndTag::BuildTree() {
    const QStringList captions = {T("Имя"), T("Тип данных"), T("Тип данных MMS"), "FC", "DSN", "DS", "RCB"};
    model_ = std::make_unique<util::TImportTreeItemModel>(
        browse_.Tree(), captions,
        [](const util::TImportNode* node, int column) {
            return Q(column < kColumns ? util::NodeValue(node, kColumnKeys[column]) : "");
        },
        [](int32_t image) { return IecImageIcon(image); });
    vstDesignTime->setModel(model_.get());
    QFont font("Verdana", 10);
    vstDesignTime->setFont(font);
    vstDesignTime->header()->setFont(font);
    vstDesignTime->setSelectionBehavior(QAbstractItemView::SelectRows);
    vstDesignTime->setUniformRowHeights(true);
    vstDesignTime->header()->setSectionResizeMode(QHeaderView::Interactive);
    for (int column = 0; column < kLastColumn; ++column) vstDesignTime->setColumnWidth(column, kColumnWidths[column]);
    vstDesignTime->viewport()->installEventFilter(this);
    connect(vstDesignTime, &QTreeView::expanded, this,
            [this](const QModelIndex& i) { browse_.Tree().SetExpanded(model_->NodeOf(i), true); });
    connect(vstDesignTime, &QTreeView::collapsed, this,
            [this](const QModelIndex& i) { browse_.Tree().SetExpanded(model_->NodeOf(i), false); });
    connect(model_.get(), &util::TImportTreeItemModel::expansionChanged, this,
            [this](const QModelIndex& i, bool expanded) { vstDesignTime->setExpanded(i, expanded); });
    connect(model_.get(), &util::TImportTreeItemModel::focusChanged, this, [this](const QModelIndex& i) {
        if (vstDesignTime->currentIndex() != i) vstDesignTime->setCurrentIndex(i);
    });
    connect(vstDesignTime->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
        browse_.Tree().SetFocused(i.isValid() ? model_->NodeOf(i) : nullptr);
    });
}

void TGetSerAndTag::SetCaptions() {
    setWindowTitle(T("Импорт IEC 61850 тегов"));
    Label1->setText(T("Сервер"));
    lblSelect0->setText(T("Для подключения к серверу нажмите на кнопку") + " \"" + T("Соединить") + "\"");
    lblSelect1->setText(T("Для импорта отметьте галочками нужные теги"));
    lblSelect2->setText(T("Нажатием правой кнопки мыши можно выделить все теги ниже отмеченного"));
    btnYes->setText(T("Готово"));
    btnNo->setText(T("Отмена"));
    btnConnect->setText(T("Соединить"));
    tbAddAll->setToolTip(T("Выбрать все теги"));
    tbDelAll->setToolTip(T("Отменить выбор у всех тегов"));
}

void TGetSerAndTag::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Shown again after being minimised, it keeps its tree.
    if (shown_) return;
    shown_ = true;
    browse_.ResetSourceTree();
    browse_.InitUndoRing();
}

void TGetSerAndTag::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int left = vstDesignTime->header()->sectionPosition(kLastColumn);
    vstDesignTime->setColumnWidth(kLastColumn, std::max(width() - left, 0));
}

bool TGetSerAndTag::eventFilter(QObject* watched, QEvent* event) {
    if (watched == vstDesignTime->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = vstDesignTime->indexAt(mouse->position().toPoint());
        browse_.vstDesignTimeMouseDown(index.isValid() ? model_->NodeOf(index) : nullptr,
                                       mouse->button() == Qt::RightButton);
    }
    return QDialog::eventFilter(watched, event);
}

void TGetSerAndTag::btnYesClick() {
    const auto tags = CollectCheckedTags(browse_.Tree());
    if (tags.empty()) {
        for (const auto c : {TIecControl::No, TIecControl::Yes, TIecControl::Connect, TIecControl::Tree})
            SetEnabled(c, false);
        panels_.ShowPanelMessage(T("Не выбраны теги"), false, "ok", "yes", "no");
        for (const auto c : {TIecControl::No, TIecControl::Yes, TIecControl::Connect, TIecControl::Tree})
            SetEnabled(c, true);
        return;
    }
    SetBusyCursor(true);
    SetEnabled(TIecControl::Yes, false);
    SetEnabled(TIecControl::No, false);
    const auto rows = BuildIec61850ImportRows(tags);
    SetBusyCursor(false);
    WriteIec61850ImportCsv(csvFile_, rows, context_);
    accept();
}

QWidget* TGetSerAndTag::Control(TIecControl control) const {
    switch (control) {
        case TIecControl::Connect: return btnConnect;
        case TIecControl::Yes: return btnYes;
        case TIecControl::No: return btnNo;
        case TIecControl::AddAll: return tbAddAll;
        case TIecControl::DelAll: return tbDelAll;
        case TIecControl::Select1: return lblSelect1;
        case TIecControl::Select2: return lblSelect2;
        case TIecControl::Tree: break;
    }
    return vstDesignTime;
}

void TGetSerAndTag::SetEnabled(TIecControl control, bool enabled) { Control(control)->setEnabled(enabled); }

std::string TGetSerAndTag::ServerText() const { return edServer->text().toStdString(); }

void TGetSerAndTag::SetStatusText(const std::string& text) { StatusBar1Text->setText(Q(text)); }

void TGetSerAndTag::ShowProgressText(const std::string& text) {
    panels_.ShowOverlay(Q(text));
    repaint();
}

void TGetSerAndTag::HideProgress() {
    if (!panels_.OverlayShown()) return;
    panels_.HideOverlay();
    SetBusyCursor(false);
}

void TGetSerAndTag::ProcessMessages() { QCoreApplication::processEvents(); }

void TGetSerAndTag::SetBusyCursor(bool busy) {
    if (busy == busyCursor_) return;
    busyCursor_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void RunIec61850ImportForm(const std::string& server, const std::string& csvFile, const util::TUtilityContext& context,
                           iec61850::IIedBackend& backend, const TIecWait& wait) {
    TGetSerAndTag form(context, backend, wait);
    form.edServer->setText(Q(server));
    form.SetCsvFile(csvFile);
    form.exec();
}

}  // namespace qrv::iecimport
