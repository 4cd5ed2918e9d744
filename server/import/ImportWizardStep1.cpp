#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <fstream>

#include "import/ImportWizard.h"
#include "import/TemplateEditor.h"
#include "import/core/ImportTemplate.h"

namespace qrv::import {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QFont WizardFont() {
    QFont font("Verdana");
    font.setPixelSize(13);
    font.setBold(false);  // explicit, so a bold group caption does not pass on
    return font;
}

QToolButton* ToolButton(QWidget* parent, QStyle::StandardPixmap icon) {
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setFixedSize(26, 24);
    return button;
}

void BoldCaption(QGroupBox* box) {
    QFont font = box->font();
    font.setBold(true);
    box->setFont(font);
}

// The rest of the group keeps the window's font.
void PlainChildren(QGroupBox* box) {
    for (QWidget* child : box->findChildren<QWidget*>()) child->setFont(WizardFont());
}

}  // namespace

TImportContext::TImportContext() = default;

const config::TextTranslator& TImportContext::Translator() const {
    static const struct : config::TextTranslator {
        std::string TranslateText(std::string_view literal) const override { return std::string(literal); }
    } plain;
    return Host.Translator ? *Host.Translator : plain;
}

std::string TImportContext::T(std::string_view literal) const { return Translator().TranslateText(literal); }

void TImportContext::Message(std::string_view literal) const {
    if (Host.ShowServerMessage) Host.ShowServerMessage(T(literal));
}

void TImportContext::ProcessAppMessages() const {
    if (Host.ProcessAppMessages) Host.ProcessAppMessages();
    else QCoreApplication::processEvents();
}

int RunModalLoop(QDialog& dialog) {
    dialog.setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    int result = QDialog::Rejected;
    bool done = false;
    QObject::connect(&dialog, &QDialog::finished, &loop, [&](int r) {
        result = r;
        done = true;
        loop.quit();
    });
    dialog.show();
    if (!done) loop.exec(QEventLoop::DialogExec);
    return result;
}

void RunTagImportWizard(TImportContext& context, const std::string& protocolName, const std::string& deviceTypeName,
                        const std::vector<std::string>* templates, bool automatic) {
    const std::string refusal = CheckWizardTemplates(templates, protocolName, context.Translator());
    if (!refusal.empty()) {
        if (context.Host.ShowServerMessage) context.Host.ShowServerMessage(refusal);
        return;
    }
    context.State.ResetForEntry(protocolName, deviceTypeName, TemplateTextOfLine(templates->front()));
    auto form = std::make_unique<TfrmImportFromCSVST1>(context, automatic);
    TImportWizardState& state = context.State;
    if (automatic) {
        state.Step1Place.Forget();
    } else if (state.Step1Place.Remembered()) {
        form->setGeometry(state.Step1Place.Left, state.Step1Place.Top, state.Step1Place.Width,
                          state.Step1Place.Height);
    }
    RunModalLoop(*form);
    if (automatic) {
        state.Step1Place.Forget();
    } else {
        const QRect place = form->geometry();
        state.Step1Place = {place.left(), place.top(), place.width(), place.height()};
    }
}

