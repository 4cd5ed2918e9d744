/*
 * Shows an HTML page in a text browser and lets the same control edit it. HTMLEdit makes the
 * window, and its first show loads the page file and starts a half-second timer that keeps the
 * buttons in step with the document. Toolbar and menu actions call TWBEdit, which drops editing
 * requests until a page is loaded and changes the text only in design mode. Saving writes the
 * document to a file and reads it back as the result. Choosers, boxes and links go through the
 * ports, and the free functions at the end act on the window made last.
 */
#include "dialogs/html/FormHtmlEdit.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTextBlock>
#include <QToolBar>
#include <QVBoxLayout>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "dialogs/html/HtmlText.h"

namespace qrv::dialogs {

namespace {

// A QPointer turns null by itself when the window is deleted, so HTMLEditWindow gives null
// afterwards and not a dangling pointer.
QPointer<Tformhtmledit>& LastWindow() {
    static QPointer<Tformhtmledit> window;
    return window;
}

// The point sizes of the seven HTML font sizes.
qreal PointSizeOfHtmlSize(int size) {
    static const qreal sizes[] = {8, 10, 12, 14, 18, 24, 36};
    // Sizes outside 1 to 7 take the nearest end, which keeps the index inside the table. Size 3
    // gives sizes[2], 12 points; a text that is no number reaches here as 0 and gives 8.
    return sizes[std::clamp(size, 1, 7) - 1];
}

// The family of a "face=\"A,A,A\"" value: the first name in the quotes.
QString FaceFamily(const std::string& value) {
    // For face="Arial,Arial,Arial" the text after the first quote is cut at the closing quote and
    // then at the first comma, leaving Arial. A value without quotes is taken whole up to its
    // first comma.
    QString text = QString::fromStdString(value);
    const qsizetype open = text.indexOf('"');
    if (open >= 0) text = text.mid(open + 1);
    text = text.left(text.indexOf('"') >= 0 ? text.indexOf('"') : text.size());
    return text.section(',', 0, 0).trimmed();
}

// A file that cannot be opened reads as an empty string, with no error of its own.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// OnCommand stays empty here, and its callers test for that. MessageBox is called without a test,
// so ports put together elsewhere must fill it.
THtmlWindowPorts THtmlWindowPorts::Defaults() {
    THtmlWindowPorts ports;
    ports.OpenUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    ports.MessageBox = [](const QString& caption, const QString& text) {
        QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok);
        box.exec();
    };
    // The font passed in is the dialog's starting choice and changes only when the user accepts.
    // ChooseColor below keeps the same rule, with an invalid colour standing for cancel.
    ports.ChooseFont = [](QFont& font) {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, font);
        if (ok) font = chosen;
        return ok;
    };
    ports.ChooseColor = [](QColor& color) {
        const QColor chosen = QColorDialog::getColor(color);
        if (chosen.isValid()) color = chosen;
        return chosen.isValid();
    };
    ports.ChooseOpenFile = [](const QString& caption) {
        return QFileDialog::getOpenFileName(nullptr, caption, {}, "HTML (*.html);;HTM (*.htm)");
    };
    ports.ChooseSaveFile = [](const QString& caption) {
        return QFileDialog::getSaveFileName(nullptr, caption, {}, "HTML (*.html);;HTM (*.htm)");
    };
    return ports;
}

// A relative name such as pic.png has no scheme and goes on to the base class, which looks in the
// folder set by LoadPage. An http name gets an empty variant before the base class sees it.
QVariant THtmlBrowser::loadResource(int type, const QUrl& name) {
    // Nothing is fetched from the network: a page shows local files only.
    if (!name.scheme().isEmpty() && !name.isLocalFile() && name.scheme() != "qrc") return {};
    return QTextBrowser::loadResource(type, name);
}

// TWBEdit

