#include "nodeview/widgets/FrmComboData.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "nodeview/widgets/CheckedComboBox.h"

namespace qrv::drivercraft {
namespace {

QString Tr(const ProgramServices& services, const char* literal) {
    return QString::fromStdString(services.TranslateText(literal));
}

TCheckedComboBox* AddList(QVBoxLayout* layout, const QString& caption, CheckedList& list, QWidget* parent) {
    layout->addWidget(new QLabel(caption, parent));
    auto* box = new TCheckedComboBox(list, parent);
    layout->addWidget(box);
    return box;
}

}  // namespace

TfrmComboData::TfrmComboData(SyncStringEditor& editor, const ProgramServices& services, QWidget* parent)
    : QDialog(parent), editor_(editor) {
    setWindowTitle(Tr(services, "Редактирование строки cинхронизации"));
    resize(674, 513);
    auto* layout = new QVBoxLayout(this);
    auto* split = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(split);

    auto* pnlVPT = new QGroupBox(Tr(services, "Строка выбора"), split);
    auto* choices = new QVBoxLayout(pnlVPT);
    ChoiceTree = new QListWidget(pnlVPT);
    ChoiceTree->setFont(QFont("Verdana", 10));
    choices->addWidget(ChoiceTree);
    for (const SyncNode& node : editor_.Nodes) ChoiceTree->addItem(QString::fromStdString(node.Choice));

    auto* right = new QSplitter(Qt::Vertical, split);
    auto* pnlInScrollBox = new QWidget(right);
    auto* lists = new QVBoxLayout(pnlInScrollBox);
    cbDataType = AddList(lists, Tr(services, "Синхронизация типа"), editor_.Types, pnlInScrollBox);
    cbAccess = AddList(lists, Tr(services, "Синхронизация доступа"), editor_.Access, pnlInScrollBox);
    cbArchive = AddList(lists, Tr(services, "Синхронизация архивации"), editor_.Archive, pnlInScrollBox);
    lists->addStretch();
    auto* pnlHideProperties = new QGroupBox(Tr(services, "Скрываемые свойства"), right);
    auto* hidden = new QVBoxLayout(pnlHideProperties);
    chbProp = new QListWidget(pnlHideProperties);
    hidden->addWidget(chbProp);
    for (size_t i = 0; i < editor_.Properties.size(); ++i) {
        auto* entry = new QListWidgetItem(QString::fromStdString(editor_.Properties[i]), chbProp);
        Qt::ItemFlags flags = Qt::ItemIsUserCheckable;
        if (int(i) != editor_.DisabledProperty) flags |= Qt::ItemIsEnabled;
        entry->setFlags(flags);
        entry->setCheckState(Qt::Unchecked);
    }
    split->setSizes({208, 466});

    auto* buttons = new QHBoxLayout();
    btAdd = new QPushButton(Tr(services, "Добавить"), this);
    btAdd->hide();
    btnNo = new QPushButton(Tr(services, "Отмена"), this);
    btnYes = new QPushButton(Tr(services, "Готово"), this);
    buttons->addWidget(btAdd);
    buttons->addStretch();
    buttons->addWidget(btnNo);
    buttons->addWidget(btnYes);
    layout->addLayout(buttons);

    cbDataType->SetChanged([this] { editor_.TypeChanged(); });
    cbAccess->SetChanged([this] { editor_.AccessChanged(); });
    cbArchive->SetChanged([this] { editor_.ArchiveChanged(); });
    connect(ChoiceTree, &QListWidget::currentRowChanged, this, [this](int row) { SelectChoice(row); });
    connect(chbProp, &QListWidget::itemChanged, this, [this](QListWidgetItem* entry) {
        if (!showing_) editor_.SetPropertyChecked(size_t(chbProp->row(entry)), entry->checkState() == Qt::Checked);
    });
    connect(btnNo, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnYes, &QPushButton::clicked, this, &QDialog::accept);
    if (!editor_.Nodes.empty()) ChoiceTree->setCurrentRow(0);
    ShowDetails();
}

void TfrmComboData::SelectChoice(int row) {
    if (row < 0) return;
    if (ChoiceTree->currentRow() != row) return ChoiceTree->setCurrentRow(row);
    editor_.SelectNode(row);
    ShowDetails();
}

void TfrmComboData::ShowDetails() {
    showing_ = true;
    for (TCheckedComboBox* list : {cbDataType, cbAccess, cbArchive}) list->Refill();
    for (int row = 0; row < chbProp->count(); ++row)
        chbProp->item(row)->setCheckState(editor_.PropertyChecked[size_t(row)] ? Qt::Checked : Qt::Unchecked);
    showing_ = false;
}

}  // namespace qrv::drivercraft
