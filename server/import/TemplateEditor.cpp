#include "import/TemplateEditor.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "config/FieldSetters.h"
#include "config/ScriptTextCodec.h"
#include "config/widgets/VirtualPropertyTree.h"
#include "import/ImportWizard.h"
#include "import/core/ImportRules.h"
#include "import/core/ImportTemplate.h"

namespace qrv::import {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

bool IsSet(std::string_view value) { return value == "true" || value == "True" || value == "Истина"; }

std::string TrimRight(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    return text;
}

// The stored text split at its first "{:::}".
std::pair<std::string, std::string> SplitTail(const std::string& stored) {
    const size_t at = stored.find("{:::}");
    if (at == std::string::npos) return {stored, ""};
    return {stored.substr(0, at), stored.substr(at)};
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::string JoinCrLf(const std::vector<std::string>& lines, size_t from) {
    std::string text;
    for (size_t i = from; i < lines.size(); ++i) text += lines[i] + "\r\n";
    return text;
}

struct TRowLayout {
    enum TKind { Text, Choice, Script };
    TRowLayout(std::string category, std::string caption, TKind kind, std::string line, std::string items = {})
        : Category(std::move(category)), Caption(std::move(caption)), Kind(kind), Line(std::move(line)),
          Items(std::move(items)) {}
    std::string Category;
    std::string Caption;
    TKind Kind;
    std::string Line;
    std::string Items;
    bool Constant = false;
};

bool IsStandard(std::string_view name) {
    for (std::string_view standard : kStandardImportProperties)
        if (standard == name) return true;
    return false;
}

}  // namespace

Ttemplateedit::Ttemplateedit(TImportContext& context, std::string templateText, std::string templatePath)
    : QDialog(nullptr), TemplateText(std::move(templateText)), TemplatePath(std::move(templatePath)),
      context_(context) {
    setObjectName("templateedit");
    setFont(QFont("Verdana", 10));
    resize(614, 637);
    auto* layout = new QVBoxLayout(this);
    auto* grbTemplate = new QGroupBox(this);
    grbTemplate->setObjectName("grbTemplate");
    grbTemplate->setFixedHeight(97);
    QFont bold = font();
    bold.setBold(true);
    grbTemplate->setFont(bold);
    auto* top = new QVBoxLayout(grbTemplate);
    tedNameTemplate = new QLineEdit(grbTemplate);
    tedNameTemplate->setReadOnly(true);
    tedNameTemplate->setEnabled(false);
    tedNameTemplate->setFont(font());
    auto* commentRow = new QHBoxLayout;
    auto* lblNameTeg = new QLabel(grbTemplate);
    lblNameTeg->setObjectName("lblNameTeg");
    lblNameTeg->setFont(bold);
    Comment = new QLineEdit(grbTemplate);
    Comment->setMaxLength(79);
    Comment->setFont(font());
    commentRow->addWidget(lblNameTeg);
    commentRow->addWidget(Comment, 1);
    top->addWidget(tedNameTemplate);
    top->addLayout(commentRow);
    layout->addWidget(grbTemplate);
    VPPanel = new QWidget(this);
    VPPanel->setObjectName("VPPanel");
    new QVBoxLayout(VPPanel);
    VPPanel->layout()->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(VPPanel, 1);
    auto* bottom = new QWidget(this);
    bottom->setFixedHeight(49);
    auto* buttons = new QHBoxLayout(bottom);
    buttons->addStretch(1);
    btnSaveTemplate = new QPushButton(bottom);
    btnSaveTemplateAs = new QPushButton(bottom);
    btnNo = new QPushButton(bottom);
    btnYes = new QPushButton(bottom);
    for (QPushButton* b : {btnSaveTemplate, btnSaveTemplateAs, btnNo, btnYes}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    btnYes->setEnabled(false);
    layout->addWidget(bottom);
    connect(btnSaveTemplate, &QPushButton::clicked, this, [this] { btnSaveTemplateClick(); });
    connect(btnSaveTemplateAs, &QPushButton::clicked, this, [this] { btnSaveTemplateAsClick(); });
    connect(btnNo, &QPushButton::clicked, this, [this] { btnNoClick(); });
    connect(btnYes, &QPushButton::clicked, this, [this] { btnYesClick(); });
    Timer1.setInterval(100);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    if (screen()) move(screen()->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

Ttemplateedit::~Ttemplateedit() = default;

void Ttemplateedit::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!testAttribute(Qt::WA_DontShowOnScreen)) context_.ShownOnScreen.push_back(objectName().toStdString());
    if (firstShow_) {
        firstShow_ = false;
        FormShow();
    }
}

void Ttemplateedit::FormShow() {
    findChild<QLabel*>("lblNameTeg")->setText(Q(context_.T("Комментарий")));
    findChild<QGroupBox*>("grbTemplate")->setTitle(Q(context_.T("Шаблон")));
    btnSaveTemplate->setText(Q(context_.T("Сохранить")));
    btnSaveTemplateAs->setText(Q(context_.T("Сохранить как...")));
    btnNo->setText(Q(context_.T("Отмена")));
    btnYes->setText(Q(context_.T("Готово")));
    tedNameTemplate->setText(Q(TemplatePath));

    static config::TPropertyGridGlobals globals;
    grid_ = new config::TVirtualPropertyTree(VPPanel, globals, context_.Translator());
    VPPanel->layout()->addWidget(grid_);
    QFont gridFont(Q(context_.Host.Fonts.Propertys.Name));
    gridFont.setPointSize(context_.Host.Fonts.Propertys.Size > 0 ? context_.Host.Fonts.Propertys.Size : 10);
    grid_->setFont(gridFont);
    grid_->header()->setFont(gridFont);
    grid_->setIndentation(0);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->PropertyTreeOptions().SetRangeErrorText(context_.T("Значение  должно быть в диапазоне  %d - %d"));
    grid_->PropertyTreeOptions().SetValidityErrorText(context_.T("\"%s\" не правильное значение"));
    grid_->PropertyTreeOptions().SetErrorTitle(context_.T("Ошибка"));
    grid_->SetEditScriptFunction([this](const std::string& stored) { return EditTemplateScript(stored); });
    grid_->installEventFilter(this);

    Comment->setFocus();
    Comment->selectAll();

    // The further properties: the template field list, and those of the
    // opened text after the four standard ones that it lacks (the list is
    // empty when the editor opens from step 1).
    Further.clear();
    const config::TemplateFieldList& fields = context_.State.TemplateFields;
    for (int i = 0; i < fields.GetTemplateFieldCount(); ++i) Further.push_back(fields.GetTemplateFieldName(i));
    for (const std::string& name : ImportTemplatePropertyNames(TemplateText))
        if (!IsStandard(name) && std::find(Further.begin(), Further.end(), name) == Further.end())
            Further.push_back(name);
    Values.Clear();
    FillDefaultTemplateValues(Values, Further);
    if (!TemplateText.empty()) {
        std::string comment;
        if (ReadImportTemplateText(TemplateText, Further, Values, comment)) Comment->setText(Q(comment));
    }
    BuildTemplateGrid();
    grid_->SetCaptionColumnWidth(293);
    Timer1.start();
}

void Ttemplateedit::BuildTemplateGrid() {
    grid_->HideFields();
    grid_->FieldList().clear();
    rowLines_.clear();
    rowConstant_.clear();
    layout_.clear();
    std::vector<TRowLayout> rows;
    auto t = [this](const char* literal) { return context_.T(literal); };
    const std::string field = t("Поле CSV файла");
    const std::string useScript = t("Использовать скрипт для преобразования");
    const std::string editScript = t("Редактирование скрипта преобразования");
    const std::string useField = t("Использовать поле CSV файла");
    const std::string constant = t("Использовать постоянное значение");
    auto flag = [this](const std::string& line) {
        const bool on = IsSet(Values.Value(line));
        layout_.emplace_back(line, on ? "true" : "false");
        return on;
    };
    const std::string identCategory = t("Идентификатор");
    rows.push_back({identCategory, field, TRowLayout::Text, "IDENT_Field"});
    rows.push_back({identCategory, useScript, TRowLayout::Choice, "IDENT_IsScript", "false,true"});
    if (flag("IDENT_IsScript")) rows.push_back({identCategory, editScript, TRowLayout::Script, "IDENT_Script"});
    auto fivesome = [&](const std::string& category, const std::string& name, TRowLayout constantRow) {
        const std::string p = name + "_";
        rows.push_back({category, useField, TRowLayout::Choice, p + "IsField", "false,true"});
        const bool isField = flag(p + "IsField");
        const bool isScript = flag(p + "IsScript");
        if (isField) {
            rows.push_back({category, field, TRowLayout::Text, p + "Field"});
            rows.push_back({category, useScript, TRowLayout::Choice, p + "IsScript", "false,true"});
            if (isScript) rows.push_back({category, editScript, TRowLayout::Script, p + "Script"});
        } else {
            constantRow.Category = category;
            constantRow.Caption = constant;
            constantRow.Line = p + "Value";
            constantRow.Constant = true;
            rows.push_back(constantRow);
        }
    };
    fivesome(t("Тип данных"), "DATATYPE",
             {"", "", TRowLayout::Choice, "", "bool,int16,uint16,int32,uint32,float,double,string"});
    fivesome(t("Доступ"), "ACCESS", {"", "", TRowLayout::Choice, "", "ReadWrite,ReadOnly,WriteOnly"});
    fivesome(t("Комментарий"), "COMMENT", {"", "", TRowLayout::Text, ""});
    for (const std::string& name : Further) fivesome(name, name, {"", "", TRowLayout::Text, ""});

    config::FieldSet& set = grid_->Fields();
    for (size_t i = 0; i < rows.size(); ++i) {
        const TRowLayout& row = rows[i];
        const std::string value = Values.Value(row.Line);
        if (row.Kind == TRowLayout::Text) config::SetStringField(set, i, row.Category, row.Caption, value);
        else if (row.Kind == TRowLayout::Script) config::SetEditScriptField(set, i, row.Category, row.Caption, value);
        else if (row.Items == "false,true")
            config::SetBoolField(set, i, row.Category, row.Caption, row.Items, IsSet(value) ? "true" : "false");
        else config::SetBoolField(set, i, row.Category, row.Caption, row.Items, value);
        rowLines_.push_back(row.Line);
        rowConstant_.push_back(row.Constant ? row.Line.substr(0, row.Line.find("_Value")) : std::string());
    }
    grid_->RefreshFields();
}

void Ttemplateedit::ReadTemplateGrid() {
    if (!grid_) return;
    std::vector<config::TField>& fields = grid_->FieldList();
    for (size_t i = 0; i < rowLines_.size() && i < fields.size(); ++i) {
        const std::string& line = rowLines_[i];
        const std::string& property = rowConstant_[i];
        std::string value = grid_->Fields().FieldValueText(fields[i]);
        if (!property.empty()) {
            Values.SetValue(property + "_IsValue", "true");
            if (value.empty() && property != "DATATYPE" && property != "ACCESS") value.push_back(' ');
        }
        Values.SetValue(line, value);
        for (const auto& [flagLine, built] : layout_) {
            if (flagLine != line) continue;
            if ((IsSet(value) ? "true" : "false") != built) {
                BuildTemplateGrid();
                return;
            }
        }
    }
}

std::string Ttemplateedit::EditTemplateScript(const std::string& stored) {
    ReadTemplateGrid();
    auto [head, tail] = SplitTail(stored);
    std::string script = config::DecodeScriptText(head);
    if (!script.empty() && script.back() == '\r') script += '\n';
    std::vector<std::string> lines = SplitLines(script);
    std::string headerName = lines.empty() ? std::string() : lines.front();
    headerName = headerName.size() >= 2 ? headerName.substr(2) : std::string();
    const std::string column = Values.Value(TrimRight(headerName) + "_Field");
    const std::string body = config::EncodeScriptText(JoinCrLf(lines, lines.empty() ? 0 : 1)) + tail;
    std::vector<std::string> names{headerName};
    FillValueChoices(names);
    const std::string result =
        context_.Host.EditConvertScript ? context_.Host.EditConvertScript(body, names, column) : body;
    auto [resultHead, resultTail] = SplitTail(result);
    std::vector<std::string> edited = SplitLines(config::DecodeScriptText(resultHead));
    edited.insert(edited.begin(), "--" + headerName);
    return config::EncodeScriptText(JoinCrLf(edited, 0)) + resultTail;
}

std::string Ttemplateedit::BuildTemplateText() const {
    return WriteImportTemplateText(Comment->text().toStdString(), Values, Further);
}

bool Ttemplateedit::WriteTo(const std::string& path) {
    if (SaveImportTemplateFile(path, TemplateText)) return true;
    context_.Message("Не удалось создать файл " + path);
    return false;
}

void Ttemplateedit::btnSaveTemplateClick() {
    if (TemplatePath.empty()) {
        btnSaveTemplateAsClick();
        return;
    }
    ReadTemplateGrid();
    TemplateText = BuildTemplateText();
    if (WriteTo(TemplatePath)) btnYes->setEnabled(true);
}

void Ttemplateedit::btnSaveTemplateAsClick() {
    if (saveFolder_.empty()) saveFolder_ = context_.Host.DataFolder + "/TEMPLATES/";
    TImportFileRequest request{"Файлы конфигурации (*.uit)", "uit", saveFolder_};
    std::string chosen = context_.Host.SaveFileName ? context_.Host.SaveFileName(request) : std::string();
    if (chosen.empty()) return;
    if (QFileInfo(Q(chosen)).suffix().isEmpty()) chosen += ".uit";
    ReadTemplateGrid();
    TemplateText = BuildTemplateText();
    if (!WriteTo(chosen)) return;
    TemplatePath = chosen;
    tedNameTemplate->setText(Q(chosen));
    btnYes->setEnabled(true);
}

void Ttemplateedit::btnYesClick() {
    ReadTemplateGrid();
    TemplateText = BuildTemplateText();
    accept();
}

void Ttemplateedit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        btnNoClick();
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        btnYesClick();
    } else if (event->key() == Qt::Key_F1) {
        FormHelp();
    } else {
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
}

// The form sees the keys before its controls.
bool Ttemplateedit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
            key->key() == Qt::Key_F1) {
            keyPressEvent(key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Ttemplateedit::FormHelp() {
    if (!context_.Host.ShowHelp) {
        context_.Message("Невозможно отобразить файл помощи (HHCTRL.OCX)");
        return;
    }
    context_.Host.ShowHelp("HELP/tandil.chm::/Dialog_parametrov_tega.htm");
}

namespace {

bool RunTemplateEditor(TImportContext& context, const char* caption, std::string& text, std::string& path) {
    Ttemplateedit editor(context, text, path);
    editor.setWindowTitle(QString::fromStdString(context.T(caption)));
    TWindowPlace& place = context.State.TemplateEditorPlace;
    if (place.Remembered()) {
        const QRect now = editor.geometry();
        editor.setGeometry(place.Left, place.Top == -1 ? now.top() : place.Top,
                           place.Width == -1 ? now.width() : place.Width,
                           place.Height == -1 ? now.height() : place.Height);
    }
    // Child line edits see Enter and Escape first otherwise.
    for (QWidget* child : editor.findChildren<QWidget*>()) child->installEventFilter(&editor);
    const bool accepted = RunModalLoop(editor) == QDialog::Accepted;
    const QRect shown = editor.geometry();
    place = {shown.left(), shown.top(), shown.width(), shown.height()};
    if (accepted) {
        text = editor.TemplateText;
        path = editor.TemplatePath;
    }
    return accepted;
}

}  // namespace

bool RunCreateTemplateDialog(TImportContext& context, std::string& templateText, std::string& templatePath) {
    std::string text;
    std::string path;
    if (!RunTemplateEditor(context, "Создание шаблона", text, path)) return false;
    templateText = text;
    templatePath = path;
    return true;
}

bool RunEditTemplateDialog(TImportContext& context, std::string& templateText, std::string& templatePath) {
    return RunTemplateEditor(context, "Редактирование шаблона", templateText, templatePath);
}

}  // namespace qrv::import
