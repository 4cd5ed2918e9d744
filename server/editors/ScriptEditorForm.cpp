/*
 * Runs the modal script editor window, for a program script or a conversion script as kind_
 * decides. The constructor builds the widgets, the first showEvent calls FormShow, which creates
 * the editing control and loads ScriptEditorTextIn, and a successful compile writes
 * ScriptEditorTextOut. A 200 ms timer refreshes the buttons and carries out the requests that the
 * shortcut keys only flag. The enabled state of tbCompile doubles as the mark of uncompiled
 * changes and decides what happens on closing. The find bar, the replace dialog and search_ share
 * their options and texts through unit_.Search.
 */
#include "editors/ScriptEditorForm.h"

#include <Qsci/qsciscintillabase.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFontMetrics>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <filesystem>

#include "app/core/WindowPorts.h"
#include "app/start/MessageBoxes.h"
#include "config/ScriptTextCodec.h"
#include "editors/MyConfirmReplaceDialog.h"
#include "editors/core/ConvertSession.h"
#include "import/ConversionProgress.h"
#include "editors/MyTextReplaceDialog.h"
#include "editors/core/CompileMessage.h"
#include "editors/core/EditorKeywords.h"
#include "editors/core/FunctionCatalogue.h"
#include "editors/core/ScriptCompile.h"
#include "scripting/ScriptContext.h"

namespace qrv::editors {

namespace {

using Sci = QsciScintillaBase;

// Each node of the tag tree carries under this role its index in tagItems_, from which a double
// click finds the item again.
constexpr int kItemIndexRole = Qt::UserRole + 1;
// Lies outside the fold markers 25 to 31, so deleting the error arrow leaves the fold signs in
// place.
constexpr int kErrorMarker = 0;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The control expects red in the lowest byte: Rgb(255, 0, 0) is 255 and Rgb(0, 0, 255) is
// 16711680. The parts are not clamped, so each must lie in 0..255.
int Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// Messages take strings as a pointer in an integer parameter. The string must stay alive at least
// until SendEditor returns.
intptr_t Text(const char* text) { return reinterpret_cast<intptr_t>(text); }

// SP_CustomBase stands for "no icon". The object name is set for lookup; the button belongs to the
// bar.
QToolButton* AddButton(QToolBar* bar, const char* name, QStyle::StandardPixmap icon) {
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    if (icon != QStyle::SP_CustomBase) button->setIcon(bar->style()->standardIcon(icon));
    button->setFixedSize(32, 30);
    bar->addWidget(button);
    return button;
}

QCheckBox* AddCheckBox(QWidget* parent, QBoxLayout* layout, const char* name, const char* caption) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(name);
    layout->addWidget(box);
    return box;
}

}  // namespace

// Stretches the editing control, which is a direct child, over the whole panel without a layout.
// Deeper children are left out on purpose: the control arranges its own scroll bars and viewport,
// and giving those the panel's rectangle would break it.
void TMyProgPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->setGeometry(rect());
}

// The pictures are drawn at the first call and then shared by all editors, so the first call needs
// a running QApplication. The tree items refer to them by position, which is why the unused
// positions 4 to 7 and 13 to 15 are filled with plain grey ones: removing one would shift every
// picture after it.
const std::vector<QIcon>& TFORMProgramsyn::ImageListServer() {
    // One picture per index the tree uses, told apart by colour and letter.
    static const std::vector<QIcon> images = [] {
        struct Picture {
            QColor colour;
            const char* letter;
        };
        const Picture pictures[18] = {
            {Qt::darkGray, "S"}, {Qt::darkBlue, "N"}, {Qt::darkGreen, "D"}, {QColor(200, 140, 0), "G"},
            {Qt::gray, ""},      {Qt::gray, ""},      {Qt::gray, ""},       {Qt::gray, ""},
            {Qt::blue, "C"},     {Qt::darkCyan, "T"}, {Qt::darkRed, "W"},   {Qt::darkMagenta, "R"},
            {QColor(0, 150, 0), "RW"}, {Qt::gray, ""}, {Qt::gray, ""},      {Qt::gray, ""},
            {QColor(90, 60, 160), "s"}, {QColor(160, 90, 220), "s"}};
        std::vector<QIcon> list;
        for (const Picture& picture : pictures) {
            QPixmap pixmap(16, 16);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            painter.setBrush(picture.colour);
            painter.setPen(Qt::NoPen);
            painter.drawRoundedRect(0, 0, 16, 16, 3, 3);
            painter.setPen(Qt::white);
            QFont font = painter.font();
            // Two letters such as "RW" fit into the 16 pixels only in the smaller size.
            font.setPixelSize(std::strlen(picture.letter) > 1 ? 8 : 11);
            font.setBold(true);
            painter.setFont(font);
            painter.drawText(pixmap.rect(), Qt::AlignCenter, QString::fromLatin1(picture.letter));
            // Painting has to end before the pixmap is copied into the icon.
            painter.end();
            list.emplace_back(pixmap);
        }
        return list;
    }();
    return images;
}

TFORMProgramsyn::TFORMProgramsyn(TEditorsContext& context, TEditorKind kind, QWidget* owner)
    : QDialog(owner),
      context_(context),
      kind_(EditorKindTraits(kind)),
      unit_(context.Unit(kind)),
      control_(std::make_unique<CScintilla>()),
      search_(*this, unit_.Search, kind_, context.Translator) {
    // Only widgets are made here. The editing control does not exist before FormShow, so code that
    // can run earlier has to cope with control_->Window() being null, as Timer1Timer does.
    setObjectName(kind_.ObjectName);
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(QFont("Verdana", 10));
    resize(kind_.ClientWidth, kind_.ClientHeight);
    setWindowTitle(QStringLiteral("Редактор скрипта"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Panel4 = new QWidget(this);
    Panel4->setObjectName("Panel4");
    Panel4->setFixedHeight(47);
    layout->addWidget(Panel4);
    BuildToolBar();

    Splitter3 = new QSplitter(Qt::Vertical, this);
    Splitter3->setObjectName("Splitter3");
    layout->addWidget(Splitter3, 1);
    Splitter1 = new QSplitter(Qt::Horizontal, Splitter3);
    Splitter1->setObjectName("Splitter1");
    pnlPrgLeft = new QWidget(Splitter1);
    pnlPrgLeft->setObjectName(kind_.LeftPanelName);
    auto* left = new QVBoxLayout(pnlPrgLeft);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    PPrgScintilla = new QWidget(pnlPrgLeft);
    PPrgScintilla->setObjectName("PPrgScintilla");
    PPrgScintilla->setFocusPolicy(Qt::ClickFocus);
    auto* hostLayout = new QVBoxLayout(PPrgScintilla);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    left->addWidget(PPrgScintilla, 1);
    BuildFindBar();
    left->addWidget(grbFind);
    BuildServicePanel();
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setSizes({kind_.ClientWidth - 250, 250});
    connect(Splitter1, &QSplitter::splitterMoved, this, [this] { NudgeWidth(); });

    grbMessage = new QGroupBox(QStringLiteral("Cooбщения"), Splitter3);
    grbMessage->setObjectName(kind_.MessageBoxName);
    QFont bold = grbMessage->font();
    bold.setBold(true);
    grbMessage->setFont(bold);
    auto* messageLayout = new QVBoxLayout(grbMessage);
    messageLayout->setContentsMargins(6, 0, 6, 2);
    lblMessage = new QLabel(grbMessage);
    lblMessage->setObjectName("lblMessage");
    lblMessage->setFont(font());
    // An engine's message may run longer than the window is wide: it wraps
    // onto the lines the box keeps for it.
    lblMessage->setWordWrap(true);
    lblMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A word longer than the line is cut rather than widening the window.
    QSizePolicy wrapped(QSizePolicy::Ignored, QSizePolicy::Preferred);
    wrapped.setHeightForWidth(true);
    lblMessage->setSizePolicy(wrapped);
    messageLayout->addWidget(lblMessage);
    constexpr int kMessageLines = 4;
    // The larger of the kind's own height and the room for the title plus four lines wins. With a
    // title 16 high and a line spacing of 15 the second is 16 + 60 + 8 = 84, so a kind that asks
    // for 60 still gets 84.
    grbMessage->setMinimumHeight(std::max(kind_.MessageBoxHeight, QFontMetrics(bold).height() +
                                                                      kMessageLines * lblMessage->fontMetrics().lineSpacing() + 8));
    Splitter3->setStretchFactor(0, 1);
    // The message box cannot be dragged shut, so a compile error stays visible.
    Splitter3->setCollapsible(1, false);

    // The keys act through the timer, whatever has the focus.
    auto request = [this](QKeySequence keys, bool TFORMProgramsyn::*flag) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, flag] {
            // Up to 200 ms pass between the key and the tick that acts on it. The selection is
            // recorded now and put back by Timer1Timer, so the search starts from what was
            // selected when the key was pressed.
            SaveSelectionForKey();
            this->*flag = true;
        });
    };
    request(QKeySequence(Qt::CTRL | Qt::Key_F), &TFORMProgramsyn::FindRequest);
    request(QKeySequence(Qt::CTRL | Qt::Key_R), &TFORMProgramsyn::ReplaceRequest);
    request(QKeySequence(Qt::Key_F3), &TFORMProgramsyn::FindNextRequest);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, [this] {
        // F1 in the text works only for kinds with HelpKeyInText; elsewhere in the window it
        // always asks for help. Unlike the other keys it acts at once, without a flag for the
        // timer.
        const bool inText = control_->Window() && QApplication::focusWidget() == control_->Window();
        if (inText && !kind_.HelpKeyInText) return;
        if (inText) SaveSelectionForKey();
        FormHelp();
    });

    Timer1.setInterval(200);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1.start();
}

