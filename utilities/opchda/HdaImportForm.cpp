#include "HdaImportForm.h"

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

#include "win/Time.h"

namespace qrv::hdaimport {
namespace {

constexpr int kColumns = 3;
constexpr int kLastColumn = kColumns - 1;
constexpr const char* kColumnKeys[kColumns] = {"NameInTree", "DataType", "Description"};
constexpr int kColumnWidths[kLastColumn] = {200, 100};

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

// 0 the root, 2 and 3 groups, 4 a number, 5 a boolean, 6 a text.
QIcon ImageIcon(int32_t image) {
    switch (image) {
        case 0: return QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
        case 2:
        case 3: return QApplication::style()->standardIcon(QStyle::SP_DirIcon);
        case 5: return QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton);
        case 6: return QApplication::style()->standardIcon(QStyle::SP_FileIcon);
        default: return QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    }
}

uint64_t NowFileTime() { return win::FileTimeToUInt64(win::GetSystemTimeAsFileTime()); }

}  // namespace

void BlockingWait(int ms) { QThread::msleep(ulong(ms)); }

TGetSerAndTag::TGetSerAndTag(const util::TUtilityContext& context, IHdaLibrary& library, THdaWait wait,
                             QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint), context_(context), wait_(std::move(wait)),
      browse_(library, context, *this, NowFileTime), panels_(*this) {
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
    auto* top = new QWidget(this);
    top->setFixedHeight(66);
    Label1 = new QLabel(top);
    edServer = new QLineEdit(top);
    btnConnect = Button(top);
    lblSelect0 = new QLabel(top);
    auto* topLayout = new QVBoxLayout(top);
    auto* row = new QHBoxLayout;
    row->addWidget(Label1);
    row->addWidget(edServer, 1);
    row->addWidget(btnConnect);
    topLayout->addLayout(row);
    topLayout->addWidget(lblSelect0);

    auto* pnlVT = new QWidget(this);
    auto* toolBar = new QWidget(pnlVT);
    toolBar->setFixedHeight(46);
    tbAddAll = ToolButton(toolBar, QStyle::SP_DialogYesButton);
    tbDelAll = ToolButton(toolBar, QStyle::SP_DialogNoButton);
    lblSelect1 = new QLabel(toolBar);
    lblSelect2 = new QLabel(toolBar);
    lblSelect1->setEnabled(false);
    lblSelect2->setEnabled(false);
    auto* tools = new QHBoxLayout(toolBar);
    tools->addWidget(tbAddAll);
    tools->addWidget(tbDelAll);
    auto* hints = new QVBoxLayout;
    hints->addWidget(lblSelect1);
    hints->addWidget(lblSelect2);
    tools->addLayout(hints, 1);
    vstDesignTime = new QTreeView(pnlVT);
    auto* middle = new QVBoxLayout(pnlVT);
    middle->setContentsMargins(0, 0, 0, 0);
    middle->addWidget(toolBar);
    middle->addWidget(vstDesignTime, 1);

    auto* bottomPanel = new QWidget(this);
    bottomPanel->setFixedHeight(34);
    btnYes = Button(bottomPanel);
    btnYes->setEnabled(false);
    btnNo = Button(bottomPanel);
    auto* bottom = new QHBoxLayout(bottomPanel);
    bottom->setContentsMargins(4, 2, 4, 2);
    bottom->addStretch();
    bottom->addWidget(btnYes);
    bottom->addWidget(btnNo);

    StatusBar1 = new QStatusBar(this);
    StatusBar1Text = new QLabel(StatusBar1);
    StatusBar1->addWidget(StatusBar1Text, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(top);
    layout->addWidget(pnlVT, 1);
    layout->addWidget(bottomPanel);
    layout->addWidget(StatusBar1);

    connect(btnConnect, &QPushButton::clicked, this, [this] { btnConnectClick(); });
    connect(btnYes, &QPushButton::clicked, this, [this] { btnYesClick(); });
    connect(btnNo, &QPushButton::clicked, this, [this] { btnNoClick(); });
    connect(tbAddAll, &QToolButton::clicked, this, [this] { browse_.CheckAllTags(THdaControl::AddAll, true); });
    connect(tbDelAll, &QToolButton::clicked, this, [this] { browse_.CheckAllTags(THdaControl::DelAll, false); });
}

void TGetSerAndTag::BuildTree() {
    const QStringList captions = {T("Имя"), T("Тип данных"), T("Комментарий")};
    model_ = std::make_unique<util::TImportTreeItemModel>(
        browse_.Tree(), captions,
        [](const util::TImportNode* node, int column) {
            return Q(column < kColumns ? util::NodeValue(node, kColumnKeys[column]) : "");
        },
        ImageIcon);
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
    setWindowTitle(T("Импорт OPC HDA тегов"));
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
    const auto tags = CollectCheckedHdaTags(browse_.Tree());
    if (tags.empty()) {
        for (const auto c : {THdaControl::No, THdaControl::Yes, THdaControl::Connect, THdaControl::Tree})
            SetEnabled(c, false);
        panels_.ShowPanelMessage(T("Не выбраны теги"), false, "ok", "да", "нет");
        for (const auto c : {THdaControl::No, THdaControl::Yes, THdaControl::Connect, THdaControl::Tree})
            SetEnabled(c, true);
        return;
    }
    SetBusyCursor(true);
    SetEnabled(THdaControl::Yes, false);
    SetEnabled(THdaControl::No, false);
    const auto rows = BuildHdaImportRows(tags);
    SetBusyCursor(false);
    if (!rows.leftOut.empty()) {
        std::string names;
        for (const auto& n : rows.leftOut) names += "\n" + n;
        context_.showMessage(
            context_.Translate("Теги не экспортированы: их идентификатор нельзя записать в кодировке Windows-1251") +
            ":" + names);
    }
    WriteHdaImportCsv(csvFile_, rows.rows, context_);
    accept();
}

QWidget* TGetSerAndTag::Control(THdaControl control) const {
    switch (control) {
        case THdaControl::Connect: return btnConnect;
        case THdaControl::Yes: return btnYes;
        case THdaControl::No: return btnNo;
        case THdaControl::AddAll: return tbAddAll;
        case THdaControl::DelAll: return tbDelAll;
        case THdaControl::Select1: return lblSelect1;
        case THdaControl::Select2: return lblSelect2;
        case THdaControl::Tree: break;
    }
    return vstDesignTime;
}

void TGetSerAndTag::SetEnabled(THdaControl control, bool enabled) { Control(control)->setEnabled(enabled); }

std::string TGetSerAndTag::ServerText() const { return edServer->text().toStdString(); }

void TGetSerAndTag::SetStatusText(const std::string& text) { StatusBar1Text->setText(Q(text)); }

void TGetSerAndTag::ShowProgressText(const std::string& text) {
    panels_.ShowOverlay(Q(text));
    repaint();
}

void TGetSerAndTag::HideProgress() {
    if (panels_.OverlayShown()) panels_.HideOverlay();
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

int RunHdaTagImport(const std::string& server, const std::string& csvFile, const util::TUtilityContext& context,
                    IHdaLibrary& library, const THdaWait& wait) {
    TGetSerAndTag form(context, library, wait);
    form.edServer->setText(Q(server));
    form.SetCsvFile(csvFile);
    form.exec();
    return 1;
}

}  // namespace qrv::hdaimport