TWBEdit::TWBEdit(Tformhtmledit& form) : form_(form) {
    // Both helper windows are children of the form. The form therefore deletes them, and they can
    // still take input while it runs modally.
    EDInputQuery = new QDialog(&form, Qt::Tool | Qt::WindowStaysOnTopHint);
    EDInputQuery->setObjectName("EDInputQuery");
    EDInputQuery->setFixedSize(350, 115);
    auto* panel = new QWidget(EDInputQuery);
    panel->setGeometry(0, 0, 350, 40);
    EDLabel = new QLabel(panel);
    EDLabel->move(10, 11);
    QFont labelFont = EDLabel->font();
    labelFont.setPointSize(10);
    EDLabel->setFont(labelFont);
    EDEdit = new QLineEdit(panel);
    EDEdit->setGeometry(100, 9, 233, EDEdit->sizeHint().height());
    const char* captions[] = {"Применить", "Отмена"};
    for (int i = 0; i < 2; ++i) {
        EDButtons[i] = new QPushButton(QString::fromUtf8(captions[i]), EDInputQuery);
        EDButtons[i]->setGeometry(i == 0 ? 36 : 192, 50, 120, EDButtons[i]->sizeHint().height());
        // The tag is the index plus one: 1 applies and 2 cancels, as RTButtOnClick expects.
        QObject::connect(EDButtons[i], &QPushButton::clicked, [this, i] { RTButtOnClick(i + 1); });
    }

    EDFindBox = new QDialog(&form, Qt::Tool);
    EDFindBox->setObjectName("EDFindBox");
    auto* findLayout = new QHBoxLayout(EDFindBox);
    EDFindEdit = new QLineEdit(EDFindBox);
    auto* findNext = new QPushButton(QStringLiteral("Найти"), EDFindBox);
    findLayout->addWidget(EDFindEdit);
    findLayout->addWidget(findNext);
    const auto find = [this] {
        QTextEdit& editor = Editor();
        const QString text = EDFindEdit->text();
        if (text.isEmpty()) return;
        // The search starts behind the current selection, so each further request moves from the
        // match just selected to the next one.
        QTextCursor found = editor.document()->find(text, editor.textCursor());
        // Nothing between the caret and the end: search once more from the start of the document,
        // so the search wraps round. If that fails too, the caret stays where it is.
        if (found.isNull()) found = editor.document()->find(text, 0);
        if (!found.isNull()) editor.setTextCursor(found);
    };
    QObject::connect(findNext, &QPushButton::clicked, find);
    QObject::connect(EDFindEdit, &QLineEdit::returnPressed, find);
}

TWBEdit::~TWBEdit() = default;

QTextEdit& TWBEdit::Editor() const { return *form_.WebBrowser1; }

void TWBEdit::DesignMode(bool mode) {
    if (!form_.DocumentReady()) return;
    Editor().setReadOnly(!mode);
    // A browser keeps no undo steps; editing does.
    if (mode) Editor().document()->setUndoRedoEnabled(true);
    // These flags come last and settle whether the control is editable, which GetDesignMode reads
    // back through isReadOnly. The browser set keeps links clickable; the editor set gives that up
    // for a caret and typing.
    Editor().setTextInteractionFlags(mode ? Qt::TextEditorInteraction
                                          : Qt::TextBrowserInteraction);
}

std::string TWBEdit::GetDesignMode() const {
    return form_.DocumentReady() && !Editor().isReadOnly() ? "On" : "Off";
}

// Undo and Redo depend on the document's steps alone and not on design mode. A command not named
// here is available whenever the page can be edited. Before a page is loaded the answer is false
// for all of them.
bool TWBEdit::Edit_GetStatus(const std::string& command) const {
    if (!form_.DocumentReady()) return false;
    const QTextEdit& editor = Editor();
    const bool editable = !editor.isReadOnly();
    const bool selection = editor.textCursor().hasSelection();
    if (command == "Copy") return selection;
    if (command == "Cut" || command == "Delete") return selection && editable;
    if (command == "Paste") return editable && editor.canPaste();
    if (command == "Undo") return editor.document()->isUndoAvailable();
    if (command == "Redo") return editor.document()->isRedoAvailable();
    return editable;
}