TfrmImportFromCSVST1::TfrmImportFromCSVST1(TImportContext& context, bool automatic)
    : QDialog(nullptr), context_(context), automatic_(automatic) {
    setObjectName("frmImportFromCSVST1");
    setFont(WizardFont());
    resize(695, 542);
    if (automatic) setAttribute(Qt::WA_DontShowOnScreen);
    auto* layout = new QVBoxLayout(this);

    auto* grbFileName = new QGroupBox(this);
    grbFileName->setObjectName("grbFileName");
    auto* fileRow = new QHBoxLayout(grbFileName);
    tedFileName = new QLineEdit(grbFileName);
    tedFileName->setReadOnly(true);
    btnOpenFile = ToolButton(grbFileName, QStyle::SP_DialogOpenButton);
    auto* lblDelimiter = new QLabel(grbFileName);
    lblDelimiter->setObjectName("lblDelimiter");
    cbDelimiter = new QComboBox(grbFileName);
    cbDelimiter->setEditable(true);
    cbDelimiter->addItems({";", ",", "tab"});
    cbDelimiter->setCurrentIndex(0);
    fileRow->addWidget(tedFileName, 1);
    fileRow->addWidget(btnOpenFile);
    fileRow->addWidget(lblDelimiter);
    fileRow->addWidget(cbDelimiter);
    BoldCaption(grbFileName);
    layout->addWidget(grbFileName);

    auto* grbTemplate = new QGroupBox(this);
    grbTemplate->setObjectName("grbTemplate");
    auto* templateLayout = new QVBoxLayout(grbTemplate);
    auto* nameRow = new QHBoxLayout;
    tedTemplateName = new QLineEdit(grbTemplate);
    tedTemplateName->setReadOnly(true);
    btnOpenTemplate = ToolButton(grbTemplate, QStyle::SP_DirOpenIcon);
    btnEditTemplate = ToolButton(grbTemplate, QStyle::SP_FileDialogDetailedView);
    btnCreateTemplate = ToolButton(grbTemplate, QStyle::SP_FileIcon);
    btnResetTemplate = ToolButton(grbTemplate, QStyle::SP_DialogResetButton);
    nameRow->addWidget(tedTemplateName, 1);
    for (QToolButton* b : {btnOpenTemplate, btnEditTemplate, btnCreateTemplate, btnResetTemplate}) nameRow->addWidget(b);
    templateLayout->addLayout(nameRow);
    auto* commentRow = new QHBoxLayout;
    auto* lblComment = new QLabel(grbTemplate);
    lblComment->setObjectName("lblComment");
    teComment = new QLineEdit(grbTemplate);
    teComment->setReadOnly(true);
    commentRow->addWidget(lblComment);
    commentRow->addWidget(teComment, 1);
    templateLayout->addLayout(commentRow);
    auto* pnlNameOptions = new QLabel(grbTemplate);
    pnlNameOptions->setObjectName("pnlNameOptions");
    pnlNameOptions->setAlignment(Qt::AlignCenter);
    pnlNameOptions->setFrameShape(QFrame::Panel);
    templateLayout->addWidget(pnlNameOptions);
    lvTemplate = new QTreeWidget(grbTemplate);
    lvTemplate->setRootIsDecorated(false);
    lvTemplate->setSelectionMode(QAbstractItemView::NoSelection);
    lvTemplate->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvTemplate->setColumnCount(3);
    templateLayout->addWidget(lvTemplate, 1);
    BoldCaption(grbTemplate);
    layout->addWidget(grbTemplate, 1);
    PlainChildren(grbFileName);
    PlainChildren(grbTemplate);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnMore = new QPushButton(this);
    btnMore->setEnabled(false);
    btnNo = new QPushButton(this);
    buttons->addWidget(btnMore);
    buttons->addWidget(btnNo);
    layout->addLayout(buttons);
    btnMore->setAutoDefault(false);
    btnNo->setAutoDefault(false);

    connect(btnOpenFile, &QToolButton::clicked, this, [this] { btnOpenFileClick(); });
    connect(btnOpenTemplate, &QToolButton::clicked, this, [this] { btnOpenTemplateClick(); });
    connect(btnEditTemplate, &QToolButton::clicked, this, [this] { btnEditTemplateClick(); });
    connect(btnCreateTemplate, &QToolButton::clicked, this, [this] { btnCreateTemplateClick(); });
    connect(btnResetTemplate, &QToolButton::clicked, this, [this] { btnResetTemplateClick(); });
    connect(btnMore, &QPushButton::clicked, this, [this] { btnMoreClick(); });
    connect(btnNo, &QPushButton::clicked, this, [this] { btnNoClick(); });
    Timer1.setInterval(100);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1.start();
    if (!context_.State.Step1Place.Remembered() && screen()) {
        const QRect area = screen()->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

TfrmImportFromCSVST1::~TfrmImportFromCSVST1() = default;

void TfrmImportFromCSVST1::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!testAttribute(Qt::WA_DontShowOnScreen)) context_.ShownOnScreen.push_back(objectName().toStdString());
    FormShow();
}