TFORMProgramsyn::~TFORMProgramsyn() {
    // The question is a child of this form and would go with it anyway, but deleting it here runs
    // while the form is still whole. Deleting null does nothing.
    delete ConfirmReplaceDialog;
    // The window has to go before control_ deletes its object. This also covers a form that is
    // destroyed without having passed through FormClose.
    if (control_) control_->DestroyEditorWindow();
}

void TFORMProgramsyn::BuildToolBar() {
    auto* panelLayout = new QHBoxLayout(Panel4);
    panelLayout->setContentsMargins(4, 4, 4, 4);
    ToolBar1 = new QToolBar(Panel4);
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setIconSize(QSize(24, 24));
    panelLayout->addWidget(ToolBar1);
    tbCopy = AddButton(ToolBar1, "tbCopy", QStyle::SP_FileDialogContentsView);
    tbCat = AddButton(ToolBar1, "tbCat", QStyle::SP_DialogDiscardButton);
    tbPaste = AddButton(ToolBar1, "tbPaste", QStyle::SP_DialogApplyButton);
    tbUndo = AddButton(ToolBar1, "tbUndo", QStyle::SP_ArrowBack);
    tbRedo = AddButton(ToolBar1, "tbRedo", QStyle::SP_ArrowForward);
    tbSearch = AddButton(ToolBar1, "tbSearch", QStyle::SP_FileDialogDetailedView);
    tbReplace = AddButton(ToolBar1, "tbReplace", QStyle::SP_BrowserReload);
    ToolBar1->addSeparator();
    tbCompile = new QToolButton(ToolBar1);
    tbCompile->setObjectName("tbCompile");
    tbCompile->setText(QStringLiteral("Компилировать"));
    tbCompile->setFixedHeight(30);
    ToolBar1->addWidget(tbCompile);
    tbExpand = AddButton(ToolBar1, "tbExpand", QStyle::SP_ToolBarVerticalExtensionButton);
    ToolBar1->addSeparator();
    tbFoldAll = AddButton(ToolBar1, "tbFoldAll", QStyle::SP_TitleBarShadeButton);
    // Other kinds get no such button, which is why SetTexts tests the pointer before it sets the
    // hint.
    if (kind_.Kind == TEditorKind::Conversion) {
        tbCheckScript = AddButton(ToolBar1, "tbCheckScript", QStyle::SP_DialogYesButton);
        connect(tbCheckScript, &QToolButton::clicked, this, [this] { tbCheckScriptClick(); });
    }
    // Nothing can be copied, pasted or undone before the control exists; the timer enables the
    // first four by the control's state. tbCompile starts disabled because it also means "changed
    // since the last successful compile".
    for (QToolButton* button : {tbCopy, tbPaste, tbUndo, tbRedo, tbCompile}) button->setEnabled(false);
    connect(tbCopy, &QToolButton::clicked, this, [this] { tbCopyClick(); });
    connect(tbCat, &QToolButton::clicked, this, [this] { tbCatClick(); });
    connect(tbPaste, &QToolButton::clicked, this, [this] { tbPasteClick(); });
    connect(tbUndo, &QToolButton::clicked, this, [this] { tbUndoClick(); });
    connect(tbRedo, &QToolButton::clicked, this, [this] { tbRedoClick(); });
    connect(tbSearch, &QToolButton::clicked, this, [this] { tbSearchClick(); });
    connect(tbReplace, &QToolButton::clicked, this, [this] { tbReplaceClick(); });
    connect(tbCompile, &QToolButton::clicked, this, [this] { tbCompileClick(); });
    connect(tbExpand, &QToolButton::clicked, this, [this] { tbExpandClick(); });
    connect(tbFoldAll, &QToolButton::clicked, this, [this] { tbFoldAllClick(); });
}

void TFORMProgramsyn::BuildFindBar() {
    grbFind = new QGroupBox(QStringLiteral("Поиск"), pnlPrgLeft);
    grbFind->setObjectName("grbFind");
    grbFind->setFixedHeight(60);
    grbFind->hide();
    auto* row = new QHBoxLayout(grbFind);
    row->setContentsMargins(4, 2, 4, 2);
    auto* closeBar = new QToolBar(grbFind);
    closeBar->setObjectName("ToolBar3");
    tbCloseFind = AddButton(closeBar, "tbCloseFind", QStyle::SP_TitleBarCloseButton);
    row->addWidget(closeBar);
    cbSearchText = new QComboBox(grbFind);
    cbSearchText->setObjectName("cbSearchText");
    cbSearchText->setEditable(true);
    cbSearchText->setInsertPolicy(QComboBox::NoInsert);
    cbSearchText->completer()->setCaseSensitivity(Qt::CaseSensitive);
    // Lets eventFilter see Enter in the field before the combo box handles it.
    cbSearchText->installEventFilter(this);
    row->addWidget(cbSearchText, 1);
    auto* findBar = new QToolBar(grbFind);
    findBar->setObjectName("ToolBar2");
    tbFindDown = AddButton(findBar, "tbFindDown", QStyle::SP_ArrowDown);
    tbFindUp = AddButton(findBar, "tbFindUp", QStyle::SP_ArrowUp);
    tbFindReset = AddButton(findBar, "tbFindReset", QStyle::SP_MediaSkipBackward);
    row->addWidget(findBar);
    cbSearchCaseSensitive = AddCheckBox(grbFind, row, "cbSearchCaseSensitive", "Register");
    cbSearchWholeWords = AddCheckBox(grbFind, row, "cbSearchWholeWords", "&Words");
    cbSearchFromCursor = AddCheckBox(grbFind, row, "cbSearchFromCursor", "From cursor");
    cbRegularExpression = AddCheckBox(grbFind, row, "cbRegularExpression", "&Regular expression");
    // Not offered to the user, but FindBarSearch still copies its state into the search options.
    cbRegularExpression->setVisible(false);
    connect(tbCloseFind, &QToolButton::clicked, this, [this] { tbCloseFindClick(); });
    connect(tbFindDown, &QToolButton::clicked, this, [this] { tbFindDownClick(); });
    connect(tbFindUp, &QToolButton::clicked, this, [this] { tbFindUpClick(); });
    connect(tbFindReset, &QToolButton::clicked, this, [this] { tbFindResetClick(); });
}

