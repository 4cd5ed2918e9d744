/*
 * Runs the modal template editor and hands its result back as text. RunTemplateDialog fills a
 * Ttemplateedit, runs it, and copies the text and use word out only if the dialog was accepted. On
 * first show the template text goes through logic_ into the fields and grid rows; from then on a
 * timer reads the grid back into logic_. BuildText gathers both into TemplateText, so it has to
 * run before accept().
 */
#include "templates/widgets/TemplateEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "propertygrid/widgets/VirtualPropertyTree.h"

namespace qrv::drivercraft {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Last placement, shared by the create and edit dialogs; -1 marks a value not yet stored.
struct Bounds {
    int Left = -1, Top = -1, Width = -1, Height = -1;
} bounds;

}  // namespace

// logic_ keeps a reference to the services it is given, so it gets those of the member ports_, not
// of the parameter. ports_ must therefore stay declared before logic_.
Ttemplateedit::Ttemplateedit(const TemplateEditorPorts& ports, const DK::XML_N& attributes,
                             const DK::XML_N& deviceProperties, QWidget* parent)
    : QDialog(parent), ports_(ports), logic_(ports_.Services, attributes) {
    const auto tr = [this](const char* text) { return Q(ports_.Services.TranslateText(text)); };
    setObjectName("templateedit");
    resize(614, 637);
    setFont(QFont("Verdana", 10));
    auto* layout = new QVBoxLayout(this);

    auto* grbTemplate = new QGroupBox(tr("Шаблон"), this);
    grbTemplate->setObjectName("grbTemplate");
    QFont bold = grbTemplate->font();
    bold.setBold(true);
    grbTemplate->setFont(bold);
    auto* templateLayout = new QFormLayout(grbTemplate);
    tedNameTemplate = new QLineEdit(grbTemplate);
    tedNameTemplate->setObjectName("tedNameTemplate");
    tedNameTemplate->setReadOnly(true);
    tedNameTemplate->setEnabled(false);
    tedNameTemplate->setMaxLength(79);
    Comment = new QLineEdit(grbTemplate);
    Comment->setObjectName("Comment");
    Comment->setMaxLength(79);
    auto* lblNameTeg = new QLabel(tr("Комментарий"), grbTemplate);
    lblNameTeg->setObjectName("lblNameTeg");
    templateLayout->addRow(tedNameTemplate);
    templateLayout->addRow(lblNameTeg, Comment);
    layout->addWidget(grbTemplate);

    pnlUtil = new QWidget(this);
    pnlUtil->setObjectName("pnlUtil");
    auto* utilLayout = new QFormLayout(pnlUtil);
    chbUseUtil = new QCheckBox(tr("Использовать утилиту "), pnlUtil);
    chbUseUtil->setObjectName("chbUseUtil");
    edUtil = new QLineEdit(pnlUtil);
    edUtil->setObjectName("edUtil");
    lblProp = new QLabel(tr("Передаваемое свойство"), pnlUtil);
    lblProp->setObjectName("lblProp");
    cbProp = new QComboBox(pnlUtil);
    cbProp->setObjectName("cbProp");
    cbProp->setEditable(true);
    for (size_t i = 0; i < deviceProperties.ChildCount(); ++i)
        cbProp->addItem(Q(deviceProperties.GetChild(int(i))->GetAttribute("name")));
    cbProp->setCurrentText(QString());
    utilLayout->addRow(chbUseUtil, edUtil);
    utilLayout->addRow(lblProp, cbProp);
    layout->addWidget(pnlUtil);
    // The toggled signal fires only on a change, so the fields are hidden by hand to match the
    // unticked box.
    ShowUtilFields(false);
    connect(chbUseUtil, &QCheckBox::toggled, this, [this](bool on) { ShowUtilFields(on); });

    ownGlobals_ = PropertyGridGlobals{};
    // Without globals from the caller, the grid works on the dialog's own set.
    TemplateGrid = new TVirtualPropertyTree(this, ports_.Globals ? *ports_.Globals : ownGlobals_, ports_.Services);
    TemplateGrid->setObjectName("TemplateGrid");
    TemplateGrid->SetEditScriptFunction([this](const std::string& value) { return EditTemplateScript(value); });
    layout->addWidget(TemplateGrid, 1);

    auto* bottom = new QHBoxLayout;
    chbUseTemplate = new QCheckBox(tr("Разрешить использование"), this);
    chbUseTemplate->setObjectName("chbUseTemplate");
    btnOk = new QPushButton(tr("ОК"), this);
    btnOk->setObjectName("btnOk");
    btnNo = new QPushButton(tr("Отмена"), this);
    btnNo->setObjectName("btnNo");
    btnYes = new QPushButton(tr("Применить"), this);
    btnYes->setObjectName("btnYes");
    // Buttons in a QDialog are auto-default, so Enter could press one of them; here Enter belongs
    // to eventFilter.
    for (QPushButton* button : {btnOk, btnNo, btnYes}) button->setAutoDefault(false);
    bottom->addWidget(chbUseTemplate);
    bottom->addStretch();
    bottom->addWidget(btnOk);
    bottom->addWidget(btnNo);
    bottom->addWidget(btnYes);
    layout->addLayout(bottom);
    // The text is built first because the caller reads TemplateText once exec() has returned.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        BuildText();
        accept();
    });
    connect(btnYes, &QPushButton::clicked, this, [this] { BuildText(); });
    connect(btnNo, &QPushButton::clicked, this, &QDialog::reject);

    // Only set up here; showEvent starts it once the rows exist.
    Timer1.setInterval(100);
    connect(&Timer1, &QTimer::timeout, this, [this] { RefreshRows(); });
    // A filter on the application sees a key before the focused child does, so Enter and Escape
    // also work from inside a field.
    qApp->installEventFilter(this);
}

