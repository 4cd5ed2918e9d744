#include "dialogs/EntryForms.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QVBoxLayout>
#include <memory>

#include "config/ConfigMarkers.h"
#include "dialogs/FieldKeyFilter.h"
#include "dialogs/core/PasswordEntry.h"
#include "dialogs/core/TagCopies.h"

namespace qrv::dialogs {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QPushButton* Button(QWidget* parent, const char* name, const char* text) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

void FixedFrame(QDialog* dialog) {
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

QFont VerdanaPixels(int pixels) {
    QFont font("Verdana");
    font.setPixelSize(pixels);
    return font;
}

constexpr const char* kAddSubDeviceHelp = "HELP/brelvanopc.chm::/Dialog_parametrov_gruppw_tegov.htm";

}  // namespace

TNameForm::TNameForm(TDialogsContext& context, TDialogPlacement& placement, std::string helpTopic,
                     const char* caption, int maxLength, QSize clientSize, bool translated, int fontPointSize)
    : TDialogFrame(context.Host, placement, std::move(helpTopic)) {
    FixedFrame(this);
    if (fontPointSize > 0) setFont(QFont("Verdana", fontPointSize));
    setWindowTitle(QString::fromUtf8(caption));
    EDTNameGroup = new QLineEdit(this);
    EDTNameGroup->setObjectName("EDTNameGroup");
    EDTNameGroup->setMaxLength(maxLength);
    btYes = Button(this, "btYes", "Да");
    btNo = Button(this, "btNo", "Нет");
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(EDTNameGroup, 1);
    layout->addWidget(btYes);
    layout->addWidget(btNo);
    resize(clientSize);
    connect(btYes, &QPushButton::clicked, this, [this] { btYesClick(); });
    connect(btNo, &QPushButton::clicked, this, [this] { btNoClick(); });
    if (translated) {
        SetCaption(this, caption);
        SetCaption(btYes, "Да");
        SetCaption(btNo, "Нет");
    }
}

void TNameForm::showEvent(QShowEvent* event) {
    TDialogFrame::showEvent(event);
    if (SelectAllOnShow) {
        EDTNameGroup->setFocus();
        EDTNameGroup->selectAll();
    }
}

TADDGROUPFRM::TADDGROUPFRM(TDialogsContext& c)
    : TNameForm(c, c.GroupNamePlacement, "", "Имя группы", 249, {393, 69}, true, 10) {}
TADDSUBDEVFRM::TADDSUBDEVFRM(TDialogsContext& c)
    : TNameForm(c, c.SubDeviceNamePlacement, kAddSubDeviceHelp, "Имя подустройства", 79, {393, 71}, false, 10) {}
TRENCOMMNODEFRM::TRENCOMMNODEFRM(TDialogsContext& c)
    : TNameForm(c, c.CommNodeRenamePlacement, "", "Имя коммуникационного узла", 249, {393, 69}, true, 0) {}
TRENDEVFRM::TRENDEVFRM(TDialogsContext& c)
    : TNameForm(c, c.DeviceRenamePlacement, "", "Имя устройства", 249, {393, 69}, true, 0) {}
TRENSUBDEVFRM::TRENSUBDEVFRM(TDialogsContext& c)
    : TNameForm(c, c.SubDeviceRenamePlacement, "", "Имя подустройства", 79, {393, 69}, false, 0) {}
TRENTEGFRM::TRENTEGFRM(TDialogsContext& c)
    : TNameForm(c, c.TagRenamePlacement, "", "Имя тега", 249, {393, 69}, true, 0) {}

TEditPassword::TEditPassword(TDialogsContext& context, const TPasswordFormSetup& setup)
    : TDialogFrame(context.Host, context.PasswordPlacement, kPasswordHelpTopic), context_(context) {
    FixedFrame(this);
    setFont(VerdanaPixels(13));
    setWindowTitle(QString::fromUtf8("Разрешение редактирования"));
    Label1 = new QLabel(QString::fromUtf8("Пароль"), this);
    tePassword = new QLineEdit(this);
    tePassword->setObjectName("tePassword");
    Label2 = new QLabel(QString::fromUtf8("Подтверждение"), this);
    tePod = new QLineEdit(this);
    tePod->setObjectName("tePod");
    for (QLineEdit* box : {tePassword, tePod}) {
        box->setEchoMode(QLineEdit::Password);
        box->setStyleSheet("lineedit-password-character: 42");  // "*"
    }
    chbVisible = new QCheckBox(QString::fromUtf8("Показывать"), this);
    chbVisible->setObjectName("chbVisible");
    chbHex = new QCheckBox("Hex", this);
    chbHex->setObjectName("chbHex");
    btYes = Button(this, "btYes", "Да");
    No = Button(this, "No", "Нет");
    btnDisableEdit = Button(this, "btnDisableEdit", "Запрет редактирования");
    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(tePassword, 0, 1);
    grid->addWidget(chbVisible, 0, 2);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(tePod, 1, 1);
    grid->addWidget(chbHex, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnDisableEdit);
    buttons->addStretch(1);
    buttons->addWidget(btYes);
    buttons->addWidget(No);
    grid->addLayout(buttons, 2, 0, 1, 3);
    resize(385, 130);

    Label2->setVisible(setup.ShowConfirmation);
    tePod->setVisible(setup.ShowConfirmation);
    chbVisible->setVisible(setup.ShowVisible);
    chbHex->setVisible(setup.ShowHex);
    btnDisableEdit->setVisible(setup.ShowDisableEdit);
    chbHex->setChecked(setup.HexTicked);
    tePassword->setText(Q(setup.Password));

    for (QLineEdit* box : {tePassword, tePod})
        new TFieldKeyFilter(box, [this](QKeyEvent* event) {
            const QString text = event->text();
            if (!chbHex->isChecked() || text.isEmpty() || event->key() == Qt::Key_Tab ||
                event->key() == Qt::Key_Backtab)
                return false;
            for (QChar c : text)
                if (!PasswordCharAllowed(true, c.unicode())) return true;
            return false;
        });
    connect(chbVisible, &QCheckBox::toggled, this, [this](bool shown) {
        for (QLineEdit* box : {tePassword, tePod}) box->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    });
    connect(chbHex, &QCheckBox::toggled, this, [this] {
        tePassword->clear();
        tePod->clear();
    });
    connect(btYes, &QPushButton::clicked, this, [this] { btYesClick(); });
    connect(No, &QPushButton::clicked, this, [this] { NoClick(); });
    connect(btnDisableEdit, &QPushButton::clicked, this, [this] { btnDisableEditClick(); });
    SetCaption(this, "Ввод пароля");
    SetCaption(Label1, "Пароль");
    SetCaption(Label2, "Подтверждение");
    SetCaption(chbVisible, "Показывать");
    SetCaption(btYes, "Да");
    SetCaption(No, "Нет");
    SetCaption(btnDisableEdit, "Запрет редактирования");
}

void TEditPassword::btnDisableEditClick() {
    if (!ConfirmDisableEdit(context_)) return;
    tePassword->setText(config::kPermanentLockMarker);
    tePod->setText(config::kPermanentLockMarker);
    accept();
}


QVariant TCopyManyModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || size_t(index.row()) >= rows_.size()) return {};
    const TCopyManyRow& row = rows_[size_t(index.row())];
    return Q(index.column() == 0 ? row.Name : row.Comment);
}

