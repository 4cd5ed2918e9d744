/*
 * Shows the UA server's tags as a tree and writes the checked ones to the result file. Much of the
 * control flow lies in session_: connect and disconnect clicks, tree clicks and Timer1 ticks are
 * passed to it, and it is given this form, whose small methods near the end set controls, status
 * and progress. The tree belongs to the session, and model_ presents it to the view.
 * RunOpcUaImportForm sets the controls from the command arguments, runs the form modally and
 * returns the three limits in them.
 */
#include "GetSerAndTag.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "FormWaits.h"
#include "UaImages.h"
#include "UaImportRows.h"
#include "UtilityMessage.h"

namespace qrv::opcuaimport {
namespace {

constexpr int kMaxCount = 65536;
constexpr int kMaxTime = 600;
constexpr int kExpandDelayMs = 10;
constexpr const char* kSpinner = "-\\|/";
constexpr const char* kConnected = "Co" "e" "динение установлено";

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TGetSerAndTag::TGetSerAndTag(const util::TUtilityContext& context, IUaClient& client, TUaWindowMemory& memory,
                             QWidget* parent)
    : TUtilityForm(parent, Qt::Window | Qt::WindowStaysOnTopHint), context_(context), memory_(memory),
      session_(client, context, *this) {
    setObjectName("GetSerAndTag");
    // A hidden widget gets its resize event only when it is shown, so resizeEvent, which needs
    // vstDesignTime, does not run before BuildControls.
    resize(900, 600);
    session_.SetPollInterval(memory_.pollInterval);
    BuildControls();
    BuildTree();
    SetCaptions();
    Timer1.setInterval(500);
    connect(&Timer1, &QTimer::timeout, this, [this] { session_.Timer1Timer(); });
    tmrConnection.setInterval(memory_.spinnerInterval);
    connect(&tmrConnection, &QTimer::timeout, this, [this] {
        // Keeps the spinner turning while the overlay is shown: ShowUaProgress(-2) starts this
        // timer and HideUaProgress stops it.
        if (panels_.OverlayShown()) ShowUaProgress(-2);
    });
    Timer1.start();
}

TGetSerAndTag::~TGetSerAndTag() = default;

QString TGetSerAndTag::T(const char* literal) const { return Q(context_.Translate(literal)); }

void TGetSerAndTag::BuildControls() {
    Panel1 = new QWidget(this);
    Label1 = new QLabel(Panel1);
    cbServerName = new QComboBox(Panel1);
    cbServerName->setEditable(true);
    cbServerName->setEditText("opc.tcp://localhost:49320");
    cbServerName->setMinimumWidth(360);
    btnConnect = new QPushButton(Panel1);
    btnDisconnect = new QToolButton(Panel1);
    btnDisconnect->setText("X");
    btnDisconnect->setToolTip(QString::fromUtf8("Разорвать соединие и очистить дерево экспорта"));
    btnDisconnect->setEnabled(false);
    chbInteractive = new QCheckBox(Panel1);
    chbInteractive->setChecked(true);
    lblSelect0 = new QLabel(Panel1);
    lblSelect1 = new QLabel(Panel1);
    lblSelect2 = new QLabel(Panel1);
    lblSelect1->setEnabled(false);
    lblSelect2->setEnabled(false);
    auto* top = new QVBoxLayout(Panel1);
    auto* row = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, cbServerName, btnConnect, btnDisconnect, chbInteractive})
        row->addWidget(w);
    row->addStretch();
    top->addLayout(row);
    for (QLabel* l : {lblSelect0, lblSelect1, lblSelect2}) top->addWidget(l);