void TFORMProgramsyn::BuildServicePanel() {
    tpService = new QWidget(Splitter1);
    tpService->setObjectName("tpService");
    auto* layout = new QVBoxLayout(tpService);
    layout->setContentsMargins(0, 0, 0, 0);
    Splitter2 = new QSplitter(Qt::Vertical, tpService);
    Splitter2->setObjectName("Splitter2");
    layout->addWidget(Splitter2);
    tvTegs = new QTreeWidget(Splitter2);
    tvTegs->setObjectName("tvTegs");
    tvTegs->setHeaderHidden(true);
    tvTegs->setIndentation(19);
    tvTegs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A double click inserts text into the script, so it must not open or close the node as well.
    tvTegs->setExpandsOnDoubleClick(false);
    // Mouse presses arrive at the viewport and not at the tree itself, so the filter has to sit
    // there.
    tvTegs->viewport()->installEventFilter(this);
    tvFunction = new QTreeWidget(Splitter2);
    tvFunction->setObjectName("tvFunction");
    tvFunction->setHeaderHidden(true);
    tvFunction->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvFunction->setExpandsOnDoubleClick(false);
    Splitter2->setSizes({208, 400});
    connect(tvTegs, &QTreeWidget::itemDoubleClicked, this, [this] { tvTegsDblClick(); });
    connect(tvFunction, &QTreeWidget::itemClicked, this, [this] { tvFunctionClick(); });
    // Both signals are needed: moving by keyboard changes the current item without a click, and a
    // click on the item that is already current changes nothing but is still a click. When both
    // fire, the second call just sets the same topic again.
    connect(tvFunction, &QTreeWidget::currentItemChanged, this, [this] { tvFunctionClick(); });
    connect(tvFunction, &QTreeWidget::itemDoubleClicked, this, [this] { tvFunctionDblClick(); });
}

// Gives the widgets their translated texts; the literal is the key of the translation, so it has
// to match letter for letter. Runs from FormShow, after all buttons have been made.
void TFORMProgramsyn::SetTexts() {
    setWindowTitle(Q(T("Редактор скрипта")));
    const std::pair<QToolButton*, const char*> hints[] = {
        {tbCopy, "Копировать"},       {tbCat, "Вырезать"},           {tbPaste, "Вставить"},
        {tbUndo, "Отменить"},         {tbRedo, "Вернуть"},           {tbSearch, "Поиск"},
        {tbReplace, "Поиск и замена"}, {tbCompile, "Компилировать"},  {tbExpand, "Развернуть код"},
        {tbFoldAll, "Сложить код"},   {tbFindDown, "Поиск по тексту вниз"},
        {tbFindUp, "Поиск по тексту вверх"}, {tbFindReset, "Возврат к началу текста"}};
    for (const auto& [button, hint] : hints) button->setToolTip(Q(T(hint)));
    if (tbCheckScript) tbCheckScript->setToolTip(Q(T("Проверить работу скрипта")));
    tbCompile->setText(Q(T("Компилировать")));
    grbMessage->setTitle(Q(T("Cooбщения")));
    grbFind->setTitle(Q(T("Поиск")));
}

void TFORMProgramsyn::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Qt sends a show event each time the window appears again. Without this guard a second one
    // would create another control and overwrite the edited text with ScriptEditorTextIn.
    if (shown_) return;
    shown_ = true;
    FormShow();
}

// The order matters. The control must exist before it is set up, the lexer and its fold properties
// must be set before the text comes in, and the folds can be closed or restored only once there is
// text with fold headers.
void TFORMProgramsyn::FormShow() {
    SetTexts();
    ProgPanel = new TMyProgPanel(PPrgScintilla);
    PPrgScintilla->layout()->addWidget(ProgPanel);
    controlMade_ = control_->CreateEditorWindow(ProgPanel, ProgPanel->width(), ProgPanel->height()) != nullptr;
    control_->SetNotifiedHandler([this](int) {
        // The handler runs after every notification the control took, so it returns at once unless
        // a completion was asked for. The request is cleared before the list is shown; otherwise a
        // notification raised by showing it would start the list again.
        if (!control_->IsCompletionRequested()) return;
        control_->SetCompletionRequest(false);
        ShowCompletionList();
    });
    SetUpControl();
    control_->ReplaceAllText(ScriptEditorTextIn);
    control_->CollapseAllFolds();
    // The states saved at the last close override the collapsed view. They are used once and then
    // dropped; FormClose collects new ones.
    if (!FoldStates.empty()) {
        control_->RestoreFoldStates(FoldStates);
        FoldStates.clear();
    }
    const QFont treeFont(Q(context_.Fonts.TreeView.Name), context_.Fonts.TreeView.Size);
    tvTegs->setFont(treeFont);
    tvFunction->setFont(treeFont);
    FillFunctionTree();
    if (unit_.Maximized) setWindowState(windowState() | Qt::WindowMaximized);
    Timer1.start();
}