QVariant TCopyManyModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 1) return {};
    return captions_[section];
}

TCopyMany::TCopyMany(TDialogsContext& context, const std::vector<TCopyManyRow>& rows, int mode)
    : TDialogFrame(context.Host, context.CopyManyPlacement, CopyManyHelpTopic(mode)),
      Model(rows, Q(context.T("Имя")), Q(context.T("Комментарий"))) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QString::fromUtf8("Копировать несколько..."));
    lvProtocol = new QTableView(this);
    lvProtocol->setObjectName("lvProtocol");
    lvProtocol->setModel(&Model);
    lvProtocol->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvProtocol->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvProtocol->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvProtocol->setShowGrid(true);
    lvProtocol->verticalHeader()->hide();
    lvProtocol->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lvProtocol->horizontalHeader()->resizeSection(0, 200);
    lvProtocol->horizontalHeader()->setStretchLastSection(true);
    btnSelectAll = Button(this, "btnSelectAll", "Выделить");
    btnSelectAll->setToolTip(QString::fromUtf8("Выделить все элементы"));
    btnUnselectAll = Button(this, "btnUnselectAll", "Отменить");
    btnUnselectAll->setToolTip(QString::fromUtf8("Отменить выделение"));
    btYes = Button(this, "btYes", "Готово");
    btNo = Button(this, "btNo", "Отмена");
    pupmlvProtocol = new QMenu(this);
    QFont menuFont("Verdana", 10);
    pupmlvProtocol->setFont(menuFont);
    pupmitem_SelectAll = pupmlvProtocol->addAction(QString::fromUtf8("  Выделить все"));
    pupmiUnselectAll = pupmlvProtocol->addAction(QString::fromUtf8("  Отменить все"));
    lvProtocol->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lvProtocol, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pupmlvProtocol->popup(lvProtocol->viewport()->mapToGlobal(at)); });
    connect(pupmitem_SelectAll, &QAction::triggered, this, [this] { lvProtocol->selectAll(); });
    connect(pupmiUnselectAll, &QAction::triggered, this, [this] { lvProtocol->clearSelection(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lvProtocol, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSelectAll);
    buttons->addWidget(btnUnselectAll);
    buttons->addStretch(1);
    buttons->addWidget(btYes);
    buttons->addWidget(btNo);
    layout->addLayout(buttons);
    resize(520, 420);
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { btnSelectAllClick(); });
    connect(btnUnselectAll, &QPushButton::clicked, this, [this] { btnUnselectAllClick(); });
    connect(btYes, &QPushButton::clicked, this, [this] { btYesClick(); });
    connect(btNo, &QPushButton::clicked, this, [this] { btNoClick(); });
    SetCaption(this, CopyManyCaption(mode));
    SetCaption(btYes, "Готово");
    SetCaption(btNo, "Отмена");
    SetCaption(btnSelectAll, "Выделить");
    SetCaption(btnUnselectAll, "Отменить");
}