bool TWBEdit::IsControlSelection() const {
    const QTextCursor cursor = Editor().textCursor();
    if (std::abs(cursor.position() - cursor.anchor()) != 1) return false;
    QTextCursor probe(Editor().document());
    // An image takes one character position, and charFormat describes the character before the
    // cursor. Probing at the larger end therefore reads the selected character whichever way it
    // was selected: for a selection from 4 to 5 the probe at 5 reads the character between them.
    probe.setPosition(std::max(cursor.position(), cursor.anchor()));
    return probe.charFormat().isImageFormat();
}

bool TWBEdit::ControlCommandEnabled(const std::string& command) const {
    static const char* supported[] = {"Cut", "Copy", "Paste", "Delete", "JustifyLeft", "JustifyCenter",
                                      "JustifyRight"};
    for (const char* name : supported)
        if (command == name) return true;
    return false;
}

// The common way for formatting and clipboard commands. With a single image selected, commands
// outside the short list in ControlCommandEnabled, such as Bold, are refused with a message, and
// neither the port nor the document sees them.
void TWBEdit::EDExecCommand(const std::string& command, const std::string& value) {
    if (!form_.DocumentReady()) return;
    if (IsControlSelection() && !ControlCommandEnabled(command)) {
        form_.Ports.MessageBox(QString(), QStringLiteral("Не поддерживается!"));
        return;
    }
    if (form_.Ports.OnCommand) form_.Ports.OnCommand(command, value);
    ApplyTextCommand(command, value);
}

// Undo and Redo go round the image check of EDExecCommand, so they also work while a single image
// is selected.
void TWBEdit::EDExecCommand1(const std::string& command) {
    if (!form_.DocumentReady()) return;
    if (form_.Ports.OnCommand) form_.Ports.OnCommand(command, "");
    if (command == "Undo") Editor().document()->undo();
    if (command == "Redo") Editor().document()->redo();
}

// Character commands fill the empty format with the one property they change and fall through to
// the merge at the end. The others act at once and return. An unknown command returns too, so the
// merge never runs for it.
void TWBEdit::ApplyTextCommand(const std::string& command, const std::string& value) {
    QTextEdit& editor = Editor();
    // Copy is the one command that changes nothing, so it alone passes when the page is read-only.
    if (editor.isReadOnly() && command != "Copy") return;
    QTextCursor cursor = editor.textCursor();
    const QTextCharFormat current = cursor.charFormat();
    QTextCharFormat format;
    if (command == "Bold") {
        // Each weight above Normal counts as bold, so a half-bold text turns normal on the first
        // click and not bolder.
        format.setFontWeight(current.fontWeight() > QFont::Normal ? QFont::Normal : QFont::Bold);
    } else if (command == "Italic") {
        format.setFontItalic(!current.fontItalic());
    } else if (command == "Underline") {
        format.setFontUnderline(!current.fontUnderline());
    } else if (command == "FontName") {
        format.setFontFamilies({FaceFamily(value)});
    } else if (command == "FontSize") {
        format.setFontPointSize(PointSizeOfHtmlSize(QString::fromStdString(value).toInt()));
    } else if (command == "ForeColor") {
        format.setForeground(QColor(QString::fromStdString(value)));
    } else if (command == "RemoveFormat") {
        // This replaces the whole character format, where the merge below would leave the
        // properties it does not name in place.
        cursor.setCharFormat(QTextCharFormat());
        return;
    } else if (command == "JustifyLeft" || command == "JustifyCenter" || command == "JustifyRight") {
        editor.setAlignment(command == "JustifyLeft" ? Qt::AlignLeft
                            : command == "JustifyCenter" ? Qt::AlignHCenter
                                                         : Qt::AlignRight);
        return;
    } else if (command == "Cut") {
        editor.cut();
        return;
    } else if (command == "Copy") {
        editor.copy();
        return;
    } else if (command == "Paste") {
        editor.paste();
        return;
    } else if (command == "Delete") {
        cursor.removeSelectedText();
        return;
    } else {
        return;
    }
    // Merging changes the selected text, or the format of the text typed next when nothing is
    // selected. Properties missing from the format, such as the family during Bold, stay as they
    // were.
    editor.mergeCurrentCharFormat(format);
}

