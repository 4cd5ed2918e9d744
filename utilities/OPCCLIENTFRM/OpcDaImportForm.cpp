/*
 * The Qt window of the tag import, which builds the controls, forwards clicks to the import object
 * and carries out that object's view calls. Control flow goes both ways: a click enters import_,
 * which calls back to enable buttons, show panels or pump events before the click handler returns.
 * The enabled state of btnNo doubles as the sign that the form may close. RunTagImportForm runs
 * the form modally and hands its geometry back to the caller.
 */
#include "OpcDaImportForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "FormControls.h"

namespace qrv::opcclient {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// 0 the root, 2 a group, 4 a number, 5 a boolean, 6 the rest.
QIcon ImageIcon(int32_t image) {
    switch (image) {
        case 0: return QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
        case 2: return QApplication::style()->standardIcon(QStyle::SP_DirIcon);
        case 5: return QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton);
        case 6: return QApplication::style()->standardIcon(QStyle::SP_FileIcon);
        // Covers 4 and any number not listed.
        default: return QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    }
}

}  // namespace

// import_ receives this form as its view before the widgets exist, so nothing in this constructor
// may trigger a view call until they are created.
Topcclientfrmteg::Topcclientfrmteg(const util::TUtilityContext& context, TBrowseShared& shared, util::TFormWait wait,
                                   QWidget* parent)
    : TUtilityForm(parent, Qt::Window | Qt::WindowStaysOnTopHint), context_(context), wait_(std::move(wait)),
      connectPanel_(*this), import_(context, *this, shared) {
    setObjectName("opcclientfrmteg");
    setFont(QFont("Verdana"));
    resize(878, 562);

    auto* top = new QWidget(this);
    Label5 = new QLabel(top);
    edServer = new QLineEdit(top);
    btnConnect = util::FormButton(top);
    chbInteractive = new QCheckBox(top);
    chbInteractive->setChecked(true);
    chbValidate = new QCheckBox(top);
    chbValidate->setChecked(true);
    lblSelect0 = new QLabel(top);
    auto* topLayout = new QVBoxLayout(top);
    auto* row = new QHBoxLayout;
    row->addWidget(Label5);
    row->addWidget(edServer, 1);
    row->addWidget(btnConnect);
    topLayout->addLayout(row);
    auto* options = new QHBoxLayout;
    options->addWidget(chbInteractive);
    options->addWidget(chbValidate);
    options->addStretch();
    topLayout->addLayout(options);
    topLayout->addWidget(lblSelect0);

    auto* pnlVT = new QWidget(this);
    const util::TTickAllBar tickAll = util::FormTickAllBar(pnlVT);
    QWidget* toolBar = tickAll.Bar;
    tbAddAll = tickAll.AddAll;
    tbDelAll = tickAll.DelAll;
    lblSelect1 = tickAll.Hint1;
    lblSelect2 = tickAll.Hint2;
    vst = new QTreeView(pnlVT);
    lvMessages = new QListWidget(pnlVT);
    lvMessages->hide();
    auto* middle = new QVBoxLayout(pnlVT);
    middle->setContentsMargins(0, 0, 0, 0);
    middle->addWidget(toolBar);
    middle->addWidget(vst, 1);
    middle->addWidget(lvMessages, 1);

    auto* bottomPanel = new QWidget(this);
    btnYes = util::FormButton(bottomPanel);
    btnNo = util::FormButton(bottomPanel);
    // Both buttons start disabled and are enabled by the ResetSourceTree of the first show. Until
    // then btnNo also blocks closing.
    btnYes->setEnabled(false);
    btnNo->setEnabled(false);
    auto* bottom = new QHBoxLayout(bottomPanel);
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

    setWindowTitle(T("Импорт OPC DA тегов"));
    Label5->setText(T("Сервер"));
    btnConnect->setText(T("Соединить"));
    chbInteractive->setText(T("Интерактивно"));
    chbValidate->setText(T("Подтверждать"));
    lblSelect0->setText(Q(context_.Translate("Для подключения к серверу нажмите на кнопку \"Соединить\"")));
    lblSelect1->setText(T("Для импорта отметьте галочками нужные теги"));
    lblSelect2->setText(T("Нажатием правой кнопки мыши можно выделить все теги ниже отмеченного"));
    tbAddAll->setToolTip(T("Выбрать все теги"));
    tbDelAll->setToolTip(T("Отменить выбор у всех тегов"));
    btnYes->setText(T("Готово"));
    btnNo->setText(T("Отмена"));
    lvMessages->setToolTip("Messages");

    // One column with an empty heading, drawn straight from the import's own tree, so names appear
    // as the browse stored them, without the replacements made for the result file.
    model_ = std::make_unique<util::TImportTreeItemModel>(
        import_.Tree(), QStringList{QString()},
        [](const util::TImportNode* node, int) { return Q(util::NodeValue(node, "NameInTree")); }, ImageIcon);
    // The button is passed on because a right press on a tag ticks the ones below it, while either
    // button lists a group.
    ShowImportTree(*vst, import_.Tree(), *model_, [this](util::TImportNode* node, const QMouseEvent& press) {
        TreeMouseDown(node, press.button() == Qt::RightButton);
    });
    vst->setFont(QFont("Verdana", 10));
    vst->setHeaderHidden(true);
    vst->setSelectionBehavior(QAbstractItemView::SelectRows);

    connect(btnConnect, &QPushButton::clicked, this, [this] { btnConnectClick(); });
    connect(btnYes, &QPushButton::clicked, this, [this] { btnYesClick(); });
    connect(btnNo, &QPushButton::clicked, this, [this] { reject(); });
    connect(tbAddAll, &QToolButton::clicked, this, [this] { import_.CheckAllTags(true); });
    connect(tbDelAll, &QToolButton::clicked, this, [this] { import_.CheckAllTags(false); });
    // The two flags are read when a browse starts, so changing a box while connected affects the
    // next connect and not the tree already shown. Both boxes start ticked, matching the defaults
    // of the import object.
    connect(chbInteractive, &QCheckBox::toggled, this, [this](bool on) { import_.Interactive = on; });
    connect(chbValidate, &QCheckBox::toggled, this, [this](bool on) { import_.Validate = on; });
}