Ttemplateedit::~Ttemplateedit() { qApp->removeEventFilter(this); }

void Ttemplateedit::ShowUtilFields(bool shown) {
    edUtil->setVisible(shown);
    lblProp->setVisible(shown);
    cbProp->setVisible(shown);
}

// Show events come again, for example after a restore. shown_ keeps a later one from reloading the
// text over the user's edits.
void Ttemplateedit::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shown_) return;
    shown_ = true;
    if (!TemplateText.empty()) logic_.LoadTemplateText(TemplateText);
    // The utility fields of a loaded text; a new template keeps the box as set.
    if (!TemplateText.empty()) {
        chbUseUtil->setChecked(logic_.UseUtil);
        // Called outright, since setChecked emits nothing when the box already has that state.
        ShowUtilFields(logic_.UseUtil);
        Comment->setText(Q(logic_.Comment));
        edUtil->setText(Q(logic_.Util));
        cbProp->setCurrentText(Q(logic_.DeviceProperty));
        if (!logic_.Name.empty()) tedNameTemplate->setText(Q(logic_.Name));
    }
    Comment->setFocus();
    Comment->selectAll();
    // The rows are made from the working list, so the text must be loaded by now. The timer starts
    // last, so no tick reads rows that are not yet built.
    logic_.BuildTemplateRows(TemplateGrid->Fields());
    TemplateGrid->RefreshFields();
    Timer1.start();
}

// The grid is refreshed only when a switch changed and the rows were rebuilt; an ordinary tick
// just reads the values.
void Ttemplateedit::RefreshRows() {
    if (logic_.ReadTemplateRows(TemplateGrid->Fields())) TemplateGrid->RefreshFields();
}

void Ttemplateedit::BuildText() {
    // Up to one timer interval of grid edits may still be unread, so they are fetched before the
    // text is built.
    RefreshRows();
    logic_.Name = tedNameTemplate->text().toStdString();
    logic_.Comment = Comment->text().toStdString();
    logic_.UseUtil = chbUseUtil->isChecked();
    logic_.Util = edUtil->text().toStdString();
    logic_.DeviceProperty = cbProp->currentText().toStdString();
    TemplateText = logic_.BuildTemplateText();
}

// Called by the grid for a script value. The working list is brought up to date first, because
// SplitScript looks up the property's data there. For a value headed "--DATATYPE " the editor gets
// only the body, and PutBackScript restores the header. With no EditScript port the value comes
// back unchanged.
std::string Ttemplateedit::EditTemplateScript(const std::string& value) {
    RefreshRows();
    if (!ports_.EditScript) return value;
    const TemplateEditorLogic::ScriptParts parts = logic_.SplitScript(value);
    return TemplateEditorLogic::PutBackScript(parts, ports_.EditScript(parts.Body, parts.Attributes, parts.CsvField));
}

bool Ttemplateedit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !isVisible()) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Combo box popups and dialogs opened on top are windows of their own, so their Enter and
    // Escape keep their usual meaning.
    if (!widget || widget->window() != this) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Escape) {
        reject();
        return true;
    }
    // Return is the main key, Enter the one on the keypad; both take the same path as btnOk.
    // Returning true keeps the key from the focused widget.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        BuildText();
        accept();
        return true;
    }
    return false;
}

namespace {

bool RunTemplateDialog(const TemplateEditorPorts& ports, const std::string& name, std::string& templateText,
                       std::string& useTemplate, const DK::XML_N& attributes, const DK::XML_N& deviceProperties,
                       QWidget* parent, bool create) {
    Ttemplateedit form(ports, attributes, deviceProperties, parent);
    // An empty text makes showEvent skip loading, so a new template keeps the values set here.
    form.TemplateText = create ? std::string() : templateText;
    form.tedNameTemplate->setText(Q(name));
    form.chbUseUtil->setChecked(false);
    // A coordinate still at -1 keeps the form's own; on the first run the form is not moved at
    // all.
    if (bounds.Left != -1 || bounds.Top != -1)
        form.move(bounds.Left != -1 ? bounds.Left : form.x(), bounds.Top != -1 ? bounds.Top : form.y());
    if (bounds.Width != -1 && bounds.Height != -1) form.resize(bounds.Width, bounds.Height);
    // Any word other than "true" leaves the box unticked.
    form.chbUseTemplate->setChecked(useTemplate == "true");
    form.setWindowTitle(Q(ports.Services.TranslateText(create ? "Создание шаблона" : "Редактирование шаблона")));
    const bool accepted = form.exec() == QDialog::Accepted;
    // Stored before the result is checked, so a cancelled dialog is remembered too.
    bounds = {form.x(), form.y(), form.width(), form.height()};
    if (!accepted) return false;
    templateText = form.TemplateText;
    useTemplate = form.chbUseTemplate->isChecked() ? "true" : "false";
    return true;
}

}  // namespace

bool RunCreateTemplateDialog(const TemplateEditorPorts& ports, const std::string& name, std::string& templateText,
                             std::string& useTemplate, const DK::XML_N& attributes,
                             const DK::XML_N& deviceProperties, QWidget* parent) {
    return RunTemplateDialog(ports, name, templateText, useTemplate, attributes, deviceProperties, parent, true);
}

bool RunEditTemplateDialog(const TemplateEditorPorts& ports, const std::string& name, std::string& templateText,
                           std::string& useTemplate, const DK::XML_N& attributes, const DK::XML_N& deviceProperties,
                           QWidget* parent) {
    return RunTemplateDialog(ports, name, templateText, useTemplate, attributes, deviceProperties, parent, false);
}

}  // namespace qrv::drivercraft