void TfrmImportFromCSVST1::FormShow() {
    if (!firstShow_) return;
    auto t = [this](const char* literal) { return Q(context_.T(literal)); };
    setWindowTitle(t("Мастер импорта. 1 из 3 . Выбор файла и шаблона."));
    findChild<QGroupBox*>("grbFileName")->setTitle(t("Файл"));
    findChild<QGroupBox*>("grbTemplate")->setTitle(t("Шаблон"));
    findChild<QLabel*>("lblDelimiter")->setText(t("разделитель"));
    findChild<QLabel*>("lblComment")->setText(t("Комментарий"));
    findChild<QLabel*>("pnlNameOptions")->setText(t("Настройки шаблона"));
    btnOpenFile->setToolTip(t("Загрузка файла"));
    btnOpenTemplate->setToolTip(t("Загрузка шаблона"));
    btnEditTemplate->setToolTip(t("Редактировать текущий шаблон"));
    btnCreateTemplate->setToolTip(t("Создание нового шаблона"));
    btnResetTemplate->setToolTip(t("Загрузить шаблон по умолчанию"));
    lvTemplate->setHeaderLabels({t("Свойство тэга"), t("Поле CSV файла"), t("Скрипт или значение")});
    btnMore->setText(t("Вперед"));
    btnNo->setText(t("Отмена"));
    tedTemplateName->setText(t("Шаблон импорта - по умолчанию"));
    ShowImportTemplate(context_.State.CurrentTemplateText, context_.State.TemplateDisplayName);
    if (UseUtil == "true") PendingOpen = true;
    firstShow_ = false;
}

void TfrmImportFromCSVST1::ShowImportTemplate(const std::string& text, const std::string& displayName) {
    (void)displayName;  // the template's own "Name" is shown
    auto shown = ReadShownTemplate(text, context_.Translator());
    if (!shown) return;
    UseUtil = shown->UseUtil;
    Util = shown->Util;
    DeviceProperty = shown->DeviceProperty;
    if (!shown->Shown) return;
    TImportWizardState& state = context_.State;
    state.TemplateComment = shown->Comment;
    tedTemplateName->setText(Q(shown->Name));
    state.TemplateDisplayName = shown->Name;
    teComment->setText(Q(shown->Comment));
    state.CurrentTemplateText = text;
    rules_ = shown->Rules;
    lvTemplate->clear();
    for (const TShownTemplateRow& row : shown->Rows) {
        new QTreeWidgetItem(lvTemplate, {Q(row.Property), Q(row.Field), Q(row.ScriptOrValue)});
        lvTemplate->resizeColumnToContents(0);
    }
    lvTemplate->resizeColumnToContents(1);
    lvTemplate->resizeColumnToContents(2);
}

void TfrmImportFromCSVST1::Timer1Timer() {
    btnEditTemplate->setEnabled(!context_.State.DefaultTemplateInUse);
    if (PendingOpen) {
        PendingOpen = false;
        btnOpenFileClick();
    }
    if (PendingAdvance) {
        PendingAdvance = false;
        btnMoreClick();
    }
}

void TfrmImportFromCSVST1::SetOutOfSight(bool outOfSight) {
    // Placement below the screen fails on some display servers: the window
    // is hidden instead (its own loop keeps running).
    if (outOfSight) hide();
    else if (!isVisible() && result() == 0) show();
}

bool TfrmImportFromCSVST1::TakeCsvFile(const std::string& path) {
    std::ifstream probe(path, std::ios::binary);
    if (!probe) {
        context_.Message("Файл занят другим процессом");
        return false;
    }
    tedFileName->setText(QFileInfo(Q(path)).fileName());
    btnMore->setEnabled(true);
    context_.State.ImportCsvPath = path;
    return true;
}

void TfrmImportFromCSVST1::btnOpenFileClick() {
    if (csvFolder_.empty()) csvFolder_ = context_.Host.DataFolder + "/SERVEREXPORT/";
    if (UsesUtility()) {
        SetOutOfSight(true);
        TUtilityContext utility{context_.Host.ProgramFolder, context_.Host.DataFolder, context_.Host.Translator, this};
        TImportUtilityRequest request;
        request.Util = Util;
        request.DeviceProperty = DeviceProperty;
        config::TreeNode* device = context_.Host.CurrentTreeNode ? context_.Host.CurrentTreeNode() : nullptr;
        if (device) {
            request.DeviceList = &device->Properties();
            if (device->Parent()) request.ParentList = &device->Parent()->Properties();
        }
        const std::string path = RunImportUtility(utility, request);
        raise();
        ProcessAppMessages();
        // No CSV, or one that cannot be read: the wizard ends (never an
        // import of a file of before).
        if (path.empty() || !TakeCsvFile(path)) {
            tedFileName->clear();
            btnMore->setEnabled(false);
            btnNoClick();
            return;
        }
        PendingAdvance = true;
        SetOutOfSight(false);
        return;
    }
    TImportFileRequest request{"CSV Files (*.csv)", "csv", csvFolder_};
    const std::string chosen = context_.Host.OpenFileName ? context_.Host.OpenFileName(request) : std::string();
    if (chosen.empty() || !QFileInfo::exists(Q(chosen))) {
        if (tedFileName->text().isEmpty()) btnMore->setEnabled(false);
        return;
    }
    csvFolder_ = QFileInfo(Q(chosen)).absolutePath().toStdString();
    TakeCsvFile(chosen);
}

