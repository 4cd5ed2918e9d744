#include "nodeview/widgets/ChooseTypeProperty.h"

#include <QGroupBox>
#include <memory>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "nodeview/DMProp.h"
#include "nodeview/widgets/FrmCombo.h"
#include "nodeview/widgets/FrmComboData.h"
#include "nodeview/widgets/NodeViewView.h"

namespace qrv::drivercraft {
namespace {

QString Tr(const ProgramServices& services, const char* literal) {
    return QString::fromStdString(services.TranslateText(literal));
}

}  // namespace

TpcfChooseTypeProperty::TpcfChooseTypeProperty(const ProgramServices& services, QWidget* parent) : QDialog(parent) {
    setWindowTitle(Tr(services, "Выбор типа свойства"));
    resize(418, 273);
    auto* layout = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox(this);
    auto* box = new QVBoxLayout(GroupBox1);
    MyPropPanel = new QWidget(GroupBox1);
    box->addWidget(MyPropPanel);
    layout->addWidget(GroupBox1);
    pnlBottom = new QWidget(this);
    pnlBottom->setFixedHeight(41);
    auto* buttons = new QHBoxLayout(pnlBottom);
    btnYes = new QPushButton(Tr(services, "Готово"), pnlBottom);
    btnYes->setEnabled(false);
    btnNo = new QPushButton(Tr(services, "Отмена"), pnlBottom);
    buttons->addStretch();
    buttons->addWidget(btnYes);
    buttons->addWidget(btnNo);
    layout->addWidget(pnlBottom);
    connect(btnYes, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnNo, &QPushButton::clicked, this, &QDialog::reject);
}

bool TPropertyTypeChooser::ChoosePropertyType(PropertySettings& settings) {
    TpcfChooseTypeProperty dialog(services_, parent_);
    util::RestoreFormBounds(dialog, Bounds);
    TDMProp nodeview(state_, services_);
    dialog.btnYes->setEnabled(mode_ == 1);
    auto enableDone = [&dialog] { dialog.btnYes->setEnabled(true); };
    nodeview.CreateNodeView(enableDone);
    state_.EnableChooserDone = enableDone;
    // Goes before the nodeview whose page it shows.
    const std::unique_ptr<TNodeViewView> view(new TNodeViewView(nodeview, fonts_, dialog.MyPropPanel));
    nodeview.ShowPropertyPage(settings);
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    nodeview.FreeNodeView();
    state_.EnableChooserDone = nullptr;
    util::RememberFormBounds(dialog, Bounds);
    return confirmed;
}

bool TChoiceForms::RunChoiceDialog(std::vector<std::string>& lines) {
    TfrmCombo form(services_, parent_);
    form.SetLines(lines);
    if (form.exec() != QDialog::Accepted) return false;
    lines = form.Lines();
    return true;
}

bool TChoiceForms::RunSyncDialog(SyncStringEditor& editor) {
    TfrmComboData form(editor, services_, parent_);
    return form.exec() == QDialog::Accepted;
}

}  // namespace qrv::drivercraft
