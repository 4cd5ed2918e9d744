/*
 * Runs the modal choice of a UA endpoint: a search fills the list, a click on a row sets the URL,
 * policy and permitted identity kinds, and btnYes tests the connection before the choice is
 * accepted. Two 100 ms timers link the controls to the rest: one decides which buttons are enabled
 * and remembers the search address, the other copies the identity fields into choice. Searches and
 * the connection test stop both timers first, because a tick could re-enable buttons. The rows of
 * the list and tokenMasks_ share their order and must be filled and cleared together.
 */
#include "GetOpcUaServer.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "UaStatusNames.h"

namespace qrv::opcuaimport {
namespace {

constexpr const char* kUrlHint = "Адрес поиска (opc.tcp://localhost:55000,opc.tcp://127.0.0.1:55000)";
constexpr const char* kHostHint = "Адрес поиска (имя компьютера или IP адрес)";
constexpr const char* kStatusHint = "Select Server and Click Connect Button";
// The endpoint rows the list shows at least, and the status lines at most.
constexpr int kListedRows = 6;
constexpr int kStatusLines = 8;

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

// Strips blanks only, not tabs: " a b " has its first text at 1 and its last at 3, so three
// characters from 1 give "a b". An all-blank text gives an empty one.
std::string Trimmed(std::string text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string WithoutTrailingBlanks(std::string text) {
    // For an all-blank text find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole
    // text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

}  // namespace

Tgetopcuaserver::Tgetopcuaserver(const util::TUtilityContext& context, IUaClient& client, TUaWindowMemory& memory,
                                 QWidget* parent)
    : TUtilityForm(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), context_(context), client_(client),
      memory_(memory) {
    setObjectName("getopcuaserver");
    QFont font("Verdana");
    font.setPixelSize(13);
    setFont(font);
    // Wide enough for an endpoint's URL, policy and mode side by side.
    resize(800, 560);
    // The timer handlers use the controls, so these must exist before the timers start.
    BuildControls();
    Timer1.setInterval(100);
    Timer2.setInterval(100);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(&Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
    StartTimers();
}

QString Tgetopcuaserver::T(const char* literal) const { return Q(context_.Translate(literal)); }

void Tgetopcuaserver::BuildControls() {
    setWindowTitle(T("Выбор точки подключения UA сервера"));
    lblHost = new QLabel(this);
    tedHost = new QLineEdit("localhost", this);
    svrButton = new QPushButton(T("Поиск"), this);
    cbSearchInLDS = new QCheckBox(T("Включить поиск OPC UA серверов (требуется установка Local Discovery Server)"), this);
    auto* endpoints = new QGroupBox(T("Точки подключения"), this);
    lvServers = new QTreeWidget(endpoints);
    lvServers->setRootIsDecorated(false);
    lvServers->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvServers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvServers->setHeaderLabels(
        {T("Подключение сервера"), T("Политика безопасности"), T("Безопасность на уровне сообщений")});
    // Every column as wide as its title and texts, the mode's long title
    // too; a list wider than its place scrolls.
    lvServers->header()->setStretchLastSection(false);
    for (int column : {0, 1, 2}) lvServers->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    auto* selectedLabel = new QLabel(T("Выбранная точка подключения сервера"), endpoints);
    edServer = new QLineEdit("opc.tcp://localhost:48010/", endpoints);
    edServer->setReadOnly(true);
    edPolicy = new QLineEdit(kNoPolicy, endpoints);
    edPolicy->setReadOnly(true);
    edPolicy->setEnabled(false);
    auto* endpointLayout = new QVBoxLayout(endpoints);
    endpointLayout->addWidget(lvServers, 1);
    endpointLayout->addWidget(selectedLabel);
    endpointLayout->addWidget(edServer);
    endpointLayout->addWidget(edPolicy);

    auto* authentication = new QGroupBox(T("A" "утентификационные установки"), this);
    btAnonymous = new QRadioButton(T("Анонимно"), authentication);
    btUserName = new QRadioButton(T("Имя пользователя"), authentication);
    btCertificate = new QRadioButton(T("Сертификат"), authentication);
    radios_ = new QButtonGroup(this);
    for (QRadioButton* r : {btAnonymous, btUserName, btCertificate}) radios_->addButton(r);
    teUserName = new QLineEdit(authentication);
    tePassword = new QLineEdit(authentication);
    tePassword->setEchoMode(QLineEdit::Password);
    teCertificate = new QLineEdit(authentication);
    teKey = new QLineEdit(authentication);
    lblPassword = new QLabel(T("Пароль"), authentication);
    lblKey = new QLabel(T("Ключ"), authentication);
    // The identity controls start disabled: a click on an endpoint opens the radio buttons its
    // mask permits, and Timer2Timer then opens the fields of the checked one.
    for (QWidget* w : std::initializer_list<QWidget*>{btAnonymous, btUserName, btCertificate, teUserName, tePassword,
                                                      teCertificate, teKey, lblPassword, lblKey})
        w->setEnabled(false);
    auto* grid = new QGridLayout(authentication);
    grid->addWidget(btAnonymous, 0, 0);
    grid->addWidget(btUserName, 1, 0);
    grid->addWidget(teUserName, 1, 1);
    grid->addWidget(lblPassword, 1, 2);
    grid->addWidget(tePassword, 1, 3);
    grid->addWidget(btCertificate, 2, 0);
    grid->addWidget(teCertificate, 2, 1);
    grid->addWidget(lblKey, 2, 2);
    grid->addWidget(teKey, 2, 3);

    btnYes = new QPushButton(T("Готово"), this);
    btnYes->setEnabled(false);
    btnNo = new QPushButton(T("Отмена"), this);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(tedHost, 1);
    searchRow->addWidget(svrButton);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnYes);
    buttons->addWidget(btnNo);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHost);
    layout->addLayout(searchRow);
    layout->addWidget(cbSearchInLDS);
    layout->addWidget(endpoints, 1);
    layout->addWidget(authentication);
    layout->addLayout(buttons);
    // The status takes the lines its text needs, up to kStatusLines (more
    // scroll); the list keeps room for its rows, so a long reason of a
    // connection test makes the window taller rather than the list shorter.
    status_ = new QScrollArea(this);
    status_->setFrameShape(QFrame::NoFrame);
    status_->setWidgetResizable(true);
    status_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StatusBar1 = new QLabel(status_);
    StatusBar1->setWordWrap(true);
    StatusBar1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    StatusBar1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    status_->setWidget(StatusBar1);
    layout->addWidget(status_);
    // With a font height of 16 a row counts as 22 pixels, so the six rows take 132 before the
    // header's height and the 4 extra pixels are added.
    const int row = lvServers->fontMetrics().height() + 6;
    lvServers->setMinimumHeight(kListedRows * row + lvServers->header()->sizeHint().height() + 4);
    ShowStatus(kStatusHint);

    // The controls carry their names on the form.
    const std::pair<QWidget*, const char*> named[] = {
        {tedHost, "tedHost"},       {lvServers, "lvServers"},   {edServer, "edServer"},
        {edPolicy, "edPolicy"},     {teUserName, "teUserName"}, {tePassword, "tePassword"},
        {teCertificate, "teCertificate"}, {teKey, "teKey"},     {StatusBar1, "StatusBar1"}};
    for (const auto& [widget, name] : named) widget->setObjectName(name);

    connect(cbSearchInLDS, &QCheckBox::clicked, this, [this] { cbSearchInLDSClick(); });
    connect(svrButton, &QPushButton::clicked, this, [this] { svrButtonClick(); });
    connect(lvServers, &QTreeWidget::itemClicked, this, [this] { lvServersClick(); });
    connect(btnYes, &QPushButton::clicked, this, [this] { btnYesClick(); });
    connect(btnNo, &QPushButton::clicked, this, [this] { btnNoClick(); });
}

void Tgetopcuaserver::ShowStatus(const QString& text) {
    StatusBar1->setText(text);
    // As wide as the form's layout gives it, also before the form is laid out.
    const QMargins margins = layout() ? layout()->contentsMargins() : QMargins();
    const int labelWidth = width() - margins.left() - margins.right();
    const int lines = StatusBar1->fontMetrics().lineSpacing();
    // With a line spacing of 16 the cap is 8 * 16 = 128, so a text 200 pixels high gets 130 and
    // scrolls, while one 32 high gets 34.
    status_->setFixedHeight(std::min(StatusBar1->heightForWidth(labelWidth), kStatusLines * lines) + 2);
}

void Tgetopcuaserver::showEvent(QShowEvent* event) {
    TUtilityForm::showEvent(event);
    // A form can be shown more than once; filling the controls again would overwrite what the
    // operator has typed.
    if (shown_) return;
    shown_ = true;
    FormShow();
}

void Tgetopcuaserver::FormShow() {
    // The timers copy these controls back into memory_ and choice, so the stored texts have to be
    // in them before a tick runs; otherwise the ticks would replace the stored values with the
    // controls' initial ones.
    tedHost->setText(Q(memory_.searchAddress));
    lblHost->setText(T(kUrlHint));
    teUserName->setText(Q(choice.login));
    tePassword->setText(Q(choice.password));
    teCertificate->setText(Q(choice.certificate));
    teKey->setText(Q(choice.privateKey));
    SetRadios(false, false, false);
    // Only the identity kind named by the starting choice is opened here, as the list has no
    // endpoint yet; an unknown name leaves all three closed.
    QRadioButton* named = choice.typeConnection == "Anonymous"     ? btAnonymous
                          : choice.typeConnection == "Password"    ? btUserName
                          : choice.typeConnection == "Certificate" ? btCertificate
                                                                   : nullptr;
    if (named) {
        named->setEnabled(true);
        named->setChecked(true);
    }
}

void Tgetopcuaserver::SetRadios(bool anonymous, bool userName, bool certificate) {
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while all three are cleared.
    radios_->setExclusive(false);
    for (QRadioButton* r : {btAnonymous, btUserName, btCertificate}) r->setChecked(false);
    radios_->setExclusive(true);
    btAnonymous->setEnabled(anonymous);
    btUserName->setEnabled(userName);
    btCertificate->setEnabled(certificate);
}

void Tgetopcuaserver::StartTimers() {
    Timer1.start();
    Timer2.start();
}

void Tgetopcuaserver::StopTimers() {
    Timer1.stop();
    Timer2.stop();
}

bool Tgetopcuaserver::Ask(const std::string& text, bool question) {
    return panels_.ShowPanelMessage(Q(text), question, T("Ok"), T("Да"), T("Нет"));
}

void Tgetopcuaserver::cbSearchInLDSClick() {
    const bool lds = cbSearchInLDS->isChecked();
    edServer->setEnabled(!lds);
    lvServers->clear();
    tokenMasks_.clear();
    // Timer1Timer stores the address under the mode of the check box, so each mode gets back its
    // own last text. The swap happens within the click, before another tick could store the old
    // mode's address under the new mode.
    tedHost->setText(Q(lds ? memory_.ldsHost : memory_.searchAddress));
    lblHost->setText(T(lds ? kHostHint : kUrlHint));
}

// Puts the form into its searching state. SearchServersInLds and SearchEndpoints restore the
// cursor and hide the overlay after their call, and EndSearch re-enables the buttons and timers.
void Tgetopcuaserver::BeginSearch(const char* overlay) {
    // Comes before processEvents, which could otherwise deliver a tick that enables svrButton
    // again during the search.
    StopTimers();
    for (QWidget* w : std::initializer_list<QWidget*>{btnYes, btnNo, svrButton}) w->setEnabled(false);
    listFilled_ = false;
    SetRadios(false, false, false);
    // No identity is chosen until an endpoint of the new list is: its
    // credentials are neither kept nor open to typing, and the status of
    // the last connection test, made on another endpoint, goes.
    for (QLineEdit* e : {teUserName, tePassword, teCertificate, teKey}) e->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{teUserName, lblPassword, tePassword, teCertificate, lblKey, teKey})
        w->setEnabled(false);
    ShowStatus(kStatusHint);
    panels_.ShowOverlay(T(overlay));
    // Lets the overlay be painted before the search call holds up the event loop. The buttons are
    // already disabled, so a click handled here cannot start a second search.
    QCoreApplication::processEvents();
    lvServers->clear();
    tokenMasks_.clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void Tgetopcuaserver::EndSearch() {
    // btnYes is enabled outright here, but the next Timer1Timer tick decides again by the URL, the
    // identity and listFilled_.
    for (QWidget* w : std::initializer_list<QWidget*>{svrButton, btnNo, btnYes}) w->setEnabled(true);
    StartTimers();
}

void Tgetopcuaserver::svrButtonClick() {
    edServer->setText(kEmptyUrl);
    edPolicy->setText(kNoPolicy);
    const std::string host = Trimmed(S(tedHost->text()));
    if (cbSearchInLDS->isChecked())
        SearchServersInLds(host);
    else
        SearchEndpoints(host);
    EndSearch();
}

// Appends to the list and the masks in step, so a row's index finds its mask; both were emptied by
// BeginSearch.
void Tgetopcuaserver::FillList(const std::vector<TEndpointRow>& rows) {
    for (const auto& row : rows) {
        lvServers->addTopLevelItem(new QTreeWidgetItem({Q(row.url), Q(row.policy), Q(row.mode)}));
        tokenMasks_.push_back(row.tokenMask);
    }
}

void Tgetopcuaserver::SearchServersInLds(const std::string& host) {
    BeginSearch("Поиск OPC UA Серверов");
    TPStringList* list = nullptr;
    const int result = client_.FindServers(S(edServer->text()), host, &list);
    QApplication::restoreOverrideCursor();
    panels_.HideOverlay();
    const TSearchOutcome outcome = EvaluateServerSearch(result, list, [this](const char* l) { return Translate(l); });
    FillList(outcome.rows);
    listFilled_ = outcome.listFilled;
    if (!outcome.message.empty()) Ask(outcome.message, false);
}

void Tgetopcuaserver::SearchEndpoints(const std::string& host) {
    // Cleared before the search, as a mismatch found for an earlier host must not rewrite the URLs
    // of this one.
    hostMismatch_ = false;
    BeginSearch("Поиск точек подключения");
    // Kept as a member because lvServersClick puts this host into the chosen URL later, when
    // tedHost may hold other text.
    searchHost_ = HostOfUrl(host);
    try {
        TPStringList* list = nullptr;
        const int result = client_.GetEndpoints(S(tedHost->text()), host, &list);
        QApplication::restoreOverrideCursor();
        panels_.HideOverlay();
        const TSearchOutcome outcome =
            EvaluateEndpointSearch(result, list, searchHost_, [this](const char* l) { return Translate(l); });
        FillList(outcome.rows);
        listFilled_ = outcome.listFilled;
        hostMismatch_ = outcome.hostMismatch;
        if (!outcome.message.empty()) Ask(outcome.message, false);
        // The question comes only on a mismatch. A refusal clears the flag, and clicked endpoints
        // then keep the URL as listed; agreement leaves it set for lvServersClick.
        if (hostMismatch_ &&
            !Ask(Translate("Имя хоста в точках подключения не совпадает с заданным. Заменять ?"), true))
            hostMismatch_ = false;
    } catch (...) {
        // The cursor may already be restored when the exception comes, hence the check. The
        // exception ends here, so svrButtonClick still reaches EndSearch and the controls come
        // back.
        if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        panels_.HideOverlay();
    }
}

void Tgetopcuaserver::lvServersClick() {
    QTreeWidgetItem* item = lvServers->currentItem();
    if (!item) return;
    const std::string caption = S(item->text(0));
    edServer->setText(Q(hostMismatch_ ? ReplaceHostInUrl(searchHost_, caption) : caption));
    ShowEndpointPolicy(S(item->text(1)), S(item->text(2)), lvServers->indexOfTopLevelItem(item));
}

// Shows what the clicked endpoint permits: its token mask decides which radio buttons open and
// which one is preselected. The member choice itself changes only at the next Timer2Timer.
void Tgetopcuaserver::ShowEndpointPolicy(const std::string& policy, const std::string& mode, int row) {
    edPolicy->setText(Q(EndpointPolicyText(policy, mode)));
    // A row without a mask, such as the -1 that indexOfTopLevelItem gives for an item it does not
    // find, is treated as mask 0.
    const int32_t mask = row >= 0 && size_t(row) < tokenMasks_.size() ? tokenMasks_[size_t(row)] : 0;
    const TIdentityChoice identity = IdentityChoiceOf(mask);
    SetRadios(identity.anonymous, identity.userName, identity.certificate);
    // If chosen names none of the three kinds, no button is checked; the next Timer2Timer then
    // clears authenticationChosen_ and Timer1Timer disables btnYes.
    if (identity.chosen == "Anonymous") btAnonymous->setChecked(true);
    if (identity.chosen == "Password") btUserName->setChecked(true);
    if (identity.chosen == "Certificate") btCertificate->setChecked(true);
}

void Tgetopcuaserver::Timer1Timer() {
    btnYes->setEnabled(IsValidUaUrl(S(edServer->text())) && authenticationChosen_ && listFilled_);
    const bool lds = cbSearchInLDS->isChecked();
    (lds ? memory_.ldsHost : memory_.searchAddress) = S(tedHost->text());
    // An LDS search takes a plain computer name, so only an endpoint search needs a valid UA URL
    // here.
    svrButton->setEnabled(lds || IsValidUaUrl(S(tedHost->text())));
}

// Copies the identity controls into choice. btnYesClick also calls it directly, to take in what
// was typed since the last tick.
void Tgetopcuaserver::Timer2Timer() {
    const bool anonymous = btAnonymous->isChecked(), user = btUserName->isChecked(),
               certificate = btCertificate->isChecked();
    if (anonymous) choice.typeConnection = "Anonymous";
    if (user) choice.typeConnection = "Password";
    if (certificate) choice.typeConnection = "Certificate";
    // With no button checked, typeConnection keeps its last value and the fields keep their
    // enabled state.
    if (anonymous || user || certificate) {
        for (QWidget* w : std::initializer_list<QWidget*>{teUserName, lblPassword, tePassword}) w->setEnabled(user);
        for (QWidget* w : std::initializer_list<QWidget*>{teCertificate, lblKey, teKey}) w->setEnabled(certificate);
    }
    authenticationChosen_ = anonymous || user || certificate;
    choice.password = S(tePassword->text());
    choice.login = S(teUserName->text());
    choice.certificate = S(teCertificate->text());
    choice.privateKey = S(teKey->text());
}

void Tgetopcuaserver::btnYesClick() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Stopped before processEvents runs, as a tick could enable the buttons while the test is
    // under way.
    StopTimers();
    for (QWidget* w : std::initializer_list<QWidget*>{btnYes, btnNo, svrButton, lvServers}) w->setEnabled(false);
    panels_.ShowOverlay(T("Попытка установления соединения"));
    QCoreApplication::processEvents();
    edServer->setText(Q(WithoutTrailingBlanks(S(edServer->text()))));
    // URL and policy travel as one text: U and P give "U - P". The same text becomes
    // choice.server, which RunUaServerSelectDialog takes apart with SplitServerText when the
    // dialog is opened with it again.
    const std::string endpoint = S(edServer->text()) + " - " + S(edPolicy->text());
    Timer2Timer();
    const int result = TestUaConnection(client_, endpoint, choice.typeConnection, choice.login, choice.password);
    const std::vector<std::string> why = client_.Messages();
    ShowStatus(why.empty() ? QString(kStatusHint) : Q(JoinedMessages(why)));
    QApplication::restoreOverrideCursor();
    panels_.HideOverlay();
    const TTestMessage message = TestConnectionMessage(result, [this](const char* l) { return Translate(l); });
    // Ask runs first, so the message is shown in either case; only agreement to a question
    // accepts, and closing a plain notice leaves the dialog open.
    const bool accepted = Ask(message.text, message.question) && message.question;
    for (QWidget* w : std::initializer_list<QWidget*>{svrButton, lvServers, btnNo, btnYes}) w->setEnabled(true);
    StartTimers();
    if (!accepted) return;
    choice.server = endpoint;
    accept();
}

bool RunUaServerSelectDialog(TUaServerChoice& choice, const util::TUtilityContext& context, IUaClient& client,
                             TUaWindowMemory& memory) {
    Tgetopcuaserver dialog(context, client, memory);
    util::RestoreFormBounds(dialog, memory.selectBounds);
    const TEndpointText start = SplitServerText(choice.server);
    dialog.edServer->setText(Q(start.url));
    // FormShow copies memory.searchAddress and the dialog's choice into the controls when exec
    // shows the dialog, so both are set before it.
    memory.searchAddress = start.url;
    dialog.edPolicy->setText(Q(start.policy));
    dialog.choice = choice;
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    // The bounds are kept after a cancel too, as is the search address in memory; choice is
    // written back only on confirmation.
    util::RememberFormBounds(dialog, memory.selectBounds);
    if (confirmed) choice = dialog.choice;
    return confirmed;
}

}  // namespace qrv::opcuaimport