void TfrmImportFromCSVST1::btnOpenTemplateClick() {
    if (templateFolder_.empty()) templateFolder_ = context_.Host.DataFolder + "/TEMPLATES/";
    TImportFileRequest request{"Файлы конфигурации (*.uit)", "uit", templateFolder_};
    const std::string chosen = context_.Host.OpenFileName ? context_.Host.OpenFileName(request) : std::string();
    if (chosen.empty()) return;
    const auto text = LoadImportTemplateFile(chosen);
    if (!text || !CheckImportTemplate(*text)) {
        context_.Message(kTemplateError);
        return;
    }
    TImportWizardState& state = context_.State;
    state.CurrentTemplateText = *text;
    state.TemplateFilePath = chosen;
    state.TemplateDisplayName = QFileInfo(Q(chosen)).fileName().toStdString();
    ShowImportTemplate(*text, state.TemplateDisplayName);
    state.DefaultTemplateInUse = false;
}

void TfrmImportFromCSVST1::TakeEditedTemplate() {
    TImportWizardState& state = context_.State;
    state.TemplateDisplayName = QFileInfo(Q(state.TemplateFilePath)).fileName().toStdString();
    ShowImportTemplate(state.CurrentTemplateText, state.TemplateDisplayName);
    state.DefaultTemplateInUse = false;
}

void TfrmImportFromCSVST1::btnEditTemplateClick() {
    TImportWizardState& state = context_.State;
    if (RunEditTemplateDialog(context_, state.CurrentTemplateText, state.TemplateFilePath)) TakeEditedTemplate();
}

void TfrmImportFromCSVST1::btnCreateTemplateClick() {
    std::string text;
    std::string path;
    if (!RunCreateTemplateDialog(context_, text, path)) return;
    context_.State.CurrentTemplateText = text;
    context_.State.TemplateFilePath = path;
    TakeEditedTemplate();
}

void TfrmImportFromCSVST1::btnResetTemplateClick() {
    TImportWizardState& state = context_.State;
    state.TemplateFilePath.clear();
    state.TemplateDisplayName = context_.T("по умолчанию");
    ShowImportTemplate(state.DefaultTemplateText, state.TemplateDisplayName);
    state.DefaultTemplateInUse = true;
}

void TfrmImportFromCSVST1::btnMoreClick() {
    TImportWizardState& state = context_.State;
    state.ImportDelimiterText = cbDelimiter->currentText().toStdString();
    SetOutOfSight(true);
    RunImportStep2(context_, state.CurrentTemplateText, "", state.ImportCsvPath, UsesUtility());
    if (state.WizardFinished) accept();
    else if (state.WizardCancelled) reject();
    else SetOutOfSight(false);
}

void TfrmImportFromCSVST1::ShowServerMessage(const std::string& text) {
    if (context_.Host.ShowServerMessage) context_.Host.ShowServerMessage(text);
}
void TfrmImportFromCSVST1::ProcessAppMessages() { context_.ProcessAppMessages(); }
void TfrmImportFromCSVST1::HideMainWindow() {
    if (context_.Host.HideMainWindow) context_.Host.HideMainWindow();
}
void TfrmImportFromCSVST1::RestoreMainWindow() {
    if (context_.Host.RestoreMainWindow) context_.Host.RestoreMainWindow();
}
void TfrmImportFromCSVST1::SetMainFormEnabled(bool enabled) {
    if (context_.Host.SetMainFormEnabled) context_.Host.SetMainFormEnabled(enabled);
}

}  // namespace qrv::import