void TFORMProgramsyn::SetUpControl() {
    CScintilla& c = *control_;
    const std::string fontName = context_.Fonts.Scripts.Name;
    // The editor shows the configured size plus one, and takes 10 when none is set: 12 gives 13,
    // and 0 gives 11.
    const int fontSize = (context_.Fonts.Scripts.Size > 0 ? context_.Fonts.Scripts.Size : 10) + 1;
    c.SendEditor(Sci::SCI_SETLEXER, Sci::SCLEX_LUA);
    // Both editors hold their text as UTF-8.
    c.SendEditor(Sci::SCI_SETCODEPAGE, 65001);
    c.SendEditor(Sci::SCI_SETHSCROLLBAR, 1);
    c.SendEditor(Sci::SCI_SETVSCROLLBAR, 1);
    auto styleFont = [&](int style) {
        c.SendEditor(Sci::SCI_STYLESETFONT, style, Text(fontName.c_str()));
        c.SendEditor(Sci::SCI_STYLESETSIZE, style, fontSize);
    };
    styleFont(Sci::STYLE_DEFAULT);
    const std::array<std::string, 4>& keywords = EditorKeywordSets(kind_.Kind);
    // The position in the array is the number of the lexer's keyword set, and each set can get its
    // own colour below. The order of the four lists therefore matters.
    for (int set = 0; set < 4; ++set) c.SendEditor(Sci::SCI_SETKEYWORDS, set, Text(keywords[set].c_str()));
    c.SendEditor(Sci::SCI_SETSTYLEBITS, 7);
    c.SendEditor(Sci::SCI_SETTABWIDTH, 4);
    c.SendEditor(Sci::SCI_SETINDENT, 4);
    c.SendEditor(Sci::SCI_SETCARETPERIOD, 400);
    // The property's name goes as a pointer in the first parameter and its value in the second.
    // Without "fold" the lexer computes no fold levels, and the fold margin, CollapseAllFolds and
    // the saved fold states would have nothing to work on.
    for (const char* property : {"fold", "fold.html", "fold.html.preprocessor", "fold.comment", "fold.at.else",
                                 "fold.flags", "fold.preprocessor", "styling.within.preprocessor",
                                 "asp.default.language"})
        c.SendEditor(Sci::SCI_SETPROPERTY, reinterpret_cast<uintptr_t>(property), Text("1"));
    c.SendEditor(Sci::SCI_SETFOLDFLAGS, 16);
    // Margin 2 shows the fold markers and no others, so the error arrow does not appear there.
    c.SendEditor(Sci::SCI_SETMARGINMASKN, 2, Sci::SC_MASK_FOLDERS);
    // Reports text going in and out but not the restyling done by the lexer, which would otherwise
    // raise a notification for each styled stretch.
    c.SendEditor(Sci::SCI_SETMODEVENTMASK, Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT);
    // Without this a click in the margin sends no notification and folds could not be opened or
    // closed with the mouse.
    c.SendEditor(Sci::SCI_SETMARGINSENSITIVEN, 2, 1);
    c.SendEditor(Sci::SCI_SETMARGINSENSITIVEN, 1, 1);
    const std::pair<int, int> markers[] = {{Sci::SC_MARKNUM_FOLDEROPEN, Sci::SC_MARK_BOXMINUSCONNECTED},
                                           {Sci::SC_MARKNUM_FOLDER, Sci::SC_MARK_BOXPLUSCONNECTED},
                                           {Sci::SC_MARKNUM_FOLDERSUB, Sci::SC_MARK_VLINE},
                                           {Sci::SC_MARKNUM_FOLDERTAIL, Sci::SC_MARK_TCORNER},
                                           {Sci::SC_MARKNUM_FOLDEREND, Sci::SC_MARK_EMPTY},
                                           {Sci::SC_MARKNUM_FOLDEROPENMID, Sci::SC_MARK_EMPTY},
                                           {Sci::SC_MARKNUM_FOLDERMIDTAIL, Sci::SC_MARK_TCORNER}};
    for (const auto& [number, symbol] : markers) c.SendEditor(Sci::SCI_MARKERDEFINE, number, symbol);
    // Covers the markers that draw something; numbers 25 and 26 are defined as empty above and
    // need no colour.
    for (int number = 27; number <= 31; ++number) c.SendEditor(Sci::SCI_MARKERSETBACK, number, Rgb(160, 160, 240));
    for (int number : {30, 31}) c.SendEditor(Sci::SCI_MARKERSETFORE, number, Rgb(255, 255, 255));
    c.SendEditor(Sci::SCI_SETFOLDMARGINCOLOUR, 1, Rgb(255, 255, 255));
    // New lines end in CR LF, and the next message converts pasted ones to the same, so the text
    // does not get mixed line ends from the clipboard.
    c.SendEditor(Sci::SCI_SETEOLMODE, Sci::SC_EOL_CRLF);
    c.SendEditor(Sci::SCI_SETPASTECONVERTENDINGS, 1);
    c.SendEditor(Sci::SCI_SETMARGINWIDTHN, 2, 16);
    c.SendEditor(Sci::SCI_SETMARGINWIDTHN, 1, 16);
    // Makes room for five digits in the line number style: a "9" that is 8 pixels wide gives a
    // margin of 40.
    c.SendEditor(Sci::SCI_SETMARGINWIDTHN, 0, 5 * c.SendEditor(Sci::SCI_TEXTWIDTH, Sci::STYLE_LINENUMBER, Text("9")));
    c.SendEditor(Sci::SCI_SETUSETABS, 0);
    c.SendEditor(Sci::SCI_SETEDGEMODE, Sci::EDGE_LINE);
    c.SendEditor(Sci::SCI_SETEDGECOLUMN, 80);
    c.SendEditor(Sci::SCI_AUTOCSETIGNORECASE, 1);
    c.SendEditor(Sci::SCI_SETBACKSPACEUNINDENTS, 1);
    c.SendEditor(Sci::SCI_SETINDENTATIONGUIDES, 0);
    // Copies the default style, with the font set above, to every style. It must come before the
    // colours and the bold face below, because it would wipe them out.
    c.SendEditor(Sci::SCI_STYLECLEARALL);
    const std::pair<int, int> colours[] = {{5, Rgb(34, 78, 160)},  {13, Rgb(53, 113, 202)}, {14, Rgb(255, 0, 0)},
                                           {15, Rgb(255, 0, 255)}, {1, Rgb(0, 128, 128)},   {2, Rgb(0, 128, 128)},
                                           {3, Rgb(0, 128, 128)},  {4, Rgb(0, 0, 255)},     {6, Rgb(128, 128, 0)},
                                           {7, Rgb(128, 128, 0)},  {8, Rgb(128, 128, 0)}};
    // The numbers are styles of the lexer chosen at the top. Text in a style not listed keeps the
    // default look.
    for (const auto& [style, colour] : colours) {
        styleFont(style);
        c.SendEditor(Sci::SCI_STYLESETFORE, style, colour);
    }
    styleFont(20);
    styleFont(0);
    c.SendEditor(Sci::SCI_STYLESETBOLD, 0, 1);
}

void TFORMProgramsyn::tbCopyClick() {
    control_->SendEditor(Sci::SCI_COPY);
    // Enabled at once rather than at the next tick, which then checks it against the clipboard.
    tbPaste->setEnabled(true);
}

void TFORMProgramsyn::tbCatClick() {
    control_->SendEditor(Sci::SCI_CUT);
    tbPaste->setEnabled(true);
    // Marks the script as changed without waiting for the tick, so closing directly after the cut
    // still asks about the uncompiled change.
    tbCompile->setEnabled(true);
}

void TFORMProgramsyn::tbPasteClick() {
    control_->SendEditor(Sci::SCI_PASTE);
    tbCompile->setEnabled(true);
}

void TFORMProgramsyn::tbUndoClick() { control_->SendEditor(Sci::SCI_UNDO); }
void TFORMProgramsyn::tbRedoClick() { control_->SendEditor(Sci::SCI_REDO); }
void TFORMProgramsyn::tbExpandClick() { control_->RevealAllLines(); }
void TFORMProgramsyn::tbFoldAllClick() { control_->CollapseAllFolds(); }

// line is the control's line, counted from 0, while the text already contains the number meant for
// the user. The line is revealed first, because an arrow on a folded line would not be seen.
void TFORMProgramsyn::MarkCompileError(int line, const std::string& text) {
    control_->SendEditor(Sci::SCI_MARKERDEFINE, kErrorMarker, Sci::SC_MARK_SHORTARROW);
    control_->SendEditor(Sci::SCI_MARKERSETFORE, kErrorMarker, Rgb(80, 0, 0));
    control_->SendEditor(Sci::SCI_MARKERSETBACK, kErrorMarker, Rgb(255, 0, 0));
    control_->RevealAndGoToLine(line);
    control_->SendEditor(Sci::SCI_MARKERADD, line, kErrorMarker);
    lblMessage->setText(Q(text));
}