void TWBEdit::EDInsertHTMLcode(const std::string& code) {
    if (!form_.DocumentReady() || Editor().isReadOnly()) return;
    if (form_.Ports.OnCommand) form_.Ports.OnCommand("pasteHTML", code);
    Editor().textCursor().insertHtml(QString::fromStdString(code));
}

void TWBEdit::SelectAll() {
    if (form_.DocumentReady()) Editor().selectAll();
}

void TWBEdit::FindText() {
    if (!form_.DocumentReady()) return;
    EDFindBox->show();
    EDFindBox->raise();
    EDFindEdit->setFocus();
}

// Turns the accepted font into a list of commands and sends each through EDExecCommand, so a font
// choice obeys the same checks as a toolbar click. A cancelled dialog or an empty port changes
// nothing.
void TWBEdit::FormatFontDialog() {
    if (!form_.DocumentReady()) return;
    QFont font = Editor().currentFont();
    if (!form_.Ports.ChooseFont || !form_.Ports.ChooseFont(font)) return;
    // The toolkit's font dialog has no colour: the text colour at the caret.
    const QColor color = Editor().textColor();
    TFontChoice choice;
    choice.Family = font.family().toStdString();
    choice.PointSize = font.pointSize();
    choice.Bold = font.bold();
    choice.Italic = font.italic();
    choice.Underline = font.underline();
    choice.StrikeOut = font.strikeOut();
    // Red goes into the lowest byte, then green, then blue: red 255, green 128, blue 0 gives
    // 0x0080FF. FormatColorDialog packs its colour the same way.
    choice.Color = static_cast<uint32_t>(color.red() | color.green() << 8 | color.blue() << 16);
    for (const auto& [command, value] : FontChoiceCommands(choice)) EDExecCommand(command, value);
}

void TWBEdit::FormatColorDialog() {
    if (!form_.DocumentReady()) return;
    QColor color = Editor().textColor();
    if (!form_.Ports.ChooseColor || !form_.Ports.ChooseColor(color)) return;
    EDExecCommand("ForeColor",
                  RGBtoHTMLColor(static_cast<uint32_t>(color.red() | color.green() << 8 | color.blue() << 16)));
}

void TWBEdit::ShowEdDialog(const std::string& kind) {
    // RTButtOnClick needs the kind once the user applies, because the window returns before that.
    // Any kind other than IS_SUB gets the superscript title.
    EDQueryKind = kind;
    EDInputQuery->setWindowTitle(kind == "IS_SUB" ? QStringLiteral("Укажите нижний индекс")
                                                  : QStringLiteral("Укажите верхний индекс"));
    EDLabel->setText(QStringLiteral("Значение:"));
    EDLabel->adjustSize();
    EDEdit->clear();
    EDEdit->setToolTip(QStringLiteral("Может содержать любое слово."));
    EDInputQuery->show();
}

void TWBEdit::RTButtOnClick(int tag) {
    if (tag == 2) {
        EDInputQuery->hide();
        return;
    }
    const std::optional<std::string> html = IndexInsertion(EDQueryKind, EDEdit->text().toStdString());
    // With no insertion for the typed text the window stays open, so the user can correct it or
    // cancel.
    if (!html) return;
    EDInsertHTMLcode(*html);
    EDInputQuery->hide();
}

std::string TWBEdit::GetHTMLsrc(const std::string& fileName) {
    bool written = false;
    {
        // The inner block closes the stream before the file is read back. The flush inside it
        // makes a failed write show up in the flag; a file that could not be opened leaves the
        // flag false as well.
        std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
        out << Editor().document()->toHtml().toStdString();
        written = static_cast<bool>(out.flush());
    }
    const std::string text = DecodePageBytes(ReadFile(fileName));
    if (!written) throw std::runtime_error("Ошибка при сохранении HTML кода!");
    return text;
}

