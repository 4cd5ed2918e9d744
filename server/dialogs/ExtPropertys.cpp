#include "dialogs/ExtPropertys.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "dialogs/core/ExtPropertyEntry.h"

namespace qrv::dialogs {

namespace {

QFont Verdana10() {
    QFont font("Verdana", 10);
    return font;
}

}  // namespace

// TfrmChooseTypeProperty

TfrmChooseTypeProperty::TfrmChooseTypeProperty(IDialogHost& host, TDialogPlacement& placement)
    : TDialogFrame(host, placement, "") {
    setObjectName("frmChooseTypeProperty");
    SetCaption(this, "Выбор типа свойства");
    auto* layout = new QVBoxLayout(this);
    auto* nameLabel = new QLabel(this);
    teNameProperty = new QLineEdit(this);
    teNameProperty->setObjectName("teNameProperty");
    auto* descriptionLabel = new QLabel(this);
    teDescriptionProperty = new QLineEdit(this);
    teDescriptionProperty->setObjectName("teDescriptionProperty");
    SetCaption(nameLabel, "Имя");
    SetCaption(descriptionLabel, "Описание");
    for (QWidget* widget : std::initializer_list<QWidget*>{nameLabel, teNameProperty, descriptionLabel,
                                                           teDescriptionProperty})
        layout->addWidget(widget);
    rgrTypePropertys = new QGroupBox(this);
    SetCaption(rgrTypePropertys, "Тип свойства");
    auto* types = new QVBoxLayout(rgrTypePropertys);
    Types = new QButtonGroup(this);
    const char* items[] = {"Ложь/Истина", "Целое число", "Число с плавающей запятой", "Строка", "Пароль",
                           "Скрывать/Показывать свойства"};
    for (int i = 0; i < 6; ++i) {
        auto* item = new QRadioButton(rgrTypePropertys);
        SetCaption(item, items[i]);
        Types->addButton(item, i);
        types->addWidget(item);
    }
    layout->addWidget(rgrTypePropertys);
    auto* buttons = new QHBoxLayout;
    btnYes = new QPushButton(this);
    btnNo = new QPushButton(this);
    SetCaption(btnYes, "Да");
    SetCaption(btnNo, "Нет");
    buttons->addStretch();
    buttons->addWidget(btnYes);
    buttons->addWidget(btnNo);
    layout->addLayout(buttons);
    connect(btnYes, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnNo, &QPushButton::clicked, this, &QDialog::reject);
    SetItemIndex(0);
}

int TfrmChooseTypeProperty::ItemIndex() const { return Types->checkedId(); }

void TfrmChooseTypeProperty::SetItemIndex(int index) { Types->button(index)->setChecked(true); }

int ChooseExtPropertyType(IDialogHost& host, std::string& name, std::string& description,
                          const std::string& typeText) {
    static TDialogPlacement placement;
    TfrmChooseTypeProperty form(host, placement);
    form.teNameProperty->setText(QString::fromStdString(name));
    form.teDescriptionProperty->setText(QString::fromStdString(description));
    form.SetItemIndex(std::max(ExtPropertyTypeCode(typeText), 0));
    if (form.Run() != QDialog::Accepted) return -1;
    name = form.teNameProperty->text().toStdString();
    description = form.teDescriptionProperty->text().toStdString();
    return form.ItemIndex();
}

// TfrmExtPropertys

TfrmExtPropertys::TfrmExtPropertys(const TDialogServices& services, TDialogPlacement& placement,
                                   config::TPropertyList& element)
    : TDialogFrame(*services.Host, placement, ""),
      services_(services),
      translator_(*services.Host),
      element_(element) {
    setObjectName("frmExtPropertys");
    setFont(Verdana10());
    setSizeGripEnabled(true);
    resize(700, 420);
    SetCaption(this, "Редактирование дополнительных свойств");
    auto* layout = new QVBoxLayout(this);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    pnlPropertys = new QLabel(left);
    pnlPropertys->setObjectName("pnlPropertys");
    SetCaption(pnlPropertys, "Cвойства");
    tvPropertys = new QTreeWidget(left);
    tvPropertys->setObjectName("tvPropertys");
    tvPropertys->setHeaderHidden(true);
    tvPropertys->setSelectionBehavior(QAbstractItemView::SelectRows);
    leftLayout->addWidget(pnlPropertys);
    leftLayout->addWidget(tvPropertys, 1);
    auto* right = new QWidget(splitter);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    pnlAttributes = new QLabel(right);
    pnlAttributes->setObjectName("pnlAttributes");
    pnlVPT = new QWidget(right);
    pnlVPT->setObjectName("pnlVPT");
    auto* gridLayout = new QVBoxLayout(pnlVPT);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    Grid = new config::TVirtualPropertyTree(pnlVPT, *services.GridGlobals, translator_);
    Grid->setFont(Verdana10());
    Grid->header()->setFont(Verdana10());
    Grid->SetCaptionColumnWidth(293);
    gridLayout->addWidget(Grid);
    config::TPropertyTreeOptions& options = Grid->PropertyTreeOptions();
    options.SetRangeErrorText(T("Значение  должно быть в диапазоне  %d - %d"));
    options.SetValidityErrorText(T("\"%s\" не правильное значение"));
    options.SetErrorTitle(T("Ошибка"));
    rightLayout->addWidget(pnlAttributes);
    rightLayout->addWidget(pnlVPT, 1);
    splitter->addWidget(left);
    splitter->addWidget(right);
    layout->addWidget(splitter, 1);

    auto* buttons = new QHBoxLayout;
    btnAdd = new QPushButton(this);
    btnDelete = new QPushButton(this);
    btnEdit = new QPushButton(this);
    btnDouble = new QPushButton(this);
    btnYes = new QPushButton(this);
    btnNo = new QPushButton(this);
    const std::pair<QPushButton*, const char*> captions[] = {
        {btnAdd, "Добавить"}, {btnDelete, "Удалить"}, {btnEdit, "Редактировать"}, {btnDouble, "Дублировать"},
        {btnYes, "Сохранить и выйти"}, {btnNo, "Выйти без сохранения"}};
    for (const auto& [button, caption] : captions) {
        SetCaption(button, caption);
        button->setAutoDefault(false);
    }
    for (QPushButton* button : {btnAdd, btnDelete, btnEdit, btnDouble}) buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(btnYes);
    buttons->addWidget(btnNo);
    layout->addLayout(buttons);

    Choose = [this](std::string& name, std::string& description, const std::string& type) {
        return ChooseExtPropertyType(Host(), name, description, type);
    };
    connect(btnAdd, &QPushButton::clicked, this, &TfrmExtPropertys::btnAddClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmExtPropertys::btnDeleteClick);
    connect(btnEdit, &QPushButton::clicked, this, &TfrmExtPropertys::btnEditClick);
    connect(btnDouble, &QPushButton::clicked, this, &TfrmExtPropertys::btnDoubleClick);
    connect(btnYes, &QPushButton::clicked, this, &TfrmExtPropertys::btnYesClick);
    connect(btnNo, &QPushButton::clicked, this, &TfrmExtPropertys::btnNoClick);
    connect(tvPropertys, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { tvPropertysChange(current); });
    connect(tvPropertys, &QTreeWidget::itemDoubleClicked, this, [this] { btnEditClick(); });
    Timer1.setInterval(100);
    connect(&Timer1, &QTimer::timeout, this, &TfrmExtPropertys::Timer1Timer);

    Editor = std::make_unique<TExtPropertyEditor>(element_, Grid->Fields());
    Editor->FormShow();
    ShowTree();
}

TfrmExtPropertys::~TfrmExtPropertys() = default;

void TfrmExtPropertys::showEvent(QShowEvent* event) {
    TDialogFrame::showEvent(event);
    ShowTree();
}

TExtPropertyMessage TfrmExtPropertys::Message() {
    return [this](const std::string& literal) { Host().ShowServerMessage(T(literal)); };
}

void TfrmExtPropertys::ShowTree() {
    updating_ = true;
    tvPropertys->clear();
    auto* root = new QTreeWidgetItem(tvPropertys, {QString::fromStdString(Editor->ElementName())});
    for (const std::string& name : Editor->EntryNames()) new QTreeWidgetItem(root, {QString::fromStdString(name)});
    tvPropertys->expandAll();
    const int selected = Editor->Selected();
    tvPropertys->setCurrentItem(selected < 0 ? root : root->child(selected));
    tvPropertys->scrollToItem(tvPropertys->currentItem());
    updating_ = false;
    pnlAttributes->setText(QString::fromStdString(Editor->AttributesHeader()));
    const bool entry = Editor->EntryButtonsEnabled();
    for (QPushButton* button : {btnDelete, btnEdit, btnDouble}) button->setEnabled(entry);
    if (Editor->TimerEnabled()) Timer1.start();
    else Timer1.stop();
}

void TfrmExtPropertys::tvPropertysChange(QTreeWidgetItem* current) {
    if (updating_) return;
    // The grid takes the focus first, so an open edit commits.
    Grid->setFocus();
    Timer1.stop();
    const int entry = current && current->parent() ? current->parent()->indexOfChild(current) : -1;
    Editor->SelectionChanged(entry);
    ShowTree();
    tvPropertys->setFocus();
}

void TfrmExtPropertys::Timer1Timer() { Editor->Timer1Timer(); }

void TfrmExtPropertys::btnAddClick() {
    Editor->btnAddClick(Choose, Message());
    ShowTree();
}

void TfrmExtPropertys::btnEditClick() {
    Editor->btnEditClick(Choose, Message());
    ShowTree();
    tvPropertys->setFocus();
}

void TfrmExtPropertys::btnDoubleClick() {
    Editor->btnDoubleClick();
    ShowTree();
}

void TfrmExtPropertys::btnDeleteClick() {
    Timer1.stop();
    Editor->btnDeleteClick();
    ShowTree();
}

void TfrmExtPropertys::btnYesClick() {
    Timer1.stop();
    // An edit still open in the grid commits as the grid loses the focus.
    btnYes->setFocus();
    IDialogHost& host = Host();
    Editor->Save({[&host] { host.SetModifiedBeforeChange(); }, [&host] { host.SetModifiedAfterChange(); }});
    accept();
}

void TfrmExtPropertys::btnNoClick() {
    Timer1.stop();
    reject();
}

void TfrmExtPropertys::YesHandler() {
    QWidget* focus = QApplication::focusWidget();
    if (focus && Grid->isAncestorOf(focus)) {
        tvPropertys->setFocus();
        return;
    }
    btnYesClick();
}

bool TfrmExtPropertys::PreviewKey(QKeyEvent* event) {
    if (QApplication::focusWidget() != tvPropertys) return false;
    if (event->key() == Qt::Key_Delete && btnDelete->isEnabled()) {
        btnDeleteClick();
        return true;
    }
    if (event->modifiers() & Qt::ControlModifier && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        if (Editor->MoveSelected(event->key() == Qt::Key_Up ? -1 : 1)) ShowTree();
        tvPropertys->setFocus();
        return true;
    }
    return false;
}

void EditExtPropertys(const TDialogServices& services, config::TPropertyList& element) {
    static TDialogPlacement placement;
    TfrmExtPropertys form(services, placement, element);
    form.Run();
}

}  // namespace qrv::dialogs