    auto* pnlVTLeft = new QWidget(this);
    Panel3 = new QLabel(pnlVTLeft);
    vstDesignTime = new QTreeView(pnlVTLeft);
    auto* sbLeft = new QWidget(pnlVTLeft);
    auto* sbLeftLayout = new QHBoxLayout(sbLeft);
    sbLeftLayout->setContentsMargins(2, 0, 2, 0);
    sbLeftLayout->addWidget(new QLabel("NodeId : ", sbLeft));
    sbLeftNodeId = new QLabel(sbLeft);
    sbLeftLayout->addWidget(sbLeftNodeId, 1);
    auto* left = new QVBoxLayout(pnlVTLeft);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(Panel3);
    left->addWidget(vstDesignTime, 1);
    left->addWidget(sbLeft);

    Panel2 = new QWidget(this);
    btnYes = new QPushButton(Panel2);
    btnYes->setEnabled(false);
    btnNo = new QPushButton(Panel2);
    chbCountEl = new QCheckBox(Panel2);
    chbCountReferences = new QCheckBox(Panel2);
    chbTime = new QCheckBox(Panel2);
    teCountEl = new QSpinBox(Panel2);
    teCountReferences = new QSpinBox(Panel2);
    teTime = new QSpinBox(Panel2);
    // A spin box clamps what it is given: a group size of 70000 from the command becomes 65536, a
    // timeout of 900 becomes 600, and RunOpcUaImportForm returns the clamped numbers.
    teCountEl->setRange(0, kMaxCount);
    teCountReferences->setRange(0, kMaxCount);
    teTime->setRange(0, kMaxTime);
    auto* bottom = new QHBoxLayout(Panel2);
    for (QWidget* w : std::initializer_list<QWidget*>{chbCountEl, teCountEl, chbCountReferences, teCountReferences,
                                                      chbTime, teTime})
        bottom->addWidget(w);
    bottom->addStretch();
    bottom->addWidget(btnYes);
    bottom->addWidget(btnNo);
    WireOptionBox(chbCountEl, teCountEl, 100);
    WireOptionBox(chbCountReferences, teCountReferences, 100);
    WireOptionBox(chbTime, teTime, 30);

