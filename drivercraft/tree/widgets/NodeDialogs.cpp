/*
 * Two modal dialogs, one asking for a number of copies and one for a choice of tags, each with a
 * function that shows it and returns the answer. Both functions restore the window's placement,
 * run the dialog and remember the placement, which lasts until the program ends. Refusal is
 * reported in the answer itself, as 0 copies or an empty choice. The tag dialog leaves the logic
 * to a NodesOperationChoice, whose items its tree items match by index.
 */
#include "tree/widgets/NodeDialogs.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qrv::drivercraft {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

struct Placement {
    int Left = -1, Top = -1, Width = -1, Height = -1;
};

// -1 means not remembered: a missing coordinate keeps the form's own, and the size is set only
// when both parts are known.
void Restore(QWidget& form, const Placement& p) {
    if (p.Left != -1 || p.Top != -1) form.move(p.Left != -1 ? p.Left : form.x(), p.Top != -1 ? p.Top : form.y());
    if (p.Width != -1 && p.Height != -1) form.resize(p.Width, p.Height);
}

void Remember(const QWidget& form, Placement& p, bool size) {
    p.Left = form.x();
    p.Top = form.y();
    if (size) {
        p.Width = form.width();
        p.Height = form.height();
    }
}

Placement duplicatePlacement;
Placement nodesPlacement;

}  // namespace

TDOUBLETEGFRM::TDOUBLETEGFRM(const ProgramServices& services, QWidget* parent) : QDialog(parent) {
    setObjectName("DOUBLETEGFRM");
    setWindowTitle(Q(services.TranslateText("Дублирование тега")));
    // The hints leave a title bar without a close button, so the dialog is left through its
    // buttons or keys.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(Q(services.TranslateText("Количество копий")), this);
    label->setObjectName("lblCountCopy");
    cspeCountCopy = new QSpinBox(this);
    cspeCountCopy->setObjectName("cspeCountCopy");
    // The minimum of 1 leaves 0 free to mean refusal in AskDuplicateCount.
    cspeCountCopy->setRange(1, 999);
    cspeCountCopy->setValue(1);
    row->addWidget(label);
    row->addWidget(cspeCountCopy);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    btYes = new QPushButton(Q(services.TranslateText("Да")), this);
    btYes->setObjectName("btYes");
    btNo = new QPushButton(Q(services.TranslateText("Нет")), this);
    btNo->setObjectName("btNo");
    // An auto-default button clicks itself on Enter, and "Нет" has the focus at opening, so Enter
    // would refuse instead of reaching keyPressEvent.
    btYes->setAutoDefault(false);
    btNo->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(btYes);
    buttons->addWidget(btNo);
    layout->addLayout(buttons);
    // Ties the window to its size hint, which is why only its position is remembered.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(btYes, &QPushButton::clicked, this, &QDialog::accept);
    connect(btNo, &QPushButton::clicked, this, &QDialog::reject);
}

// Enter accepts wherever this handler receives it, even with the focus on "Нет".
void TDOUBLETEGFRM::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return accept();
    if (event->key() == Qt::Key_Escape) return reject();
    QDialog::keyPressEvent(event);
}

// The focus is set on every showing, so Space pressed straight away refuses.
void TDOUBLETEGFRM::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    btNo->setFocus();
}

int AskDuplicateCount(const ProgramServices& services, QWidget* parent) {
    TDOUBLETEGFRM form(services, parent);
    Restore(form, duplicatePlacement);
    const int result = form.exec();
    // Without the size flag, width and height stay at -1 and Restore never resizes this dialog.
    Remember(form, duplicatePlacement, false);
    return result == QDialog::Accepted ? form.cspeCountCopy->value() : 0;
}

TfrmAddDelTegsFromWork::TfrmAddDelTegsFromWork(TreeNode* parent, int operation, const ProgramServices& services,
                                               QWidget* owner)
    : QDialog(owner), choice_(parent, operation) {
    setObjectName("frmAddDelTegsFromWork");
    resize(356, 390);
    // The caption is empty for a null parent or an operation outside 0 to 2; the fixed title then
    // stands in, and such a choice yields no nodes.
    setWindowTitle(Q(services.TranslateText(choice_.Caption().empty() ? "Включение тегов в работу"
                                                                       : choice_.Caption().c_str())));
    auto* layout = new QVBoxLayout(this);
    tvTegs = new QTreeWidget(this);
    tvTegs->setObjectName("tvTegs");
    tvTegs->setHeaderHidden(true);
    tvTegs->setIndentation(19);
    layout->addWidget(tvTegs);
    auto* bottom = new QHBoxLayout;
    btnYes = new QPushButton(Q(services.TranslateText("Да")), this);
    btnYes->setObjectName("btnYes");
    btnNo = new QPushButton(Q(services.TranslateText("Нет")), this);
    btnNo->setObjectName("btnNo");
    bottom->addStretch();
    bottom->addWidget(btnYes);
    bottom->addWidget(btnNo);
    layout->addLayout(bottom);

    filling_ = true;
    std::vector<QTreeWidgetItem*> parents;
    for (const NodesOperationItem& entry : choice_.Items()) {
        // The level equals the number of ancestors to keep: a level 2 entry keeps two and hangs
        // under the level 1 item, and level 0 has no parent. It needs the items in pre-order.
        parents.resize(size_t(entry.Level));
        auto* item = parents.empty() ? new QTreeWidgetItem(tvTegs) : new QTreeWidgetItem(parents.back());
        item->setText(0, Q(entry.Text));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        items_.push_back(item);
        parents.push_back(item);
    }
    tvTegs->expandAll();
    filling_ = false;
    connect(tvTegs, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) { ItemChanged(item); });
    connect(btnYes, &QPushButton::clicked, this, [this] {
        // Taken only on "Да", so the caller can return Result without checking how the dialog
        // ended.
        Result = choice_.Chosen();
        accept();
    });
    connect(btnNo, &QPushButton::clicked, this, &QDialog::reject);
}

// Sends the toggle to the choice and redraws all boxes from it. The state spreads downwards only:
// clearing a tag below a ticked one leaves the upper one ticked and therefore chosen.
void TfrmAddDelTegsFromWork::ItemChanged(QTreeWidgetItem* item) {
    if (filling_) return;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i] != item) continue;
        choice_.SetSubtreeChecked(i, item->checkState(0) == Qt::Checked);
        // setCheckState emits itemChanged synchronously; the flag stops the redraw from being
        // handled as further clicks.
        filling_ = true;
        for (size_t j = 0; j < items_.size(); ++j)
            items_[j]->setCheckState(0, choice_.Items()[j].Checked ? Qt::Checked : Qt::Unchecked);
        filling_ = false;
        return;
    }
}

std::vector<TreeNode*> ShowNodesOperationDialog(TreeNode* parent, int operation, const ProgramServices& services,
                                                QWidget* owner) {
    TfrmAddDelTegsFromWork form(parent, operation, services, owner);
    Restore(form, nodesPlacement);
    form.exec();
    Remember(form, nodesPlacement, true);
    return form.Result;
}

}  // namespace qrv::drivercraft