// Checks the text in the editor and either points at the error or makes the text the editor's
// result. On an error ScriptEditorTextOut keeps the last text that compiled and tbCompile keeps
// its state, so the user can correct the script and try again.
void TFORMProgramsyn::tbCompileClick() {
    const auto translate = [this](const char* text) { return T(text); };
    const std::string text = control_->GetText();
    // The arrow of the previous attempt goes first, so at most one line is marked.
    control_->SendEditor(Sci::SCI_MARKERDELETEALL, kErrorMarker);
    const TSyntaxCheck check = CompileEditorScript(kind_, text, context_.Scripts.DataFolder());
    if (check.Outcome == TSyntaxOutcome::Failed) {
        MarkCompileError(0, CompileErrorLine(translate, 0, T("Неизвестное исключение во время компиляции")));
        return;
    }
    if (check.Outcome == TSyntaxOutcome::Error) {
        const TCompileMessage message = ParseCompileMessage(check.Message, TextLineCount(text));
        MarkCompileError(message.MarkerLine,
                         message.Text ? CompileErrorLine(translate, message.Line, *message.Text)
                                      : CompileErrorLine(translate, 0, T("Неизвестная ошибка компиляции")));
        return;
    }
    // From here the compiled text is the new starting point. Emptying the undo buffer means that
    // undoing everything leads back exactly to this text, and FormCloseQuery relies on that.
    tbCompile->setEnabled(false);
    control_->SendEditor(Sci::SCI_EMPTYUNDOBUFFER);
    // These stay off until the next tick sets them again from the selection, the clipboard and the
    // undo state.
    for (QToolButton* button : {tbCopy, tbCat, tbPaste, tbUndo, tbRedo}) button->setEnabled(false);
    lblMessage->setText(Q(T("Компиляция прошла успешно")));
    // Without the save point IsModified would stay true, and the next tick would enable tbCompile
    // again right after a successful compile.
    control_->SendEditor(Sci::SCI_SETSAVEPOINT);
    ScriptEditorTextOut = control_->GetText();
}

// Escape and the window's close button both end up here. A refused question leaves the window
// open. The result is Accepted even so, because what the editor delivers is ScriptEditorTextOut,
// which holds only compiled text.
void TFORMProgramsyn::reject() {
    if (closed_) return;
    if (!FormCloseQuery()) return;
    FormClose();
    done(QDialog::Accepted);
}

bool TFORMProgramsyn::FormCloseQuery() {
    // A disabled button means there is nothing uncompiled, so the window closes without a
    // question.
    if (!tbCompile->isEnabled()) return true;
    if (!context_.Boxes.AskYesNo(
            T("Компиляция не выполнена. Все изменения в программе после последней компиляции будут отменены. Выйти?")))
        return false;
    while (control_->CanUndo()) control_->SendEditor(Sci::SCI_UNDO);
    tbCompile->setEnabled(false);
    return true;
}

// Reads what it needs from the control before destroying it: the fold states would be lost
// otherwise. The timer is stopped first, since its ticks work on the control. closed_ makes a
// later reject() return without a second round.
void TFORMProgramsyn::FormClose() {
    closed_ = true;
    Timer1.stop();
    if (const int headers = control_->CountFoldHeaders(); headers > 0) FoldStates = control_->SaveFoldStates(headers);
    lblMessage->clear();
    DropReplaceQuestion();
    control_->DestroyEditorWindow();
    functionHelpList_.clear();
    completionBuffer_.clear();
}

void TFORMProgramsyn::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    // A minimized window says nothing about the size the user chose, so the remembered state is
    // kept until the window is normal or maximized again.
    if (windowState() & Qt::WindowMinimized) return;
    unit_.Maximized = (windowState() & Qt::WindowMaximized) != 0;
}

// The size ends where it began, for instance 800, 801, 800, but the two steps make Qt lay out the
// window and its editing control again.
void TFORMProgramsyn::NudgeWidth() {
    resize(width() + 1, height());
    resize(width() - 1, height());
}

void TFORMProgramsyn::SaveSelectionForKey() { keySelection_ = control_->GetSelectionRange(); }

void TFORMProgramsyn::RestoreKeySelection() { SetSelection(keySelection_); }

void TFORMProgramsyn::Timer1Timer() {
    // Ticks also come before FormShow has made the control and must do nothing then.
    if (!control_->Window()) return;
    tbUndo->setEnabled(control_->CanUndo());
    tbRedo->setEnabled(control_->CanRedo());
    const TTextSelection selection = control_->GetSelectionRange();
    tbCopy->setEnabled(selection.End != selection.Start);
    tbCat->setEnabled(selection.End != selection.Start);
    tbPaste->setEnabled(control_->CanPaste());
    // The tick only ever enables the button. It is disabled by a successful compile or by
    // discarding the changes, so a change that was undone by hand still counts as uncompiled.
    if (control_->IsModified()) tbCompile->setEnabled(true);
    // Each request is cleared before it is carried out. A handler that runs a modal dialog keeps
    // this timer ticking in the dialog's event loop, and a flag still set would start the same
    // action again inside it.
    if (FindRequest) {
        FindRequest = false;
        if (kind_.FindKeyWhileBarOpen) lblMessage->clear();
        RestoreKeySelection();
        // Kinds without FindKeyWhileBarOpen ignore Ctrl+F while the find bar is open; the button's
        // state, set at the end of the previous tick, tells them.
        if (kind_.FindKeyWhileBarOpen || tbSearch->isEnabled()) tbSearchClick();
    }
    if (ReplaceRequest) {
        ReplaceRequest = false;
        RestoreKeySelection();
        tbReplaceClick();
    }
    if (FindNextRequest) {
        FindNextRequest = false;
        RestoreKeySelection();
        // F3 needs something to look for: either the open find bar or a text remembered from an
        // earlier search.
        if (grbFind->isVisible() || !unit_.Search.SearchText.empty()) tbFindDownClick();
    }
    tbSearch->setEnabled(!grbFind->isVisible());
}