Topcclientfrmteg::~Topcclientfrmteg() = default;

QString Topcclientfrmteg::T(const char* literal) const { return Q(context_.Translate(literal)); }

void Topcclientfrmteg::showEvent(QShowEvent* event) {
    TUtilityForm::showEvent(event);
    // A window gets further show events, for example after being minimised; another reset would
    // throw away the browsed tree and its ticks.
    if (shown_) return;
    shown_ = true;
    // The first reset waits until here because it shows panels and processes messages, which needs
    // a finished form.
    import_.ResetSourceTree();
}

// Exceptions must stop here, since Qt does not support them passing through its event loop. The
// import has already disconnected and restored the buttons by then.
void Topcclientfrmteg::btnConnectClick() {
    try {
        import_.btnConnectClick();
    } catch (const std::exception& error) {
        QMessageBox::critical(this, windowTitle(), Q(error.what()));
    }
}

void Topcclientfrmteg::btnYesClick() {
    // On false the form stays open with its connection and ticks, so the operator can tick tags or
    // try the write again.
    if (import_.btnYesClick(csvFile_)) {
        import_.DisconnectServer();
        accept();
    }
}

void Topcclientfrmteg::reject() {
    // No close while a connect, walk or write runs.
    if (!btnNo->isEnabled()) return;
    import_.DisconnectServer();
    TUtilityForm::reject();
}

void Topcclientfrmteg::closeEvent(QCloseEvent* event) {
    // The event has to be ignored explicitly, because a close event is accepted by default and the
    // window would disappear in the middle of a walk.
    if (!btnNo->isEnabled()) return event->ignore();
    TUtilityForm::closeEvent(event);
}

QWidget* Topcclientfrmteg::Control(TDaControl control) const {
    switch (control) {
        case TDaControl::Connect: return btnConnect;
        case TDaControl::Yes: return btnYes;
        case TDaControl::No: return btnNo;
        case TDaControl::AddAll: return tbAddAll;
        case TDaControl::DelAll: return tbDelAll;
        case TDaControl::Select0: return lblSelect0;
        case TDaControl::Select1: return lblSelect1;
        // Leaves the switch for the return below, so the function has a result on every path.
        case TDaControl::Select2: break;
    }
    return lblSelect2;
}

void Topcclientfrmteg::SetEnabled(TDaControl control, bool enabled) { Control(control)->setEnabled(enabled); }
std::string Topcclientfrmteg::ServerText() const { return edServer->text().toStdString(); }
void Topcclientfrmteg::SetStatusText(const std::string& text) { StatusBar1Text->setText(Q(text)); }
void Topcclientfrmteg::SetConnectCaption(const std::string& text) { btnConnect->setText(Q(text)); }

void Topcclientfrmteg::ShowProgressText(const std::string& text) {
    // This cursor is kept apart from busyCursor_, so hiding the progress panel does not end the
    // busy cursor of a connect that is still running.
    panelCursor_.Set(true);
    panels_.ShowOverlay(Q(text));
    // Painted at once, because the caller may go straight into a long server call that leaves no
    // time for a normal paint.
    repaint();
}

void Topcclientfrmteg::HideProgress() {
    // HideProgress may come when no panel is up, so the overlay is tested first.
    if (panels_.OverlayShown()) panels_.HideOverlay();
    panelCursor_.Set(false);
}

void Topcclientfrmteg::ShowConnectPanel(const std::string& text) {
    connectPanel_.ShowOverlay(Q(text));
    repaint();
}

void Topcclientfrmteg::HideConnectPanel() {
    if (connectPanel_.OverlayShown()) connectPanel_.HideOverlay();
}

// Runs pending clicks and key presses as well as paints, which is why the import disables buttons
// and guards against nested expansion.
void Topcclientfrmteg::ProcessMessages() { QCoreApplication::processEvents(); }

void Topcclientfrmteg::SetBusyCursor(bool busy) { busyCursor_.Set(busy); }

// Tree and list share one place in the layout, and exactly one of them is asked to be visible.
void Topcclientfrmteg::ShowMessageList(bool shown) {
    vst->setVisible(!shown);
    lvMessages->setVisible(shown);
}

void Topcclientfrmteg::ClearMessageList() { lvMessages->clear(); }

void Topcclientfrmteg::AddMessageLine(const std::string& text) {
    lvMessages->addItem(Q(text));
    // Keeps the newest step in view while a long browse adds lines.
    lvMessages->scrollToBottom();
}

bool RunTagImportForm(const std::string& server, const std::string& csvFile, const util::TUtilityContext& context,
                      TBrowseShared& shared, std::optional<QRect>& bounds, const util::TFormWait& wait,
                      const std::function<void(const std::string&)>& addMessage) {
    // The form lives only for this call; leaving it destroys the import, which drops a connection
    // that is still open.
    Topcclientfrmteg form(context, shared, wait);
    form.Import().AddMessage = addMessage;
    form.edServer->setText(Q(server));
    form.SetCsvFile(csvFile);
    // Without stored bounds the size set in the constructor applies.
    if (bounds) form.setGeometry(*bounds);
    const int result = form.exec();
    // Stored after a cancel too, so the next run opens where this one was left.
    bounds = form.geometry();
    return result == QDialog::Accepted;
}

}  // namespace qrv::opcclient