// Tformhtmledit

Tformhtmledit::Tformhtmledit(QWidget* owner, const THtmlWindowOptions& options, THtmlWindowPorts ports)
    : QDialog(owner), Ports(std::move(ports)), options_(options) {
    setObjectName("formhtmledit");
    setWindowTitle(QString::fromStdString(options.Caption));
    QFont font("Verdana");
    font.setPixelSize(13);
    setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MainMenu1 = new QMenuBar(this);
    layout->setMenuBar(MainMenu1);
    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFixedHeight(44);
    layout->addWidget(Panel1);
    WebBrowser1 = new THtmlBrowser(this);
    WebBrowser1->setObjectName("WebBrowser1");
    // With link following off, the control does not leave the page on a click but still reports it
    // through anchorClicked, which the constructor connects to the OpenUrl port.
    WebBrowser1->setOpenLinks(false);
    WebBrowser1->setOpenExternalLinks(false);
    layout->addWidget(WebBrowser1, 1);
    Panel2 = new QWidget(this);
    Panel2->setObjectName("Panel2");
    Panel2->setFixedHeight(41);
    auto* buttons = new QHBoxLayout(Panel2);
    buttons->addStretch();
    btnCancel = new QPushButton(QStringLiteral("Отмена"), Panel2);
    btnOk = new QPushButton(QStringLiteral("Готово"), Panel2);
    for (QPushButton* button : {btnCancel, btnOk}) {
        button->setFixedSize(87, 30);
        // Both buttons start disabled and are enabled by Timer1Timer once the document has an undo
        // step.
        button->setEnabled(false);
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addWidget(Panel2);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setFixedHeight(19);
    layout->addWidget(StatusBar1);
    resize(748, 409 + MainMenu1->sizeHint().height());

    // Must come after WebBrowser1 is made and before the two build steps, which dereference
    // WBEdit. The menus in turn must exist before their visibility is set below.
    WBEdit = std::make_unique<TWBEdit>(*this);
    BuildToolBars();
    BuildMenus();
    Panel1->setVisible(options.ShowPanels);
    Panel2->setVisible(options.ShowPanels);
    mmFiles->menuAction()->setVisible(options.ShowMenus);
    N8->menuAction()->setVisible(options.ShowMenus);
    MainMenu1->setVisible(options.ShowMenus);

    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(WebBrowser1, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (Ports.OpenUrl) Ports.OpenUrl(url);
    });
    Timer1.setInterval(500);
    connect(&Timer1, &QTimer::timeout, this, &Tformhtmledit::Timer1Timer);
}

Tformhtmledit::~Tformhtmledit() = default;

// The name becomes both the object name and the key in Commands. Timer1Timer looks actions up by
// these keys and uses the pointer untested, so a renamed button must be renamed there too.
QAction* Tformhtmledit::AddCommand(QToolBar* bar, const char* name, const char* text, std::function<void()> act) {
    QAction* action = bar->addAction(QString::fromUtf8(text));
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, [act = std::move(act)] { act(); });
    Commands[name] = action;
    return action;
}