// The mouse press is only observed and goes on to the tree, which by then is filled. Enter in the
// find field is consumed, so neither the combo box nor the dialog acts on it as well; with an
// empty field it passes through.
bool TFORMProgramsyn::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tvTegs->viewport() && event->type() == QEvent::MouseButtonPress) {
        tvTegsMouseDown();
    } else if (watched == cbSearchText && event->type() == QEvent::KeyPress && kind_.EnterInFindFieldSearches) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !cbSearchText->currentText().isEmpty()) {
            tbFindDownClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Search and replace.

TTextSelection TFORMProgramsyn::Selection() const { return control_->GetSelectionRange(); }

// These messages do not scroll, so a caller that wants the selection in view has to bring it
// there, as ShowMatch does.
void TFORMProgramsyn::SetSelection(TTextSelection selection) {
    control_->SendEditor(Sci::SCI_SETSELECTIONSTART, selection.Start);
    control_->SendEditor(Sci::SCI_SETSELECTIONEND, selection.End);
}

int64_t TFORMProgramsyn::CaretPosition() const { return control_->CurrentPosition(); }
int64_t TFORMProgramsyn::TextLength() const { return control_->SendEditor(Sci::SCI_GETLENGTH); }
int TFORMProgramsyn::LineOf(int64_t position) const { return control_->LineFromPosition(position); }

// Turns the control's -1 for "not found" into an empty result. A range whose To lies before From
// searches backwards, yet the match is still returned as start and end.
std::optional<TTextSelection> TFORMProgramsyn::FindInRange(int flags, TSearchRange range, const std::string& text) {
    int64_t end = 0;
    const int64_t start = control_->SearchInRange(flags, range.From, range.To, text, &end);
    if (start < 0) return std::nullopt;
    return TTextSelection{start, end};
}

void TFORMProgramsyn::ReplaceSelection(const std::string& text) { control_->ReplaceSelection(text); }

// Opens the folds around the match, scrolls to it and selects it. The selection comes last,
// because going to the line moves the caret and would undo it.
void TFORMProgramsyn::ShowMatch(TTextSelection match) {
    control_->RevealAndGoToLine(control_->LineFromPosition(match.Start));
    control_->RevealRange(match.Start, match.End);
    const int64_t x = control_->SendEditor(Sci::SCI_POINTXFROMPOSITION, 0, match.Start);
    const int64_t x0 = control_->SendEditor(Sci::SCI_POINTXFROMPOSITION, 0, 0);
    const int width = PPrgScintilla->width();
    if (width < x) {
        // Applies when the match starts right of the visible width. With width 600, text beginning
        // at x0 = 40, the match at x = 700 and 5 bytes long, the offset becomes 700 - 560 + 5 =
        // 145.
        control_->SendEditor(Sci::SCI_SETXOFFSET, x - (width - x0) + (match.End - match.Start));
        PPrgScintilla->update();
    }
    SetSelection(match);
}

void TFORMProgramsyn::FocusText() {
    control_->FocusEditor(true);
    PPrgScintilla->update();
}

void TFORMProgramsyn::SetMessage(const std::string& text) { lblMessage->setText(Q(text)); }

// Asks about one match and translates the dialog's number into a TReplaceAnswer. The dialog is
// made at the first question and kept for the following ones until DropReplaceQuestion.
TReplaceAnswer TFORMProgramsyn::AskReplace(TTextSelection match, const std::string& replaceText) {
    const QRect editor(mapToGlobal(QPoint(0, 0)), PPrgScintilla->size());
    const int x = int(control_->SendEditor(Sci::SCI_POINTXFROMPOSITION, 0, match.Start)) + editor.left();
    const int y = int(control_->SendEditor(Sci::SCI_POINTYFROMPOSITION, 0, match.Start)) + editor.top() +
                  PPrgScintilla->y();
    if (!ConfirmReplaceDialog) {
        // The local pointer is not stored because the constructor registers the object as
        // ConfirmReplaceDialog; this form is its parent.
        auto* dialog = new TMyConfirmReplaceDialog(this);
        dialog->TranslateTexts([this](std::string_view literal) { return context_.Translator.TranslateText(literal); });
    }
    // The height of the match's line gives its lower edge, so that the question can be placed
    // without covering the line.
    const int height = int(control_->SendEditor(Sci::SCI_TEXTHEIGHT, control_->LineFromPosition(match.Start)));
    ConfirmReplaceDialog->PrepareShow(editor, x, y, y + height, replaceText, T("Заменить на \"%s\"?"));
    switch (ConfirmReplaceDialog->Answer()) {
        case TMyConfirmReplaceDialog::mrYes:
            return TReplaceAnswer::Replace;
        case TMyConfirmReplaceDialog::mrNo:
            return TReplaceAnswer::Skip;
        case TMyConfirmReplaceDialog::mrYesToAll:
            return TReplaceAnswer::ReplaceAll;
        default:
            return TReplaceAnswer::Cancel;
    }
}

// The destructor sets the global back to null, so the next AskReplace builds a new dialog. Calling
// this with no question open is harmless.
void TFORMProgramsyn::DropReplaceQuestion() { delete ConfirmReplaceDialog; }

std::string TFORMProgramsyn::GetFindBarText() const { return cbSearchText->currentText().toStdString(); }

std::string TFORMProgramsyn::GetFindBarHistory() const {
    std::vector<std::string> list;
    for (int i = 0; i < cbSearchText->count(); ++i) list.push_back(cbSearchText->itemText(i).toStdString());
    return HistoryText(list);
}

// Puts the text into the bar's history and rebuilds the list. The edit line is saved first because
// clear() wipes it too.
void TFORMProgramsyn::AddFindBarHistory(const std::string& text) {
    if (text.empty()) return;
    std::vector<std::string> list;
    for (int i = 0; i < cbSearchText->count(); ++i) list.push_back(cbSearchText->itemText(i).toStdString());
    const QString edit = cbSearchText->currentText();
    // Has to be looked up before the list is rebuilt. This match ignores letter case: "ABC" counts
    // as present when the list holds "abc", and the field then shows the spelling just used.
    const bool present = cbSearchText->findText(Q(text), Qt::MatchFixedString) >= 0;
    AddToHistory(list, text, kFindBarHistoryLimit);
    cbSearchText->clear();
    for (const std::string& entry : list) cbSearchText->addItem(Q(entry));
    cbSearchText->setEditText(present ? Q(text) : edit);
}

// Copies the bar's controls into the shared state before the search reads it. The direction is not
// among them: the callers set Backwards beforehand, or leave it as it was.
void TFORMProgramsyn::FindBarSearch(TTextSelection remembered) {
    EditorSearchState& state = unit_.Search;
    state.CaseSensitive = cbSearchCaseSensitive->isChecked();
    state.WholeWords = cbSearchWholeWords->isChecked();
    state.FromCursor = cbSearchFromCursor->isChecked();
    state.RegularExpression = cbRegularExpression->isChecked();
    state.SearchText = GetFindBarText();
    state.SearchTextHistory = GetFindBarHistory();
    search_.FindBarSearch(remembered);
}

void TFORMProgramsyn::tbSearchClick() {
    search_.FirstSearch = true;
    grbFind->show();
    // Two behaviours by kind: either the search runs at once with the selected or remembered text,
    // or the bar is only prepared and the cursor put into its field, with the text selected so
    // that typing replaces it.
    if (kind_.SearchButtonSearches) {
        ShowSearchReplace(false);
        return;
    }
    lblMessage->clear();
    const TTextSelection selection = control_->GetSelectionRange();
    control_->FocusEditor(false);
    if (selection.Start != selection.End) {
        unit_.Search.SearchText = control_->SelectedText();
        cbSearchText->setEditText(Q(unit_.Search.SearchText));
    } else {
        cbSearchText->clear();
        cbSearchText->setEditText(QString());
    }
    cbSearchText->setFocus();
    cbSearchText->lineEdit()->selectAll();
}

void TFORMProgramsyn::tbFindDownClick() {
    unit_.Search.Backwards = false;
    unit_.Search.SearchText = GetFindBarText();
    // Taken into the list before the search, because FindBarSearch copies the list into the state
    // and the new text should be in it.
    AddFindBarHistory(unit_.Search.SearchText);
    FindBarSearch(unit_.Search.LastFindBarSelection);
}

void TFORMProgramsyn::tbFindUpClick() {
    unit_.Search.Backwards = true;
    unit_.Search.SearchText = GetFindBarText();
    AddFindBarHistory(unit_.Search.SearchText);
    FindBarSearch(unit_.Search.LastFindBarSelection);
}

// Puts the caret at the start of the text, so a search from the cursor begins there.
void TFORMProgramsyn::tbFindResetClick() { SetSelection({0, 0}); }

void TFORMProgramsyn::tbCloseFindClick() {
    AddFindBarHistory(GetFindBarText());
    grbFind->hide();
    NudgeWidth();
}

// With replace false it fills the find bar from the remembered state and searches at once; with
// true it runs the modal replace dialog and then the replacement. The selection is read first,
// before anything below can move it.
void TFORMProgramsyn::ShowSearchReplace(bool replace) {
    EditorSearchState& state = unit_.Search;
    const TTextSelection selected = control_->GetSelectionRange();
    if (!replace) {
        cbSearchCaseSensitive->setText(Q(T("Регистр")));
        cbSearchWholeWords->setText(Q(T("Слово")));
        cbSearchFromCursor->setText(Q(T("От курсора")));
        cbRegularExpression->setText(Q(T("Регулярное выражение")));
        cbSearchCaseSensitive->setChecked(state.CaseSensitive);
        cbSearchFromCursor->setChecked(state.FromCursor);
        cbSearchText->setEditText(Q(state.SearchText));
        // Selected text takes precedence over the remembered search text.
        if (selected.Start != selected.End) cbSearchText->setEditText(Q(control_->SelectedText()));
        search_.PlaceFirstSearch(state.FromCursor, selected);
        cbSearchWholeWords->setChecked(state.WholeWords);
        FindBarSearch(selected);
        return;
    }
    TMyTextReplaceDialog dialog(this);
    dialog.TranslateTexts([this](std::string_view literal) { return context_.Translator.TranslateText(literal); });
    // -1 means that no position has been remembered yet; the dialog then opens at the editor's own
    // corner.
    if (state.DialogLeft == -1)
        dialog.move(x(), y());
    else
        dialog.move(state.DialogLeft, state.DialogTop);
    dialog.SetSearchBackwards(state.Backwards);
    dialog.SetSearchCaseSensitive(state.CaseSensitive);
    dialog.SetSearchFromCursor(state.FromCursor);
    dialog.SetSearchText(state.SearchText);
    if (selected.Start != selected.End) dialog.SetSearchText(control_->SelectedText());
    search_.PlaceFirstSearch(state.FromCursor, selected);
    dialog.SetSearchTextHistory(state.SearchTextHistory);
    dialog.SetReplaceText(state.ReplaceText);
    dialog.SetReplaceTextHistory(state.ReplaceTextHistory);
    dialog.SetSearchWholeWords(state.WholeWords);
    if (dialog.exec() == QDialog::Accepted) {
        state.Backwards = dialog.SearchBackwards();
        state.CaseSensitive = dialog.SearchCaseSensitive();
        state.FromCursor = dialog.SearchFromCursor();
        state.WholeWords = dialog.SearchWholeWords();
        state.RegularExpression = dialog.SearchRegularExpression();
        state.SearchText = dialog.SearchText();
        state.SearchTextHistory = dialog.SearchTextHistory();
        state.ReplaceText = dialog.ReplaceText();
        state.ReplaceTextHistory = dialog.ReplaceTextHistory();
        // The start was already placed before the dialog opened, but the user may have changed
        // "from cursor" in it, so it is placed again with the new choice and the selection from
        // the beginning.
        if (search_.FirstSearch) {
            search_.FirstSearch = false;
            search_.PlaceFirstSearch(state.FromCursor, selected);
        }
        search_.RunReplacement();
    }
    // The position is remembered after Cancel too, while the options and texts are taken over only
    // after OK.
    state.DialogLeft = dialog.x();
    state.DialogTop = dialog.y();
}

// Trees, help and completion.

int TFORMProgramsyn::LevelOf(const QTreeWidgetItem* item) const {
    // Counts the parents: 0 for a top node, 1 for a group, 2 for an entry in the function tree. A
    // null item gives 0.
    int level = 0;
    for (const QTreeWidgetItem* p = item ? item->parent() : nullptr; p; p = p->parent()) ++level;
    return level;
}

// Fills the function tree completely but gives the tag tree just one placeholder node;
// tvTegsMouseDown replaces it at the first click, so opening the editor does not wait for the
// tags.
void TFORMProgramsyn::FillFunctionTree() {
    auto* placeholder = new QTreeWidgetItem(tvTegs, QStringList{Q(T(kind_.TagRootPlaceholder))});
    placeholder->setIcon(0, ImageListServer()[0]);
    const TFunctionCatalogue& catalogue = FunctionCatalogue(kind_.Kind);
    functionHelpList_ = catalogue.HelpList();
    tvFunction->clear();
    // The two top nodes are created in the order in which they appear, so the functions stand
    // first although their groups are added last.
    auto* functions = new QTreeWidgetItem(tvFunction, QStringList{Q(T("Функции"))});
    auto* constants = new QTreeWidgetItem(tvFunction, QStringList{Q(T("Константы"))});
    auto addGroups = [](QTreeWidgetItem* top, const std::vector<TCatalogueGroup>& groups) {
        for (const TCatalogueGroup& group : groups) {
            auto* node = new QTreeWidgetItem(top, QStringList{Q(group.Name)});
            for (const TCatalogueItem& item : group.Items) new QTreeWidgetItem(node, QStringList{Q(item.Caption)});
        }
    };
    addGroups(constants, catalogue.ConstantGroups);
    addGroups(functions, catalogue.FunctionGroups);
}

// Any node selects the general topic of the tree, and an entry on level 2 replaces it by its own
// topic if there is one. The current item can be null, for instance while the tree is being
// cleared.
void TFORMProgramsyn::tvFunctionClick() {
    const QTreeWidgetItem* item = tvFunction->currentItem();
    if (!item) return;
    unit_.CurrentHelpTopic = kFunctionTreeTopic;
    if (LevelOf(item) != 2) return;
    // The branch is recognised by its translated caption, so this literal has to be the same as
    // the one in FillFunctionTree.
    const bool constant = item->parent()->parent()->text(0) == Q(T("Константы"));
    const std::string topic = FunctionHelpTopic(functionHelpList_, item->parent()->text(0).toStdString(),
                                                item->text(0).toStdString(), constant);
    if (!topic.empty()) unit_.CurrentHelpTopic = topic;
}

void TFORMProgramsyn::tvFunctionDblClick() {
    // Sets the help topic as a click would, so F1 after the insertion explains the inserted
    // function.
    tvFunctionClick();
    const QTreeWidgetItem* item = tvFunction->currentItem();
    if (!item || LevelOf(item) != 2) return;
    const bool constant = item->parent()->parent()->text(0) == Q(T("Константы"));
    control_->InsertText(control_->CurrentPosition(),
                         InsertedFunctionText(item->parent()->text(0).toStdString(), item->text(0).toStdString(),
                                              constant));
}

bool TFORMProgramsyn::FormHelp() {
    // Its topics are in compiled help files, as the main window's are.
    if (!context_.Help || !context_.Help->CanShowChm()) {
        context_.Boxes.ShowServerMessage(T("Невозможно отобразить файл помощи (HHCTRL.OCX)"));
        return false;
    }
    // The topic depends on where the focus is at this moment; CurrentHelpTopic is passed along for
    // FocusHelpTopic to use.
    const QWidget* focus = QApplication::focusWidget();
    THelpFocus where = THelpFocus::Other;
    if (focus == tvFunction)
        where = THelpFocus::FunctionTree;
    else if (focus == tvTegs)
        where = THelpFocus::TagTree;
    else if (focus == PPrgScintilla)
        where = THelpFocus::EditorPanel;
    context_.Help->ShowHelpTopic(FocusHelpTopic(where, unit_.CurrentHelpTopic));
    return true;
}

void TFORMProgramsyn::ShowCompletionList() {
    // The recorded word must be copied before it is cleared. It selects the entries of the list,
    // while the length handed to the control is measured separately from the text between the
    // line's start and the caret.
    const std::string prefix = control_->TypedWord();
    control_->ClearTypedWord();
    completionBuffer_ = CompletionList(kind_.Kind, prefix);
    const int64_t caret = control_->CurrentPosition();
    const int64_t lineStart = control_->SendEditor(Sci::SCI_POSITIONFROMLINE, control_->LineFromPosition(caret));
    const int typed = TypedLengthBeforeCaret(control_->GetTextSpan(lineStart, caret));
    control_->ShowCompletionWords(typed, completionBuffer_);
}

void TFORMProgramsyn::tvTegsMouseDown() {
    int items = 0;
    for (QTreeWidgetItemIterator it(tvTegs); *it; ++it) ++items;
    // Exactly one item means that the tree holds just the placeholder or a lone root. Once there
    // are more, a click does not rebuild the tree, so its open branches stay open.
    if (items != 1) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FillTagTree();
    QApplication::restoreOverrideCursor();
    if (QTreeWidgetItem* first = tvTegs->topLevelItem(0)) first->setExpanded(true);
}

void TFORMProgramsyn::FillTagTree() {
    tvTegs->clear();
    if (kind_.Kind == TEditorKind::Program) {
        // Without a tag source the tree shows its root alone, and the next click tries again.
        tagItems_ = context_.TagSource ? BuildTagTreeItems(*context_.TagSource, T("Теги"))
                                       : std::vector<TTagTreeItem>{{T("Теги"), -1, nullptr, 0, 0}};
    } else {
        tagItems_ = BuildCsvFieldTreeItems(T("Поле"), Fields, ColumnName);
    }
    std::vector<QTreeWidgetItem*> made;
    const std::vector<QIcon>& images = ImageListServer();
    for (size_t i = 0; i < tagItems_.size(); ++i) {
        const TTagTreeItem& item = tagItems_[i];
        // Looks the parent up among the nodes already made, so a parent has to precede its
        // children in tagItems_: parents -1, 0, 1 give a root, its child and a grandchild.
        auto* node = item.Parent < 0 ? new QTreeWidgetItem(tvTegs) : new QTreeWidgetItem(made[size_t(item.Parent)]);
        node->setText(0, Q(item.Text));
        node->setData(0, kItemIndexRole, int(i));
        // The remainder keeps the index inside the 18 pictures: 20 would show picture 2.
        QIcon icon = images[size_t(item.Image) % images.size()];
        icon.addPixmap(images[size_t(item.SelectedImage) % images.size()].pixmap(16, 16), QIcon::Selected);
        node->setIcon(0, icon);
        made.push_back(node);
    }
    if (kind_.Kind == TEditorKind::Conversion) tvTegs->expandAll();
}

void TFORMProgramsyn::tvTegsDblClick() {
    const QTreeWidgetItem* item = tvTegs->currentItem();
    // While only the placeholder is there, tagItems_ is empty and the node has no index; toInt()
    // would give 0 and point at an item that does not exist.
    if (!item || tagItems_.empty()) return;
    const int index = item->data(0, kItemIndexRole).toInt();
    const std::string text = kind_.Kind == TEditorKind::Program ? TagReferenceText(tagItems_, index)
                                                                : CsvFieldValueText(tagItems_, index);
    if (!text.empty()) control_->InsertText(control_->CurrentPosition(), text);
}

// The check of the conversion script on a CSV column.

void TFORMProgramsyn::tbCheckScriptClick() {
    // Made at the first use and kept, so the next check opens in the folder used last.
    if (!OpenDialog1) {
        OpenDialog1 = new QFileDialog(this);
        OpenDialog1->setObjectName("OpenDialog1");
        OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
        OpenDialog1->setFileMode(QFileDialog::ExistingFile);
        OpenDialog1->setDefaultSuffix("csv");
        OpenDialog1->setNameFilter("CSV Files (*.csv)");
        OpenDialog1->setDirectory(Q(context_.Scripts.DataFolder() + "/SERVEREXPORT"));
    }
    if (OpenDialog1->exec() != QDialog::Accepted || OpenDialog1->selectedFiles().isEmpty()) return;
    const std::string path = OpenDialog1->selectedFiles().front().toStdString();
    std::error_code ignored;
    // The overload with an error code does not throw; a path that cannot be examined counts as
    // missing and the check ends silently.
    if (std::filesystem::exists(path, ignored)) CheckScriptOnCsvFile(path);
}

// Runs the last compiled script, not the text now in the editor, over one column of the file.
// AllConverted from ReadCsvColumn only means that the column could be read; the conversion and its
// comparison then replace that result with the real one.
void TFORMProgramsyn::CheckScriptOnCsvFile(const std::string& path) {
    const TCsvCheckRequest request{path, ColumnName, ConversionPropertyName(Fields), ScriptEditorTextOut};
    const TCsvColumn column = ReadCsvColumn(request);
    TCsvCheckResult result{column.Outcome, {}};
    if (column.Outcome == TCsvCheckOutcome::AllConverted) {
        std::map<std::string, std::optional<std::string>> converted;
        // A pass that did not finish gives no verdict, since values without a result would look
        // like errors.
        if (!ConvertColumn(request, column.Values, converted)) return;
        result = CheckConvertedColumn(request, column.Values, [&](const std::string& value) { return converted[value]; });
    }
    switch (result.Outcome) {
        case TCsvCheckOutcome::NoFile:
            return;
        case TCsvCheckOutcome::NoHeader:
            context_.Boxes.ShowServerMessage(T("В CSV файле нет шапки"));
            return;
        case TCsvCheckOutcome::NoColumn:
            context_.Boxes.ShowServerMessage(T("В CSV файле нет поля") + " " + ColumnName);
            return;
        case TCsvCheckOutcome::AllConverted:
            context_.Boxes.ShowServerMessage(T("Правильное преобразование всех элементов столбца") + " " + ColumnName);
            return;
        case TCsvCheckOutcome::Errors:
            ShowConversionErrors(result.Errors);
            return;
    }
}

bool TFORMProgramsyn::ConvertColumn(const TCsvCheckRequest& request, const std::vector<std::string>& values,
                                    std::map<std::string, std::optional<std::string>>& converted) {
    // Each value once: every run is a fresh state, so equal values convert alike.
    const std::string script = config::EncodeScriptText(request.Script);
    std::vector<import::TPendingConversion> pending;
    // emplace succeeds only for a value not seen before, so the column a, b, a gives two
    // conversions. The empty result stored here stays if the pass delivers none for the value.
    for (const std::string& value : values)
        if (converted.emplace(value, std::nullopt).second) pending.push_back({0, script, value});
    import::TConversionPass pass(std::move(pending), WorkerConvertSession(context_.Scripts),
                                 import::kImportConversionDeadline);
    const import::TConversionPassState outcome = import::RunConversionPass(this, pass, context_.Translator);
    // The results are matched to the values by their text, which is why each text may appear once
    // only.
    pass.ForEachResult([&](const import::TPendingConversion& conversion, const std::optional<std::string>& result) {
        converted[conversion.Text] = result;
    });
    // Running out of time is announced here. Any other unfinished end returns false without a
    // message of its own.
    if (outcome == import::TConversionPassState::PastDeadline)
        context_.Boxes.ShowServerMessage(T("Преобразование значений не уложилось в отведённое время, проверка отменена"));
    return outcome == import::TConversionPassState::Finished;
}

void TFORMProgramsyn::ShowConversionErrors(const std::vector<CheckError>& errors) {
    QDialog window(this);
    window.setObjectName("ConversionErrors");
    window.setFixedSize(600, 400);
    window.setWindowTitle(Q(T("Список ошибок конвертации CSV файла")));
    window.setFont(QFont("Verdana", 10));
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Light));
    window.setPalette(palette);
    auto* list = new QTreeWidget(&window);
    list->setObjectName("ListView");
    list->setRootIsDecorated(false);
    list->setGeometry(0, 0, 600, 376);
    list->setHeaderLabels({Q(T("Номер строки")), Q(ColumnName), Q(ConversionPropertyName(Fields))});
    // placeholder
    for (const CheckError& error : errors)
        new QTreeWidgetItem(list, QStringList{QString::number(error.Row), Q(error.Value), Q(error.Converted)});
    // Done after the rows are in, because the widths are taken from the contents.
    for (int column = 0; column < 3; ++column) list->resizeColumnToContents(column);
    auto* ok = new QPushButton("OK", &window);
    ok->setObjectName("btnOK");
    ok->setGeometry(530, 378, 70, 22);
    connect(ok, &QPushButton::clicked, &window, &QDialog::accept);
    window.exec();
}

}  // namespace qrv::editors
