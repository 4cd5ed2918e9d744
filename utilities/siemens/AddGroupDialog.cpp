#include "AddGroupDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "GroupNameRules.h"

namespace qrv::siemens {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// One run of the dialog: shown until a valid name or cancel.
std::optional<std::pair<std::string, std::string>> RunLoop(TADDGROUPFRM& form, const util::TUtilityContext& context,
                                                           TAddGroupMemory& memory, bool clearComment) {
    while (true) {
        if (memory.position.left != -1) form.move(memory.position.left, memory.position.top);
        if (clearComment) memory.DialogComment.clear();
        const bool confirmed = form.exec() == QDialog::Accepted;
        memory.position.left = form.x();
        memory.position.top = form.y();
        if (!confirmed) return std::nullopt;
        const TGroupNameCheck check = CheckGroupName(form.EDTNameGroup->text().toStdString());
        memory.DialogComment = form.EDTCommentGroup->text().toStdString();
        if (check.refusal) {
            context.showMessage(context.Translate(check.refusal));
            continue;
        }
        memory.DialogName = check.name;
        return std::pair{memory.DialogName, memory.DialogComment};
    }
}

}  // namespace

TADDGROUPFRM::TADDGROUPFRM(const util::TUtilityContext& context, QWidget* parent) : QDialog(parent) {
    setObjectName("ADDGROUPFRM");
    setFont(QFont("Verdana", 10));
    resize(392, 120);
    const auto T = [&context](const char* literal) { return Q(context.Translate(literal)); };
    setWindowTitle(T("Переименовать"));
    Label1 = new QLabel(T("Имя"), this);
    EDTNameGroup = new QLineEdit(this);
    EDTNameGroup->setMaxLength(kGroupNameMaxLength);
    Label2 = new QLabel(T("Комментарий"), this);
    EDTCommentGroup = new QLineEdit(this);
    EDTCommentGroup->setMaxLength(kGroupNameMaxLength);
    btYes = new QPushButton(T("Готово"), this);
    btNo = new QPushButton(T("Отмена"), this);
    btYes->setAutoDefault(false);
    btNo->setAutoDefault(false);
    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(EDTNameGroup, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(EDTCommentGroup, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btYes);
    buttons->addWidget(btNo);
    grid->addLayout(buttons, 2, 0, 1, 2);
    setTabOrder(EDTNameGroup, btYes);
    setTabOrder(btYes, btNo);
    setTabOrder(btNo, EDTCommentGroup);
    connect(btYes, &QPushButton::clicked, this, &QDialog::accept);
    connect(btNo, &QPushButton::clicked, this, &QDialog::reject);
}

void TADDGROUPFRM::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!selectAll) return;
    EDTNameGroup->setFocus();
    EDTNameGroup->selectAll();
}

void TADDGROUPFRM::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape: reject(); return;
        case Qt::Key_Return:
        case Qt::Key_Enter: accept(); return;
        default: QDialog::keyPressEvent(event);
    }
}

std::optional<std::pair<std::string, std::string>> RunAddGroupDialog(const std::string& proposal,
                                                                      const util::TUtilityContext& context,
                                                                      TAddGroupMemory& memory) {
    TADDGROUPFRM form(context);
    form.setWindowTitle(Q(context.Translate("Добавить")));
    form.EDTNameGroup->setText(Q(proposal));
    return RunLoop(form, context, memory, true);
}

std::optional<std::pair<std::string, std::string>> RunRenameGroupDialog(const std::string& name,
                                                                         const std::string& comment,
                                                                         const util::TUtilityContext& context,
                                                                         TAddGroupMemory& memory) {
    TADDGROUPFRM form(context);
    form.EDTNameGroup->setText(Q(name));
    form.EDTCommentGroup->setText(Q(comment));
    form.selectAll = true;
    return RunLoop(form, context, memory, false);
}

bool ShowInfoDialog(const std::string& text, const util::TUtilityContext& context) {
    QMessageBox box(QMessageBox::Information, Q(context.name), Q(text), QMessageBox::Ok | QMessageBox::Cancel);
    box.button(QMessageBox::Ok)->setText(Q(context.Translate("Да")));
    box.button(QMessageBox::Cancel)->setText(Q(context.Translate("Отмена")));
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    return box.exec() == QMessageBox::Ok;
}

}  // namespace qrv::siemens