void TCopyMany::btnSelectAllClick() {
    lvProtocol->selectAll();
    lvProtocol->setFocus();
}

void TCopyMany::btnUnselectAllClick() { lvProtocol->clearSelection(); }

void TCopyMany::btYesClick() {
    Chosen.clear();
    for (const QModelIndex& row : lvProtocol->selectionModel()->selectedRows()) Chosen.push_back(size_t(row.row()));
    // Serialising a large choice takes time: the caller does it hidden.
    hide();
    accept();
}

TDOUBLETEGFRM::TDOUBLETEGFRM(TDialogsContext& context)
    : TDialogFrame(context.Host, context.DuplicatePlacement, "") {
    FixedFrame(this);
    lblCountCopy = new QLabel(QString::fromUtf8("Количество копий"), this);
    cspeCountCopy = new QSpinBox(this);
    cspeCountCopy->setObjectName("cspeCountCopy");
    cspeCountCopy->setRange(1, 999);
    cspeCountCopy->setValue(1);
    cspeCountCopy->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    btYes = Button(this, "btYes", "Да");
    btNo = Button(this, "btNo", "Нет");
    auto* layout = new QGridLayout(this);
    layout->addWidget(lblCountCopy, 0, 0);
    layout->addWidget(cspeCountCopy, 0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btYes);
    buttons->addWidget(btNo);
    layout->addLayout(buttons, 1, 0, 1, 2);
    connect(btYes, &QPushButton::clicked, this, [this] { btYesClick(); });
    connect(btNo, &QPushButton::clicked, this, [this] { btNoClick(); });
    SetCaption(this, "Дублировать");
    SetCaption(lblCountCopy, "Количество копий");
    SetCaption(btYes, "Да");
    SetCaption(btNo, "Нет");
}

void TDOUBLETEGFRM::showEvent(QShowEvent* event) {
    TDialogFrame::showEvent(event);
    // The count is what the user types: it has the keyboard, Enter still
    // answers Yes and Esc No.
    cspeCountCopy->setFocus();
    cspeCountCopy->selectAll();
}

bool TQtEntryForms::ShowNameForm(TNameFormKind kind, std::string& text, bool selectAll) {
    std::unique_ptr<TNameForm> form;
    switch (kind) {
        case TNameFormKind::CommNode: form = std::make_unique<TRENCOMMNODEFRM>(context_); break;
        case TNameFormKind::Device: form = std::make_unique<TRENDEVFRM>(context_); break;
        case TNameFormKind::SubDevice: form = std::make_unique<TRENSUBDEVFRM>(context_); break;
        case TNameFormKind::Tag: form = std::make_unique<TRENTEGFRM>(context_); break;
        case TNameFormKind::Group: form = std::make_unique<TADDGROUPFRM>(context_); break;
        case TNameFormKind::NewSubDevice: form = std::make_unique<TADDSUBDEVFRM>(context_); break;
    }
    form->EDTNameGroup->setText(Q(text));
    form->SelectAllOnShow = selectAll;
    const bool accepted = form->Run() == QDialog::Accepted;
    text = form->EDTNameGroup->text().toStdString();
    return accepted;
}

TPasswordAnswer TQtEntryForms::ShowPasswordForm(const TPasswordFormSetup& setup) {
    TEditPassword form(context_, setup);
    TPasswordAnswer answer;
    answer.Accepted = form.Run() == QDialog::Accepted;
    answer.Password = form.tePassword->text().toStdString();
    answer.Confirmation = form.tePod->text().toStdString();
    answer.HexTicked = form.chbHex->isChecked();
    return answer;
}

std::optional<std::vector<size_t>> TQtEntryForms::ShowCopyManyForm(const std::vector<TCopyManyRow>& rows, int mode) {
    TCopyMany form(context_, rows, mode);
    if (form.Run() != QDialog::Accepted) return std::nullopt;
    return form.Chosen;
}

std::optional<int> TQtEntryForms::ShowDuplicateForm() {
    TDOUBLETEGFRM form(context_);
    if (form.Run() != QDialog::Accepted) return std::nullopt;
    form.cspeCountCopy->interpretText();
    return form.cspeCountCopy->value();
}

void TQtEntryForms::ShowCaptionedBox(const std::string& caption, const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, Q(caption), Q(text), QMessageBox::Ok);
    box.exec();
}

}  // namespace qrv::dialogs