    auto* statusBar = new QWidget(this);
    auto* status = new QHBoxLayout(statusBar);
    status->setContentsMargins(2, 0, 2, 0);
    status->addWidget(new QLabel(T("Строка индикации") + ":", statusBar));
    StatusBar1Text = new QLabel(statusBar);
    // A long reason (a server not trusted, with its file) wraps rather than
    // widening the form past the screen.
    StatusBar1Text->setWordWrap(true);
    status->addWidget(StatusBar1Text, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addWidget(pnlVTLeft, 1);
    layout->addWidget(Panel2);
    layout->addWidget(statusBar);

    connect(btnConnect, &QPushButton::clicked, this, [this] { session_.btnConnectClick(); });
    connect(btnDisconnect, &QToolButton::clicked, this, [this] { session_.btnDisconnectClick(); });
    connect(btnYes, &QPushButton::clicked, this, [this] { btnYesClick(); });
    connect(btnNo, &QPushButton::clicked, this, [this] { btnNoClick(); });
}

// The box governs editing only; Options reads the number whether it is checked or not. The toggled
// signal comes on a change of state, so a box that is already unchecked does not reset its number.
void TGetSerAndTag::WireOptionBox(QCheckBox* box, QSpinBox* edit, int reset) {
    edit->setEnabled(false);
    connect(box, &QCheckBox::toggled, this, [edit, reset](bool on) {
        edit->setEnabled(on);
        if (!on) edit->setValue(reset);
    });
}

void TGetSerAndTag::BuildTree() {
    const QStringList captions = {T("Экспортируемые теги"), T("Тип данных"), T("Тип доступа"), T("HDA доступ"),
                                  T("Комментарий")};
    // Runs parallel to captions: a column's key here must match its title there. Being static, it
    // can be used by the lambda below without a capture.
    static const char* const kColumnKeys[] = {"NameInTree", "DataType", "AccessLevel", "Historizing", "Description"};
    model_ = std::make_unique<util::TImportTreeItemModel>(
        session_.Tree(), captions,
        [](const util::TImportNode* node, int column) {
            // A column past the five gets an empty key rather than a read beyond the array.
            return Q(util::NodeValue(node, column < 5 ? kColumnKeys[column] : ""));
        },
        [](int32_t image) { return UaImageIcon(image); });
    // The session learns only whether the right button was pressed; other buttons arrive as false.
    ShowImportTree(*vstDesignTime, session_.Tree(), *model_, [this](util::TImportNode* node, const QMouseEvent& press) {
        session_.vstDesignTimeMouseDown(node, press.button() == Qt::RightButton);
    });
    vstDesignTime->setFont(QFont("Verdana", 10));
    vstDesignTime->setSelectionBehavior(QAbstractItemView::SelectRows);
    vstDesignTime->setUniformRowHeights(true);
    // sectionClicked comes only from clickable sections, and the sort by header depends on it.
    vstDesignTime->header()->setSectionsClickable(true);
    for (int column = 0; column < 4; ++column) vstDesignTime->setColumnWidth(column, column == 0 ? 300 : 100);
    connect(vstDesignTime->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { vstDesignTimeHeaderClick(column); });
}

void TGetSerAndTag::SetCaptions() {
    setWindowTitle(T("Импорт OPC UA тегов"));
    lblSelect0->setText(T("Для подключения к серверу нажмите на кнопку") + " \"" + T("Соединить") + "\"");
    lblSelect1->setText(T("Для импорта отметьте галочками нужные теги"));
    lblSelect2->setText(T("Нажатием правой кнопки мыши можно выделить все теги ниже отмеченного"));
    btnConnect->setText(T("Соединить"));
    chbInteractive->setText(T("Интерактивно"));
    Panel3->setText(T("Теги OPC UA"));
    Label1->setText(T("Сервер"));
    chbCountEl->setText(T("Размер группы"));
    chbCountReferences->setText(T("Количество ссылок"));
    chbTime->setText(T("Таймаут"));
    chbCountEl->setToolTip(T("Максимальное количество тегов в одном запросе чтения. 0 - не ограничено"));
    chbCountReferences->setToolTip(T("Максимальное количество ссылок , возвращаемых в запросе Browse"));
    chbTime->setToolTip(T("Максимальное время ожидания ответа в секундах. 0-по умолчанию 300 секунд"));
    btnYes->setText(T("Готово"));
    btnNo->setText(T("Отмена"));
}

void TGetSerAndTag::SetCommand(const TUaImportArgs& args) {
    session_.SetConnection(args.typeConnection, args.login, args.password);
    // A server of "None" leaves just the scheme in the box, for the operator to complete.
    cbServerName->setEditText(Q(args.server == "None" ? "opc.tcp://" : args.server));
    csvFile_ = args.csvFile;
    // Unchecking comes before the numbers are set, because a box that goes off resets its number.
    // In the other order a group size of 500 under a checked box would end as 100.
    chbCountEl->setChecked(false);
    chbCountReferences->setChecked(false);
    chbTime->setChecked(false);
    teCountEl->setValue(args.groupSize);
    teCountReferences->setValue(args.maxReferences);
    teTime->setValue(args.timeout);
}

void TGetSerAndTag::showEvent(QShowEvent* event) {
    TUtilityForm::showEvent(event);
    // Only the first show resets the tree; a later one keeps what was loaded and checked.
    if (shown_) return;
    shown_ = true;
    session_.ResetUaTree();
}

void TGetSerAndTag::closeEvent(QCloseEvent* event) {
    // The session is told to stop its work before the base class handles the close.
    session_.ReleaseThreadHandle();
    session_.CancelWalk();
    TUtilityForm::closeEvent(event);
}

void TGetSerAndTag::resizeEvent(QResizeEvent* event) {
    TUtilityForm::resizeEvent(event);
    // The last column fills the rest, but gets at least 100. With the first four at 300 + 3 * 100
    // = 600, a 900-wide form gives it 300, and a 650-wide one 100 instead of 50.
    const int left = vstDesignTime->header()->sectionPosition(4);
    vstDesignTime->setColumnWidth(4, std::max(width() - left, 100));
}


void TGetSerAndTag::vstDesignTimeHeaderClick(int column) {
    if (column != 0) return;
    // Each click on the name column turns the direction round. The comparison uses the locale's
    // order and stays ascending; Sort gets the direction separately, so the comparison must not be
    // reversed too.
    sortDescending_ = !sortDescending_;
    session_.Tree().Sort(
        [](const util::TImportNode* a, const util::TImportNode* b) {
            return Q(util::NodeValue(a, "NameInTree")).localeAwareCompare(Q(util::NodeValue(b, "NameInTree"))) < 0;
        },
        sortDescending_);
    // The session's tree is sorted rather than the view, so the indicator has to be set by hand.
    vstDesignTime->header()->setSortIndicator(0, sortDescending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
    vstDesignTime->header()->setSortIndicatorShown(true);
}

void TGetSerAndTag::ShowMessage(const std::string& text) const { util::ShowUtilityMessage(context_.name, text); }

// Checks, reports and writes in turn; a return before accept keeps the form open with the checked
// tags in place.
void TGetSerAndTag::btnYesClick() {
    const auto tags = CollectCheckedTags(session_.Tree());
    if (tags.empty()) {
        ShowMessage(context_.Translate("Не выбраны теги"));
        return;
    }
    const TUaImportRows rows = BuildUaImportRows(tags);
    if (rows.error) {
        ShowMessage(*rows.error);
        return;
    }
    // One oversized array stops the whole export; the message names the tag and its element count.
    if (rows.tooLarge) {
        ShowMessage(context_.Translate("Массив тега слишком велик") + ": " + rows.tooLarge->first + " (" +
                    std::to_string(rows.tooLarge->second) + " " + context_.Translate("элементов, допустимо не более") +
                    " " + std::to_string(kMaxUaArrayElements) + ")");
        return;
    }
    // Left-out tags are only reported, and the remaining rows still go on to the file.
    if (!rows.leftOut.empty()) {
        std::string names;
        for (const auto& n : rows.leftOut) names += "\n" + n;
        ShowMessage(context_.Translate("Теги не экспортированы: их идентификатор нельзя записать в кодировке "
                                       "Windows-1251") +
                    ":" + names);
    }
    SetBusyCursor(false);
    const auto policy = UaResultFilePolicy(context_.Translate("Не определен файл для сохранения"),
                                           context_.Translate("Не удвлось сохранить в"));
    const auto written = util::WriteImportResultFile(csvFile_, rows.rows, policy,
                                                     [this](const std::string& text) { ShowMessage(text); });
    // A failed write leaves the form open, so the operator can try again.
    if (written == util::TResultWrite::NotWritten) return;
    accept();
}

QWidget* TGetSerAndTag::Control(TUaControl control) const {
    switch (control) {
        case TUaControl::Connect: return btnConnect;
        case TUaControl::Disconnect: return btnDisconnect;
        case TUaControl::Yes: return btnYes;
        case TUaControl::No: return btnNo;
        case TUaControl::Interactive: return chbInteractive;
        case TUaControl::BottomPanel: return Panel2;
        case TUaControl::Select0: return lblSelect0;
        case TUaControl::Select1: return lblSelect1;
        case TUaControl::Select2: return lblSelect2;
    }
    // Reached only by a value without a case. SetEnabled and IsEnabled use the pointer unchecked,
    // so a new TUaControl needs its case above.
    return nullptr;
}

void TGetSerAndTag::SetEnabled(TUaControl control, bool enabled) { Control(control)->setEnabled(enabled); }

// Qt reports a widget as disabled while its parent is: with BottomPanel off, Yes and No read as
// disabled whatever was set on them.
bool TGetSerAndTag::IsEnabled(TUaControl control) const { return Control(control)->isEnabled(); }

std::string TGetSerAndTag::ServerText() const { return cbServerName->currentText().toStdString(); }

void TGetSerAndTag::SetServerText(const std::string& text) { cbServerName->setEditText(Q(text)); }

bool TGetSerAndTag::InteractiveChecked() const { return chbInteractive->isChecked(); }

void TGetSerAndTag::SetInteractiveChecked(bool checked) { chbInteractive->setChecked(checked); }

TUaSessionOptions TGetSerAndTag::Options() const {
    // The order is group size, timeout, references, which is not the order on the form. The values
    // are positional, so a swap would change which limit each number sets.
    return {teCountEl->value(), teTime->value(), teCountReferences->value()};
}

void TGetSerAndTag::SetStatusText(const std::string& text) { StatusBar1Text->setText(Q(text)); }

// Code -2 shows the connection attempt with the next spinner character, -1 the established
// connection, and a code from 0 up the reading of tags, with its number when above 0: 250 adds "
// 250" to the text, 0 adds nothing.
void TGetSerAndTag::ShowUaProgress(int code) {
    QString text;
    if (code == -2) {
        text = T("Попытка установления соединения") + " " + QChar(kSpinner[spinner_]);
        spinner_ = (spinner_ + 1) % 4;
        // The first attempt call starts the timer, whose ticks call back with -2; the check keeps
        // those ticks from restarting it.
        if (!tmrConnection.isActive()) tmrConnection.start();
    } else if (code == -1) {
        text = T(kConnected);
    } else {
        text = T("Чтение тегов") + (code > 0 ? " " + QString::number(code) : QString());
    }
    panels_.ShowOverlay(text);
    // Paints at once, as the caller may be in a long run that does not return to the event loop.
    // ProcessMessages then handles waiting events, so slots and timers of this form can run inside
    // this call.
    repaint();
    ProcessMessages();
}

void TGetSerAndTag::HideUaProgress() {
    tmrConnection.stop();
    panels_.HideOverlay();
    SetBusyCursor(false);
}

void TGetSerAndTag::ProcessMessages() { QCoreApplication::processEvents(); }

void TGetSerAndTag::Pause(int ms) { util::PauseWithEvents(ms); }

void TGetSerAndTag::SetBusyCursor(bool busy) { busyCursor_.Set(busy); }

void TGetSerAndTag::SetTimer1Running(bool running) {
    // Starting a timer that already runs begins its 500 ms anew.
    if (running)
        Timer1.start();
    else
        Timer1.stop();
}

void TGetSerAndTag::ExpandSoon(util::TImportNode* node) {
    // The index is persistent because rows may change during the delay; if the row goes, the index
    // turns invalid and the call does nothing. With this form as context, the delayed call is
    // dropped if the form is destroyed first.
    const QPersistentModelIndex index(model_->IndexOf(node));
    QTimer::singleShot(kExpandDelayMs, this, [this, index] {
        if (!index.isValid()) return;
        vstDesignTime->expand(index);
        vstDesignTime->setCurrentIndex(index);
    });
}

void TGetSerAndTag::SetDisconnectHint(const std::string& hint) { btnDisconnect->setToolTip(Q(hint)); }

void TGetSerAndTag::SetNodeIdText(const std::string& text) { sbLeftNodeId->setText(Q(text)); }

void RunOpcUaImportForm(TUaImportArgs& args, const util::TUtilityContext& context, IUaClient& client,
                        TUaWindowMemory& memory) {
    TGetSerAndTag form(context, client, memory);
    util::RestoreFormBounds(form, memory.importBounds);
    if (!memory.lastServerText.empty()) form.cbServerName->setEditText(Q(memory.lastServerText));
    form.SetCommand(args);
    form.exec();
    // The limits go back to args, and the bounds and server text to memory, whichever way the form
    // was closed; the result of exec is not looked at.
    args.groupSize = form.teCountEl->value();
    args.maxReferences = form.teCountReferences->value();
    args.timeout = form.teTime->value();
    util::RememberFormBounds(form, memory.importBounds);
    memory.lastServerText = form.cbServerName->currentText().toStdString();
}

}  // namespace qrv::opcuaimport