void Tformhtmledit::BuildToolBars() {
    auto* panel = new QHBoxLayout(Panel1);
    panel->setContentsMargins(1, 0, 1, 0);
    ToolBar1 = new QToolBar(Panel1);
    ToolBar1->setObjectName("ToolBar1");
    ToolBar2 = new QToolBar(Panel1);
    ToolBar2->setObjectName("ToolBar2");
    panel->addWidget(ToolBar1, 1);
    panel->addWidget(ToolBar2);
    // The actions keep a reference to this object beyond the call, so WBEdit must not be replaced
    // while the window lives.
    TWBEdit& e = *WBEdit;
    struct Item {
        const char* name;
        const char* text;
        std::function<void()> act;
    };
    const std::vector<std::vector<Item>> groups{
        {{"tbSelectAll", "Выделить всё", [&e] { e.SelectAll(); }},
         {"tbFormatRemove", "Без формата", [&e] { e.FormatRemove(); }}},
        {{"tbCat", "Вырезать", [&e] { e.Edit_Cut(); }},
         {"tbCopy", "Копировать", [&e] { e.Edit_Copy(); }},
         {"tbPaste", "Вставить", [&e] { e.Edit_Paste(); }},
         {"tbDelete", "Удалить", [&e] { e.Edit_Delete(); }}},
        {{"tbSearch", "Найти", [&e] { e.FindText(); }}},
        {{"tbColor", "Цвет", [&e] { e.FormatColorDialog(); }}, {"tbFont", "Шрифт", [&e] { e.FormatFontDialog(); }}},
        {{"tbBold", "Ж", [&e] { e.FormatBold(); }},
         {"tbItalic", "К", [&e] { e.FormatItalic(); }},
         {"tbUnderLine", "Ч", [&e] { e.FormatUnderline(); }}},
        {{"tbAlignLeft", "Влево", [&e] { e.FormatAlignLeft(); }},
         {"tbAlignCenter", "По центру", [&e] { e.FormatAlignCenter(); }},
         {"tbAlignRight", "Вправо", [&e] { e.FormatAlignRight(); }}},
        {{"tbInsertSub", "x₂", [&e] { e.Insert_SUB(); }},
         {"tbInsertSup", "x²", [&e] { e.Insert_SUP(); }},
         {"tbInsertHR", "—", [&e] { e.Insert_HR(); }}},
    };
    for (size_t g = 0; g < groups.size(); ++g) {
        if (g) ToolBar1->addSeparator();
        for (const Item& item : groups[g]) AddCommand(ToolBar1, item.name, item.text, item.act);
    }
    ToolBar1->setEnabled(false);
    AddCommand(ToolBar2, "ToolButton1", "Правка", [&e] { e.DesignMode(true); });
    AddCommand(ToolBar2, "tbUndo", "Отменить", [&e] { e.Edit_Undo(); })->setEnabled(false);
    AddCommand(ToolBar2, "tbRedo", "Повторить", [&e] { e.Edit_Redo(); })->setEnabled(false);
}

void Tformhtmledit::BuildMenus() {
    mmFiles = MainMenu1->addMenu(QStringLiteral("Файлы"));
    mmFiles->setObjectName("mmFiles");
    mmOpen = mmFiles->addAction(QStringLiteral("Открыть"), this, &Tformhtmledit::mmOpenClick);
    mmSave = mmFiles->addAction(QStringLiteral("Сохранить"), this, &Tformhtmledit::mmSaveClick);
    N8 = MainMenu1->addMenu(QStringLiteral("Вставка"));
    N8->setObjectName("N8");
    QMenu* N9 = N8->addMenu(QStringLiteral("Символы"));
    TWBEdit& e = *WBEdit;
    Commands["N10"] = N9->addAction(QStringLiteral("Пробел"), [&e] { e.Insert_nbsp(); });
    Commands["N11"] = N9->addAction(QStringLiteral("©"), [&e] { e.Insert_copy(); });
    Commands["N12"] = N9->addAction(QStringLiteral("®"), [&e] { e.Insert_reg(); });
    Commands["N13"] = N9->addAction(QStringLiteral("™"), [&e] { e.Insert_tm(); });
}

void Tformhtmledit::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show loads the page. Hiding and showing the window again keeps the edited
    // document, so EDITHTMLPage has to be set before the first show.
    if (shown_) return;
    shown_ = true;
    FormShow();
}

void Tformhtmledit::FormShow() {
    if (options_.CentreOnDesktop) {
        if (QScreen* screen = QApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    LoadPage(EDITHTMLPage);
}

void Tformhtmledit::LoadPage(const std::string& path) {
    const QFileInfo info(QString::fromStdString(path));
    const QString folder = info.absolutePath();
    // The folder is set before the text so that relative image names are found beside the page
    // file. Setting the text also clears the undo steps, which disables btnOk again until the next
    // edit.
    WebBrowser1->setSearchPaths({folder});
    WebBrowser1->document()->setBaseUrl(QUrl::fromLocalFile(folder + "/"));
    WebBrowser1->setHtml(QString::fromStdString(DecodePageBytes(ReadFile(path))));
    WebBrowser1DocumentComplete();
}

void Tformhtmledit::WebBrowser1DocumentComplete() {
    ToolBar1->setEnabled(true);
    // Must be set before DesignMode, which returns at once while no document is ready. The page
    // therefore opens read-only.
    documentReady_ = true;
    WBEdit->DesignMode(false);
    // The status refresh is what enables "Готово" and "Отмена".
    Timer1.start();
}

// Runs every 500 ms after a page is loaded. An available undo step stands for a changed page, so
// undoing every edit disables btnOk and btnCancel again.
void Tformhtmledit::Timer1Timer() {
    ToolBar1->setEnabled(WBEdit->GetDesignMode() == "On");
    Commands["tbCopy"]->setEnabled(WBEdit->Edit_GetStatus("Copy"));
    Commands["tbCat"]->setEnabled(WBEdit->Edit_GetStatus("Cut"));
    Commands["tbPaste"]->setEnabled(WBEdit->Edit_GetStatus("Paste"));
    const bool undo = WBEdit->Edit_GetStatus("Undo");
    Commands["tbUndo"]->setEnabled(undo);
    btnOk->setEnabled(undo);
    btnCancel->setEnabled(undo);
    Commands["tbRedo"]->setEnabled(WBEdit->Edit_GetStatus("Redo"));
}

void Tformhtmledit::mmOpenClick() {
    // Design mode ends before the chooser opens and stays off even if the user cancels it.
    WBEdit->DesignMode(false);
    const QString file = Ports.ChooseOpenFile ? Ports.ChooseOpenFile(QStringLiteral("Открыть")) : QString();
    if (!file.isEmpty()) LoadPage(file.toStdString());
}

void Tformhtmledit::mmSaveClick() {
    const QString file = Ports.ChooseSaveFile ? Ports.ChooseSaveFile(QStringLiteral("Сохранить")) : QString();
    if (file.isEmpty()) return;
    try {
        // Only the writing matters here, so the text read back is dropped. A failure ends in a
        // message and the window stays open with its document.
        WBEdit->GetHTMLsrc(file.toStdString());
    } catch (const std::exception& error) {
        Ports.MessageBox(QString(), QString::fromUtf8(error.what()));
    }
}

Tformhtmledit* HTMLEditWindow() { return LastWindow().data(); }

Tformhtmledit* HTMLEdit(QWidget* owner, const std::string& page) {
    // The window takes copies of the options and ports, so later changes to the shared ones affect
    // only windows made afterwards. With a null owner the caller must delete the window, as
    // EditHtmlText does.
    auto* window = new Tformhtmledit(owner, HtmlWindowOptions(), HtmlWindowPorts());
    window->EDITHTMLPage = page;
    LastWindow() = window;
    return window;
}

void SetHTMLPage(const std::string& page) {
    if (Tformhtmledit* window = HTMLEditWindow()) window->EDITHTMLPage = page;
}

// Works on a window that has closed but is not yet deleted, since its document is still there.
// Without a window it throws the same error as a failed write, so one handler covers both.
std::string GetHTMLPage(const std::string& file) {
    Tformhtmledit* window = HTMLEditWindow();
    if (!window) throw std::runtime_error("Ошибка при сохранении HTML кода!");
    return window->WBEdit->GetHTMLsrc(file);
}

THtmlWindowOptions& HtmlWindowOptions() {
    static THtmlWindowOptions options = THtmlWindowOptions::Viewer();
    return options;
}

THtmlWindowPorts& HtmlWindowPorts() {
    static THtmlWindowPorts ports = THtmlWindowPorts::Defaults();
    return ports;
}

}  // namespace qrv::dialogs
