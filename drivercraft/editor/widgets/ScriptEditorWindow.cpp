/*
 * Runs the tool's conversion script editor as a modal dialog around a Scintilla control.
 * EditConversionScript opens the stored value, shows the window and builds the new value from what
 * the window holds afterwards. The constructor makes the widgets, but the editing control exists
 * only from the first showEvent on. From then a timer keeps the buttons current and carries out
 * the key requests that eventFilter notes. Searching goes through TScriptSearch, which works on
 * this window as its view, while settings, history and placement live in services_.State and so
 * outlast the window.
 */
#include "editor/widgets/ScriptEditorWindow.h"

#include <Qsci/qsciscintillabase.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editor/FunctionReference.h"
#include "editors/CScintilla.h"
#include "editors/MyConfirmReplaceDialog.h"
#include "editors/MyTextReplaceDialog.h"
#include "editors/core/EditorKind.h"
#include "editors/core/FunctionCatalogue.h"
#include "editors/core/TagTreeItems.h"
#include "model/Dkutils.h"
#include "scripting/ToolScriptHost.h"

namespace qrv::drivercraft {

namespace {

using Sci = QsciScintillaBase;

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

// Scintilla takes colours with red in the lowest byte: Colour(34, 78, 160) is 0xA04E22.
constexpr long Colour(int red, int green, int blue) { return red | (green << 8) | (blue << 16); }

// Item data of the function reference: the level-2 entry's group and kind.
constexpr int kGroupRole = Qt::UserRole;
// Must differ from kGroupRole, because both values are stored in column 0 of the same item.
constexpr int kConstantRole = Qt::UserRole + 1;

// An image button of 32 by 30; its caption is its tip.
QToolButton* ToolButton(QWidget* parent, QLayout* layout, const char* name, QStyle::StandardPixmap image) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(parent->style()->standardIcon(image));
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(32, 30);
    layout->addWidget(button);
    return button;
}

}  // namespace

// compiledText_ is copied from the member loadedText_, as the parameter has been moved from by
// then. Members are initialized in the order the class declares them, so loadedText_ has to stay
// declared before compiledText_. Starting them equal makes the loaded script count as the compiled
// one until a compile succeeds.
TFORMScript::TFORMScript(TScriptEditorServices& services, std::string loadedText, std::vector<int32_t> foldStates,
                         std::vector<std::string> attributes, std::string csvField)
    : services_(services),
      translator_(services.Services),
      loadedText_(std::move(loadedText)),
      compiledText_(loadedText_),
      foldStates_(std::move(foldStates)),
      attributes_(std::move(attributes)),
      csvField_(std::move(csvField)) {
    setObjectName("FORMScript");
    setWindowTitle(QString::fromUtf8("Редактор скрипта "));
    resize(962, 547);
    QFont font(Q(services_.Fonts.DialogFontName), services_.Fonts.DialogFontSize);
    setFont(font);

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    tbCopy = ToolButton(this, bar, "tbCopy", QStyle::SP_FileDialogContentsView);
    tbCat = ToolButton(this, bar, "tbCat", QStyle::SP_DialogDiscardButton);
    tbPaste = ToolButton(this, bar, "tbPaste", QStyle::SP_DialogApplyButton);
    tbUndo = ToolButton(this, bar, "tbUndo", QStyle::SP_ArrowBack);
    tbRedo = ToolButton(this, bar, "tbRedo", QStyle::SP_ArrowForward);
    tbSearch = ToolButton(this, bar, "tbSearch", QStyle::SP_FileDialogDetailedView);
    tbReplace = ToolButton(this, bar, "tbReplace", QStyle::SP_BrowserReload);
    // The one text button: as wide as its caption.
    tbCompile = new QToolButton(this);
    tbCompile->setObjectName("tbCompile");
    tbCompile->setText(QString::fromUtf8("Компилировать"));
    tbCompile->setFixedHeight(30);
    bar->addWidget(tbCompile);
    tbExpand = ToolButton(this, bar, "tbExpand", QStyle::SP_ToolBarVerticalExtensionButton);
    tbFoldAll = ToolButton(this, bar, "tbFoldAll", QStyle::SP_TitleBarShadeButton);
    tbCheckScript = ToolButton(this, bar, "tbCheckScript", QStyle::SP_DialogYesButton);
    bar->addStretch();
    layout->addLayout(bar);
    // tbCompile starts disabled because its enabled state is the window's record of uncompiled
    // changes, see Modified. The timer works out the other four from the control.
    for (QToolButton* b : {tbCopy, tbPaste, tbUndo, tbRedo, tbCompile}) b->setEnabled(false);

    auto* sides = new QSplitter(Qt::Horizontal, this);
    auto* left = new QSplitter(Qt::Vertical, sides);
    auto* editArea = new QWidget(left);
    auto* editLayout = new QVBoxLayout(editArea);
    editLayout->setContentsMargins(0, 0, 0, 0);
    PPrgScintilla = new QWidget(editArea);
    PPrgScintilla->setObjectName("PPrgScintilla");
    editLayout->addWidget(PPrgScintilla, 1);

    grbFind = new QGroupBox(editArea);
    grbFind->setObjectName("grbFind");
    grbFind->setFixedHeight(60);
    auto* find = new QHBoxLayout(grbFind);
    cbSearchText = new QComboBox(grbFind);
    cbSearchText->setObjectName("cbSearchText");
    cbSearchText->setEditable(true);
    cbSearchText->setInsertPolicy(QComboBox::NoInsert);
    cbSearchText->setMinimumWidth(200);
    find->addWidget(cbSearchText);
    cbSearchCaseSensitive = new QCheckBox(grbFind);
    cbSearchWholeWords = new QCheckBox(grbFind);
    cbSearchFromCursor = new QCheckBox(grbFind);
    cbSearchCaseSensitive->setObjectName("cbSearchCaseSensitive");
    cbSearchWholeWords->setObjectName("cbSearchWholeWords");
    cbSearchFromCursor->setObjectName("cbSearchFromCursor");
    for (QCheckBox* box : {cbSearchCaseSensitive, cbSearchWholeWords, cbSearchFromCursor}) find->addWidget(box);
    tbFindDown = ToolButton(grbFind, find, "tbFindDown", QStyle::SP_ArrowDown);
    tbFindUp = ToolButton(grbFind, find, "tbFindUp", QStyle::SP_ArrowUp);
    tbFindReset = ToolButton(grbFind, find, "tbFindReset", QStyle::SP_MediaSkipBackward);
    tbCloseFind = ToolButton(grbFind, find, "tbCloseFind", QStyle::SP_TitleBarCloseButton);
    find->addStretch();
    grbFind->hide();
    editLayout->addWidget(grbFind);

    GroupBox4 = new QGroupBox(left);
    GroupBox4->setObjectName("GroupBox4");
    auto* messageLayout = new QVBoxLayout(GroupBox4);
    lblMessage = new QLabel(GroupBox4);
    lblMessage->setObjectName("lblMessage");
    // A whole line of the message at every size: the box is as high as its
    // margins and one line need, and the splitter never takes it away.
    lblMessage->setMinimumHeight(lblMessage->fontMetrics().height());
    messageLayout->addWidget(lblMessage);
    left->setStretchFactor(0, 1);
    left->setCollapsible(1, false);

    tpService = new QWidget(sides);
    tpService->setObjectName("tpService");
    auto* serviceLayout = new QVBoxLayout(tpService);
    serviceLayout->setContentsMargins(0, 0, 0, 0);
    auto* trees = new QSplitter(Qt::Vertical, tpService);
    tvTegs = new QTreeWidget(trees);
    tvTegs->setObjectName("tvTegs");
    tvFunction = new QTreeWidget(trees);
    tvFunction->setObjectName("tvFunction");
    for (QTreeWidget* tree : {tvTegs, tvFunction}) tree->setHeaderHidden(true);
    trees->setSizes({208, 300});
    serviceLayout->addWidget(trees);
    sides->setStretchFactor(0, 1);
    sides->setSizes({712, 250});
    layout->addWidget(sides, 1);

    // Started at the end of the first showEvent, when the control exists, and stopped by reject.
    Timer1 = new QTimer(this);
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, &TFORMScript::Timer1Timer);

    // The copy, cut and paste handlers switch buttons on at once, without waiting up to 200 ms for
    // the next timer tick. They use editor_ unchecked, which holds because clicks need a shown
    // window.
    connect(tbCopy, &QToolButton::clicked, this, [this] {
        editor_->SendEditor(Sci::SCI_COPY);
        tbPaste->setEnabled(true);
    });
    connect(tbCat, &QToolButton::clicked, this, [this] {
        editor_->SendEditor(Sci::SCI_CUT);
        tbPaste->setEnabled(true);
        tbCompile->setEnabled(true);
    });
    connect(tbPaste, &QToolButton::clicked, this, [this] {
        editor_->SendEditor(Sci::SCI_PASTE);
        tbCompile->setEnabled(true);
    });
    connect(tbUndo, &QToolButton::clicked, this, [this] { editor_->SendEditor(Sci::SCI_UNDO); });
    connect(tbRedo, &QToolButton::clicked, this, [this] { editor_->SendEditor(Sci::SCI_REDO); });
    connect(tbSearch, &QToolButton::clicked, this, &TFORMScript::tbSearchClick);
    connect(tbReplace, &QToolButton::clicked, this, &TFORMScript::tbReplaceClick);
    connect(tbCompile, &QToolButton::clicked, this, &TFORMScript::tbCompileClick);
    connect(tbExpand, &QToolButton::clicked, this, [this] { editor_->RevealAllLines(); });
    connect(tbFoldAll, &QToolButton::clicked, this, [this] { editor_->CollapseAllFolds(); });
    connect(tbCheckScript, &QToolButton::clicked, this, &TFORMScript::tbCheckScriptClick);
    connect(tbFindDown, &QToolButton::clicked, this, &TFORMScript::tbFindDownClick);
    connect(tbFindUp, &QToolButton::clicked, this, &TFORMScript::tbFindUpClick);
    connect(tbFindReset, &QToolButton::clicked, this, &TFORMScript::tbFindResetClick);
    connect(tbCloseFind, &QToolButton::clicked, this, &TFORMScript::tbCloseFindClick);
    // Both signals are needed: currentItemChanged follows the arrow keys, and itemClicked covers a
    // click on the item that is already current. The item is null when the tree loses its current
    // item, which FunctionTreeClicked allows for.
    connect(tvFunction, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { FunctionTreeClicked(item); });
    connect(tvFunction, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { FunctionTreeClicked(item); });
    connect(tvFunction, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { FunctionTreeDoubleClicked(item); });
    connect(tvTegs, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { FieldTreeDoubleClicked(item); });

    // Key preview: Ctrl+F, Ctrl+R, F3 and F1 reach the window whichever
    // control has the focus.
    qApp->installEventFilter(this);
}

// The filter goes first, so that no key event reaches a window that is being taken apart.
TFORMScript::~TFORMScript() {
    qApp->removeEventFilter(this);
    DropReplaceQuestion();
    // The editing window goes before its wrapper.
    if (editor_) editor_->DestroyEditorWindow();
}

// The button is the flag: edits enable it, and a successful compile or a confirmed exit disables
// it. Do not disable it, or a widget that contains it, for another reason, since the window would
// then report that nothing is uncompiled.
bool TFORMScript::Modified() const { return tbCompile->isEnabled(); }

// The constructor leaves most captions and tips empty; they are filled here on first show. The
// Russian literals are what T is given to translate, so rewording one also changes what is looked
// up.
void TFORMScript::TranslateEditorCaptions() {
    setWindowTitle(Q(T("Редактор скрипта")));
    const std::pair<QToolButton*, const char*> hints[] = {
        {tbCopy, "Копировать"},       {tbCat, "Вырезать"},
        {tbPaste, "Вставить"},        {tbUndo, "Отменить"},
        {tbRedo, "Вернуть"},          {tbSearch, "Поиск"},
        {tbReplace, "Поиск и замена"}, {tbCompile, "Компилировать"},
        {tbExpand, "Развернуть код"}, {tbFoldAll, "Сложить код"},
        {tbCheckScript, "Проверить работу скрипта"}, {tbFindDown, "Поиск по тексту вниз"},
        {tbFindUp, "Поиск по тексту вверх"}, {tbFindReset, "Возврат к началу текста"},
        {tbCloseFind, "Закрыть окно поиска"}};
    for (const auto& [button, hint] : hints) button->setToolTip(Q(T(hint)));
    tbCompile->setText(Q(T("Компилировать")));
    cbSearchCaseSensitive->setText(Q(T("Регистр")));
    cbSearchWholeWords->setText(Q(T("Слово")));
    cbSearchFromCursor->setText(Q(T("От курсора")));
    GroupBox4->setTitle(Q(T("Cooбщения")));
    grbFind->setTitle(Q(T("Поиск")));
}

void TFORMScript::SetUpScriptEditorControl() {
    editor_ = std::make_unique<editors::CScintilla>();
    // The size passed here only serves the start; the layout added below makes the control follow
    // its host widget.
    Sci* window = editor_->CreateEditorWindow(PPrgScintilla, PPrgScintilla->width(), PPrgScintilla->height());
    auto* hostLayout = new QVBoxLayout(PPrgScintilla);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    hostLayout->addWidget(window);
    // The request is cleared before the list is shown, so a notification raised while the list
    // opens finds nothing to do and does not start a second one.
    editor_->SetNotifiedHandler([this](int) {
        if (!editor_->IsCompletionRequested()) return;
        editor_->SetCompletionRequest(false);
        ShowCompletionList();
    });
    editors::CScintilla& e = *editor_;
    // A local copy, because the font lambda hands its character pointer to the control on every
    // call made in this method.
    const std::string fontName = services_.Fonts.ScriptFontName;
    const int fontSize = services_.Fonts.ScriptFontSize + 1;
    auto font = [&](int style) {
        e.SendEditor(Sci::SCI_STYLESETFONT, style, reinterpret_cast<intptr_t>(fontName.c_str()));
        e.SendEditor(Sci::SCI_STYLESETSIZE, style, fontSize);
    };
    auto text = [](const char* value) { return reinterpret_cast<intptr_t>(value); };
    e.SendEditor(Sci::SCI_STYLECLEARALL);
    e.SendEditor(Sci::SCI_SETLEXER, 15);
    e.SendEditor(Sci::SCI_SETHSCROLLBAR, 1);
    e.SendEditor(Sci::SCI_SETVSCROLLBAR, 1);
    font(32);
    // The control receives a bare pointer, which stays valid because ScriptKeyWords returns static
    // strings.
    for (int set = 0; set < 4; ++set) e.SendEditor(Sci::SCI_SETKEYWORDS, set, text(ScriptKeyWords(set).c_str()));
    e.SendEditor(Sci::SCI_COLOURISE, 0, -1);
    e.SendEditor(Sci::SCI_MARKERDEFINE, 3, 2);
    e.SendEditor(Sci::SCI_MARKERSETBACK, 3, Colour(255, 255, 0));
    e.SendEditor(Sci::SCI_MARKERDEFINE, 1, 1);
    e.SendEditor(Sci::SCI_MARKERSETBACK, 1, Colour(0, 0, 255));
    e.SendEditor(Sci::SCI_MARKERDEFINE, 2, 2);
    e.SendEditor(Sci::SCI_MARKERSETBACK, 2, Colour(255, 0, 0));
    e.SendEditor(Sci::SCI_SETMARGINWIDTHN, 1, 18);
    e.SendEditor(Sci::SCI_CLEARDOCUMENTSTYLE);
    e.SendEditor(Sci::SCI_SETSTYLEBITS, 7);
    e.SendEditor(Sci::SCI_SETTABWIDTH, 4);
    e.SendEditor(Sci::SCI_SETINDENT, 4);
    e.SendEditor(Sci::SCI_SETCARETPERIOD, 400);
    // Both arguments of this message are string pointers, the key in the first and the value in
    // the second, hence the two casts.
    for (const char* key : {"fold", "fold.html", "fold.html.preprocessor", "fold.comment", "fold.at.else", "fold.flags",
                            "fold.preprocessor", "styling.within.preprocessor", "asp.default.language"})
        e.SendEditor(Sci::SCI_SETPROPERTY, reinterpret_cast<uintptr_t>(key), text("1"));
    e.SendEditor(Sci::SCI_SETFOLDFLAGS, 16);
    e.SendEditor(Sci::SCI_SETMARGINMASKN, 2, Sci::SC_MASK_FOLDERS);
    // With the fold changes too, so that lines hidden below a header that
    // goes are shown again.
    e.SendEditor(Sci::SCI_SETMODEVENTMASK, 3 | Sci::SC_MOD_CHANGEFOLD);
    e.SendEditor(Sci::SCI_SETMARGINSENSITIVEN, 2, 1);
    e.SendEditor(Sci::SCI_SETMARGINSENSITIVEN, 1, 1);
    const std::pair<int, int> foldMarkers[] = {{31, 15}, {30, 13}, {29, 9}, {28, 11}, {25, 5}, {26, 5}, {27, 11}};
    for (const auto& [marker, symbol] : foldMarkers) e.SendEditor(Sci::SCI_MARKERDEFINE, marker, symbol);
    e.SendEditor(Sci::SCI_STYLESETBACK, 34, Colour(0, 255, 0));
    e.SendEditor(Sci::SCI_CONVERTEOLS, 0);
    e.SendEditor(Sci::SCI_SETEOLMODE, 0);
    e.SendEditor(Sci::SCI_SETPASTECONVERTENDINGS, 1);
    e.SendEditor(Sci::SCI_MARKERDEFINE, 0, 22);
    e.SendEditor(Sci::SCI_MARKERSETBACK, 0, Colour(255, 160, 160));
    e.SendEditor(Sci::SCI_MARKERDEFINE, 1, 0);
    e.SendEditor(Sci::SCI_MARKERSETBACK, 1, Colour(255, 0, 0));
    e.SendEditor(Sci::SCI_MARKERSETFORE, 1, Colour(255, 0, 0));
    for (int marker : {31, 30}) {
        e.SendEditor(Sci::SCI_MARKERSETBACK, marker, Colour(160, 160, 240));
        e.SendEditor(Sci::SCI_MARKERSETFORE, marker, Colour(255, 255, 255));
    }
    for (int marker : {29, 28, 27}) e.SendEditor(Sci::SCI_MARKERSETBACK, marker, Colour(160, 160, 240));
    e.SendEditor(Sci::SCI_SETFOLDMARGINCOLOUR, 1, Colour(255, 255, 255));
    e.SendEditor(Sci::SCI_SETMARGINWIDTHN, 2, 16);
    e.SendEditor(Sci::SCI_SETMARGINWIDTHN, 1, 16);
    e.SendEditor(Sci::SCI_SETUSETABS, 0);
    e.SendEditor(Sci::SCI_SETEDGEMODE, 1);
    e.SendEditor(Sci::SCI_SETEDGECOLUMN, 80);
    e.SendEditor(Sci::SCI_AUTOCSETIGNORECASE, 1);
    // Five times the width of a "9" leaves room for line numbers up to 99999; a digit of 7 pixels
    // makes the margin 35 wide.
    e.SendEditor(Sci::SCI_SETMARGINWIDTHN, 0, 5 * e.SendEditor(Sci::SCI_TEXTWIDTH, 33, text("9")));
    e.SendEditor(Sci::SCI_STYLESETBACK, 33, Colour(255, 255, 255));
    e.SendEditor(Sci::SCI_STYLESETFORE, 33, Colour(160, 160, 160));
    e.SendEditor(Sci::SCI_STYLESETBACK, 38, Colour(255, 255, 240));
    e.SendEditor(Sci::SCI_STYLESETFORE, 38, Colour(0, 0, 0));
    e.SendEditor(Sci::SCI_CALLTIPUSESTYLE, 0);
    e.SendEditor(Sci::SCI_CALLTIPSETFOREHLT, Colour(0, 128, 0));
    e.SendEditor(Sci::SCI_SETBACKSPACEUNINDENTS, 1);
    e.SendEditor(Sci::SCI_SETINDENTATIONGUIDES, 0);
    e.SendEditor(Sci::SCI_SETMARGINSENSITIVEN, 1, 1);
    // Copies the default style, number 32, over all the others. The colours and fonts of the table
    // below have to come after it, or they would be wiped out.
    e.SendEditor(Sci::SCI_STYLECLEARALL);
    const std::pair<int, long> styles[] = {{5, Colour(34, 78, 160)},  {13, Colour(53, 113, 202)},
                                           {14, Colour(255, 0, 0)},   {15, Colour(255, 0, 255)},
                                           {1, Colour(0, 128, 128)},  {2, Colour(0, 128, 128)},
                                           {20, -1},                  {3, Colour(0, 128, 128)},
                                           {4, Colour(0, 0, 255)},    {6, Colour(128, 128, 0)},
                                           {7, Colour(128, 128, 0)},  {8, Colour(128, 128, 0)}};
    // A colour of -1 marks a style that gets the script font but keeps its foreground. A real
    // colour cannot be negative, as Colour fills 24 bits at most.
    for (const auto& [style, colour] : styles) {
        if (colour >= 0) e.SendEditor(Sci::SCI_STYLESETFORE, style, colour);
        font(style);
    }
    font(0);
    e.SendEditor(Sci::SCI_STYLESETBOLD, 0, 1);
}

// The typed word is taken and cleared before the lookup, so it is used up even when no completion
// fits and cannot run into the next request. The words go into a member and not a local, and an
// empty result shows no list.
void TFORMScript::ShowCompletionList() {
    const std::string typed = editor_->TypedWord();
    editor_->ClearTypedWord();
    CompletionBuffer = editors::CompletionList(editors::TEditorKind::Conversion, typed);
    if (CompletionBuffer.empty()) return;
    // Only the part of the line up to the caret is measured. With the line starting at 120 and the
    // caret at 129, TypedLengthBeforeCaret gets those nine positions and tells how much of them
    // the chosen word continues.
    const int64_t caret = editor_->CurrentPosition();
    const int64_t lineStart = editor_->SendEditor(Sci::SCI_POSITIONFROMLINE, editor_->LineFromPosition(caret));
    const int typedLength = editors::TypedLengthBeforeCaret(editor_->GetTextSpan(lineStart, caret));
    editor_->ShowCompletionWords(typedLength, CompletionBuffer);
}

void TFORMScript::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Qt sends a show event each time the window is shown again. Without this check the control
    // would be built twice and the loaded text would replace the user's edits.
    if (shown_) return;
    shown_ = true;
    TranslateEditorCaptions();
    SetUpScriptEditorControl();
    editor_->ReplaceAllText(loadedText_);
    // Folding needs the text in place, and the stored states are applied over the collapsed one,
    // so the three steps keep this order.
    editor_->CollapseAllFolds();
    if (!foldStates_.empty()) {
        editor_->RestoreFoldStates(foldStates_);
        // reject writes foldStates_ only when the text has fold headers. Emptying it here keeps
        // old states from being stored with a script that no longer has any.
        foldStates_.clear();
    }
    const QFont treeFont(Q(services_.Fonts.TreeFontName), services_.Fonts.TreeFontSize);
    tvTegs->setFont(treeFont);
    tvFunction->setFont(treeFont);
    BuildFunctionTree();
    if (services_.State.Maximized) setWindowState(windowState() | Qt::WindowMaximized);
    Timer1->start();
}

// Polls the control and then serves the requests left by eventFilter. Doing that here keeps
// searches and the modal replace dialog out of the key event itself. Each request first restores
// the selection saved at the key press, because it may have changed before the tick.
void TFORMScript::Timer1Timer() {
    if (!editor_) return;
    tbUndo->setEnabled(editor_->CanUndo());
    tbRedo->setEnabled(editor_->CanRedo());
    const editors::TTextSelection selection = editor_->GetSelectionRange();
    tbCopy->setEnabled(selection.Start != selection.End);
    tbCat->setEnabled(selection.Start != selection.End);
    tbPaste->setEnabled(editor_->CanPaste());
    // The timer only turns this button on. Undoing back to the compiled text does not turn it off
    // again.
    if (editor_->IsModified()) tbCompile->setEnabled(true);
    if (findRequest_) {
        findRequest_ = false;
        SetSelection(savedSelection_);
        // The button was disabled by an earlier tick if the find bar is open, so Ctrl+F then does
        // no more than restore the selection.
        if (tbSearch->isEnabled()) tbSearchClick();
    }
    if (replaceRequest_) {
        // Cleared before the call, since tbReplaceClick runs a dialog with an event loop of its
        // own and the request must not still be pending there.
        replaceRequest_ = false;
        SetSelection(savedSelection_);
        tbReplaceClick();
    }
    if (findNextRequest_) {
        findNextRequest_ = false;
        SetSelection(savedSelection_);
        if (FindNextSearches(grbFind->isVisible(), services_.State.Search.SearchText)) tbFindDownClick();
    }
    tbSearch->setEnabled(!grbFind->isVisible());
}

// Compiles the text now in the control and shows the result in the message line. On an error the
// line is unfolded and marked, and the compile button stays enabled, so the changes still count as
// uncompiled. On success the text becomes the new compiled state.
void TFORMScript::tbCompileClick() {
    editor_->SendEditor(Sci::SCI_MARKERDELETEALL, 0);
    const TCompileOutcome outcome = CompileConversionScript(editor_->GetText(), services_.DataFolder, services_.Services);
    lblMessage->setText(Q(outcome.MessageLine));
    if (!outcome.Compiled) {
        editor_->SendEditor(Sci::SCI_MARKERDEFINE, 0, 4);
        editor_->SendEditor(Sci::SCI_MARKERSETFORE, 0, Colour(80, 0, 0));
        editor_->SendEditor(Sci::SCI_MARKERSETBACK, 0, Colour(255, 0, 0));
        editor_->RevealAndGoToLine(outcome.MarkerLine);
        editor_->SendEditor(Sci::SCI_MARKERADD, outcome.MarkerLine, 0);
        return;
    }
    tbCompile->setEnabled(false);
    // With the undo history gone, the undo loop in reject stops at this text and cannot reach
    // anything older. The save point below makes the control report itself unmodified; otherwise
    // the next tick would enable the compile button again.
    editor_->SendEditor(Sci::SCI_EMPTYUNDOBUFFER);
    for (QToolButton* b : {tbCopy, tbCat, tbPaste, tbUndo, tbRedo}) b->setEnabled(false);
    editor_->SendEditor(Sci::SCI_SETSAVEPOINT);
    // Both the script check and the value returned on closing use this copy, not the control's
    // current text.
    compiledText_ = editor_->GetText();
}

void TFORMScript::closeEvent(QCloseEvent* event) {
    // The event is refused, so that closing by the title bar takes the same way as Escape and may
    // still be declined in reject.
    event->ignore();
    reject();
}

void TFORMScript::reject() {
    // A second call after the close was agreed goes straight to the base class: no second
    // question, and the saved states stay as they are.
    if (closed_) return QDialog::reject();
    if (tbCompile->isEnabled()) {
        // On refusal the window stays open with its edits. On consent the edits are undone back to
        // the last compiled text, so that the fold states read below belong to the text that will
        // be stored, and the compile button is disabled so that Modified reports nothing pending.
        if (!services_.Services.ConfirmMessage(T("Компиляция не выполнена. Все изменения в программе после "
                                                 "последней компиляции будут отменены. Выйти?")))
            return;
        while (editor_ && editor_->CanUndo()) editor_->SendEditor(Sci::SCI_UNDO);
        tbCompile->setEnabled(false);
    }
    closed_ = true;
    Timer1->stop();
    if (editor_) {
        // Read while the control still exists; the destructor takes it down. A text without fold
        // headers leaves foldStates_ as showEvent left it.
        const int headers = editor_->CountFoldHeaders();
        if (headers > 0) foldStates_ = editor_->SaveFoldStates(size_t(headers));
    }
    services_.State.Maximized = isMaximized();
    // A maximized window does not overwrite the placement, so the last normal position and size
    // are still there for the next opening.
    if (!isMaximized())
        services_.State.Placement = {int32_t(x()), int32_t(y()), int32_t(width()), int32_t(height())};
    QDialog::reject();
}

// Installed on the application, so it sees the events of every object and has to sort out its own.
// It takes Ctrl+F, Ctrl+R, F3 and F1, notes the first three as requests for the timer, and lets
// everything else through.
bool TFORMScript::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return QDialog::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    QWidget* modal = QApplication::activeModalWidget();
    // Accepts only this window and the widgets inside it; isAncestorOf is false for a child that
    // is a separate window. While another modal dialog is open, or once the editor has closed, the
    // keys pass on untouched.
    if (!widget || (widget != this && !isAncestorOf(widget)) || (modal && modal != this) || closed_)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    const bool find = ctrl && key->key() == Qt::Key_F;
    const bool replace = ctrl && key->key() == Qt::Key_R;
    const bool next = key->key() == Qt::Key_F3;
    const bool help = key->key() == Qt::Key_F1;
    if (!find && !replace && !next && !help) return QDialog::eventFilter(watched, event);
    // The control never sees these keys.
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override tells Qt not to treat the key as a shortcut. It then arrives as
        // an ordinary KeyPress, which is the event acted on below.
        event->accept();
        return true;
    }
    if (help) {
        ShowHelp();
        return true;
    }
    // Before the first show there is no control to read a selection from, so the key is swallowed
    // without a request.
    if (!editor_) return true;
    SaveRequestSelection();
    if (find) findRequest_ = true;
    if (replace) replaceRequest_ = true;
    if (next) findNextRequest_ = true;
    return true;
}

void TFORMScript::SaveRequestSelection() { savedSelection_ = editor_->GetSelectionRange(); }

void TFORMScript::ShowHelp() {
    // No HTML Help viewer exists here: the message of a missing one.
    services_.Services.ShowProgramMessage(T("Невозможно отобразить файл помощи (HHCTRL.OCX)"));
}

// The first attribute goes into the root's caption together with the CSV field, and the rest
// become its children: attributes "Item", "A", "B" with the field "price" give "Item-price" after
// the translated word, above A and B. It also sets attributeName_, which CheckCsvFile relies on.
void TFORMScript::FillFieldTree() {
    tvTegs->clear();
    attributeName_ = editors::ConversionPropertyName(attributes_);
    const std::string first = attributes_.empty() ? std::string() : attributes_.front();
    auto* root = new QTreeWidgetItem(tvTegs, {Q(T("Поле") + " " + first + "-" + csvField_)});
    for (size_t i = 1; i < attributes_.size(); ++i) new QTreeWidgetItem(root, {Q(attributes_[i])});
    tvTegs->expandAll();
}

// Fills both trees and takes the help list from the same catalogue, so the lines later searched
// match the entries shown. The nesting of root, group and entry is what PickOf counts as levels 0,
// 1 and 2; another layer in between would break help and insertion.
void TFORMScript::BuildFunctionTree() {
    FillFieldTree();
    const editors::TFunctionCatalogue& catalogue = ToolFunctionCatalogue();
    helpList_ = catalogue.HelpList();
    tvFunction->clear();
    auto addRoot = [&](const std::string& text, const std::vector<editors::TCatalogueGroup>& groups, bool constant) {
        auto* root = new QTreeWidgetItem(tvFunction, {Q(text)});
        for (const editors::TCatalogueGroup& group : groups) {
            auto* node = new QTreeWidgetItem(root, {Q(group.Name)});
            for (const editors::TCatalogueItem& item : group.Items) {
                auto* entry = new QTreeWidgetItem(node, {Q(item.Caption)});
                entry->setData(0, kGroupRole, Q(group.Name));
                entry->setData(0, kConstantRole, constant);
            }
        }
    };
    addRoot(T("Функции"), catalogue.FunctionGroups, false);
    addRoot(T("Константы"), catalogue.ConstantGroups, true);
}

namespace {

// The level is the number of parents. For "byte( )" below "string" below the functions' root it is
// 2, with Group "string" and Entry "byte( )". Group and Constant keep their defaults at the other
// levels, where no item data was set. The item must not be null; the callers check that.
TReferencePick PickOf(QTreeWidgetItem* item) {
    TReferencePick pick;
    for (QTreeWidgetItem* up = item->parent(); up; up = up->parent()) ++pick.Level;
    pick.Entry = S(item->text(0));
    if (pick.Level == 2) {
        pick.Group = S(item->data(0, kGroupRole).toString());
        pick.Constant = item->data(0, kConstantRole).toBool();
    }
    return pick;
}

}  // namespace

void TFORMScript::FunctionTreeClicked(QTreeWidgetItem* item) {
    if (item) services_.State.HelpTopic = ReferenceHelpTopic(helpList_, PickOf(item));
}

void TFORMScript::FunctionTreeDoubleClicked(QTreeWidgetItem* item) {
    if (!item) return;
    // Sets the help topic as a single click would, so it agrees with the text inserted next.
    FunctionTreeClicked(item);
    const std::string text = ReferenceInsertion(PickOf(item));
    // Roots and groups give an empty text, so a double click on them inserts nothing.
    if (!text.empty()) InsertAtCaret(text);
}

void TFORMScript::FieldTreeDoubleClicked(QTreeWidgetItem* item) {
    // Only items directly below the root stand for fields; the root has no parent and is passed
    // over. A field A is inserted as "A" with its quotes.
    if (item && item->parent() && !item->parent()->parent()) InsertAtCaret("\"" + S(item->text(0)) + "\"");
}

void TFORMScript::InsertAtCaret(const std::string& text) { editor_->InsertText(editor_->CurrentPosition(), text); }

void TFORMScript::tbCheckScriptClick() {
    if (lastCsvFolder_.empty()) lastCsvFolder_ = services_.DataFolder + "/SERVEREXPORT";
    QFileDialog dialog(this);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDirectory(Q(lastCsvFolder_));
    dialog.setNameFilter("CSV Files (*.csv)");
    dialog.setDefaultSuffix("csv");
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString path = dialog.selectedFiles().front();
    // The dialog's answer is checked again on disk before the file is handed on.
    if (QFileInfo::exists(path)) CheckCsvFile(S(path));
}

// Runs the last compiled script over the file, not the text being edited, so uncompiled changes
// have no effect on the result. Only the outcome Errors opens the list; any other ends here
// without a window.
void TFORMScript::CheckCsvFile(const std::string& path) {
    const TConversionCheckResult result =
        CheckConversionOnCsvFile(services_.Host, {path, csvField_, attributeName_, compiledText_});
    if (result.Outcome == TConversionCheckOutcome::Errors)
        ShowConversionErrors(this, services_.Services, attributeName_, csvField_, result.Errors);
}

// The dialog lives on the stack and exec blocks until it is closed, so the rows only need to last
// for this call. The list and button are its children and go with it.
void ShowConversionErrors(QWidget* owner, const ProgramServices& services, const std::string& attribute,
                          const std::string& csvField, const std::vector<CheckError>& rows) {
    QDialog window(owner);
    window.setObjectName("ConversionErrors");
    window.setWindowTitle(Q(services.TranslateText("Список ошибок конвертации CSV файла")));
    window.setFont(QFont("Verdana", 10));
    window.setFixedSize(600, 400);
    auto* list = new QTreeWidget(&window);
    list->setObjectName("ErrorList");
    list->setRootIsDecorated(false);
    list->setGeometry(0, 0, 600, 375);
    list->setHeaderLabels({Q(services.TranslateText("Номер строки")), Q(attribute), Q(csvField)});
    for (const CheckError& row : rows)
        new QTreeWidgetItem(list, {QString::number(row.Row), Q(row.Source), Q(row.Converted)});
    // Done after the rows are in, since the widths are taken from the contents.
    for (int column = 0; column < 3; ++column) list->resizeColumnToContents(column);
    auto* ok = new QPushButton("OK", &window);
    ok->setObjectName("btnOk");
    ok->setGeometry(530, 376, 70, 24);
    QObject::connect(ok, &QPushButton::clicked, &window, &QDialog::reject);
    if (const QScreen* screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.exec();
}

// Search and replace.

editors::TTextSelection TFORMScript::Selection() const { return editor_->GetSelectionRange(); }
void TFORMScript::SetSelection(editors::TTextSelection selection) { editor_->SetSelection(selection.Start, selection.End); }
int64_t TFORMScript::CaretPosition() const { return editor_->CurrentPosition(); }
int64_t TFORMScript::TextLength() const { return editor_->SendEditor(Sci::SCI_GETLENGTH); }
int TFORMScript::LineOf(int64_t position) const { return editor_->LineFromPosition(position); }

// A negative position from the control means no match and becomes an empty optional. The end comes
// back separately, because it need not be the start plus the length of the search text.
std::optional<editors::TTextSelection> TFORMScript::FindInRange(int flags, editors::TSearchRange range,
                                                                const std::string& text) {
    int64_t end = 0;
    const int64_t found = editor_->SearchInRange(flags, range.From, range.To, text, &end);
    if (found < 0) return std::nullopt;
    return editors::TTextSelection{found, end};
}

void TFORMScript::ReplaceSelection(const std::string& text) { editor_->ReplaceSelection(text); }

// Makes the match visible before selecting it: first its line, then any folded lines within the
// range, then the horizontal position. The selection comes last, so the scrolling above works on
// the match and not on a caret that has already moved.
void TFORMScript::ShowMatch(editors::TTextSelection match) {
    editor_->RevealAndGoToLine(editor_->LineFromPosition(match.Start));
    editor_->RevealRange(match.Start, match.End);
    // This message expects the position in its second argument; the first is unused, hence the 0.
    const auto x = [&](int64_t p) { return editor_->SendEditor(Sci::SCI_POINTXFROMPOSITION, 0, p); };
    // Scrolls sideways only when the match starts beyond the right edge. With a width of 700, a
    // start at 900, a match of 5 positions and x(0) at 52 the offset is 5 + 900 - 700 + 52 = 257.
    if (x(match.Start) > PPrgScintilla->width())
        editor_->SendEditor(Sci::SCI_SETXOFFSET, match.End - match.Start + x(match.Start) - PPrgScintilla->width() + x(0));
    editor_->SetSelection(match.Start, match.End);
}

void TFORMScript::FocusText() { editor_->FocusEditor(true); }
void TFORMScript::SetMessage(const std::string& text) { lblMessage->setText(Q(text)); }

// Gives the dialog the editor's rectangle and the match's line in screen coordinates. With the
// control's top at 100, the match at 40 and a text height of 16, y1 is 140 and y2 is 156, the top
// and bottom of that line.
editors::TReplaceAnswer TFORMScript::AskReplace(editors::TTextSelection match, const std::string& replaceText) {
    Sci* window = editor_->Window();
    const QRect rect(window->mapToGlobal(QPoint(0, 0)), window->size());
    const int x = int(editor_->SendEditor(Sci::SCI_POINTXFROMPOSITION, 0, match.Start)) + rect.left();
    const int y1 = int(editor_->SendEditor(Sci::SCI_POINTYFROMPOSITION, 0, match.Start)) + rect.top();
    const int y2 = y1 + int(editor_->SendEditor(Sci::SCI_TEXTHEIGHT, editor_->LineFromPosition(match.Start)));
    // One dialog serves all questions of a replace run. The result of new is not kept here: the
    // code relies on the constructor to set the global pointer read on the next line.
    if (!editors::ConfirmReplaceDialog) new editors::TMyConfirmReplaceDialog(this);
    editors::TMyConfirmReplaceDialog* dialog = editors::ConfirmReplaceDialog;
    dialog->TranslateTexts([this](std::string_view text) { return services_.Services.TranslateText(text); });
    dialog->setWindowTitle(Q(T("Подтверждение замены")));
    dialog->PrepareShow(rect, x, y1, y2, replaceText, T("Заменить на \"%s\"?"));
    switch (dialog->Answer()) {
        case editors::TMyConfirmReplaceDialog::mrYes: return editors::TReplaceAnswer::Replace;
        case editors::TMyConfirmReplaceDialog::mrYesToAll: return editors::TReplaceAnswer::ReplaceAll;
        case editors::TMyConfirmReplaceDialog::mrCancel: return editors::TReplaceAnswer::Cancel;
        // Any answer other than the three above leaves this match as it is and lets the search go
        // on.
        default: return editors::TReplaceAnswer::Skip;
    }
}

// Called from the destructor even when no question was asked; deleting a null pointer does
// nothing.
void TFORMScript::DropReplaceQuestion() { delete editors::ConfirmReplaceDialog; }

void TFORMScript::AddToSearchHistory(const std::string& text) {
    editors::AddToHistory(services_.State.FindBarHistory, text, editors::kFindBarHistoryLimit);
    // Taken before clear, which empties the edit line along with the list. An empty text puts this
    // one back, so refilling the list does not lose what the user typed.
    const QString current = cbSearchText->currentText();
    cbSearchText->clear();
    for (const std::string& entry : services_.State.FindBarHistory) cbSearchText->addItem(Q(entry));
    cbSearchText->setEditText(text.empty() ? current : Q(text));
}

// Mode 1 runs the replace dialog, any other mode the find bar. Both ways load the stored settings,
// let selected text take the place of the stored search text and set the starting point. The
// dialog then writes its settings back only when accepted, while the bar searches at once.
void TFORMScript::OpenSearchOrReplace(int mode) {
    editors::EditorSearchState& settings = services_.State.Search;
    const auto translate = [this](std::string_view text) { return services_.Services.TranslateText(text); };
    if (mode == 1) {
        replaceDialog_ = new editors::TMyTextReplaceDialog(this);
        replaceDialog_->TranslateTexts(translate);
        replaceDialog_->setWindowTitle(Q(T("Поиск и замена текста")));
        replaceDialog_->cbRegularExpression->hide();
        // -1 means no position has been stored yet, so the dialog opens at the editor's own
        // corner.
        if (settings.DialogLeft == -1)
            replaceDialog_->move(x(), y());
        else
            replaceDialog_->move(settings.DialogLeft, settings.DialogTop);
        replaceDialog_->SetSearchBackwards(settings.Backwards);
        replaceDialog_->SetSearchCaseSensitive(settings.CaseSensitive);
        replaceDialog_->SetSearchFromCursor(settings.FromCursor);
        replaceDialog_->SetSearchText(settings.SearchText);
    } else {
        cbSearchCaseSensitive->setText(Q(T("Регистр")));
        cbSearchWholeWords->setText(Q(T("Слово")));
        cbSearchFromCursor->setText(Q(T("От курсора")));
        cbSearchCaseSensitive->setChecked(settings.CaseSensitive);
        cbSearchFromCursor->setChecked(settings.FromCursor);
        cbSearchText->setEditText(Q(settings.SearchText));
    }
    // Read before the selection is moved below; the find bar's search still needs the original
    // range.
    const editors::TTextSelection remembered = Selection();
    if (remembered.Start != remembered.End) {
        const std::string selected = editor_->SelectedText();
        if (mode == 1)
            replaceDialog_->SetSearchText(selected);
        else
            cbSearchText->setEditText(Q(selected));
    }
    // A search of the whole text starts at position 0. One from the cursor keeps an existing
    // selection, and without one it is set explicitly at the caret.
    if (!settings.FromCursor) {
        SetSelection({0, 0});
    } else if (remembered.Start == remembered.End) {
        const int64_t caret = CaretPosition();
        SetSelection({caret, caret});
    }
    if (mode == 1) {
        replaceDialog_->SetSearchTextHistory(FindBarHistoryText(services_.State.FindBarHistory));
        replaceDialog_->SetReplaceText(settings.ReplaceText);
        replaceDialog_->SetReplaceTextHistory(settings.ReplaceTextHistory);
        replaceDialog_->SetSearchWholeWords(settings.WholeWords);
        // Cancelling leaves the stored settings as they were. The dialog's position is remembered
        // either way, by the lines after this block.
        if (replaceDialog_->exec() == QDialog::Accepted) {
            settings.Backwards = replaceDialog_->SearchBackwards();
            settings.CaseSensitive = replaceDialog_->SearchCaseSensitive();
            settings.FromCursor = replaceDialog_->SearchFromCursor();
            settings.WholeWords = replaceDialog_->SearchWholeWords();
            settings.SearchText = replaceDialog_->SearchText();
            settings.SearchTextHistory = replaceDialog_->SearchTextHistory();
            settings.ReplaceText = replaceDialog_->ReplaceText();
            settings.ReplaceTextHistory = replaceDialog_->ReplaceTextHistory();
            RunReplaceLoop();
        }
        settings.DialogLeft = replaceDialog_->x();
        settings.DialogTop = replaceDialog_->y();
        // A new dialog is made for each use, so the pointer is reset after the delete and does not
        // outlive it.
        delete replaceDialog_;
        replaceDialog_ = nullptr;
        return;
    }
    // Has to come before FindFromBar, which copies the boxes back into the settings and would
    // otherwise overwrite the stored choice with whatever the box held.
    cbSearchWholeWords->setChecked(settings.WholeWords);
    FindFromBar(remembered);
}

// Created on first use and then kept, so that its FirstSearch flag carries over from one click to
// the next. It is given this window as its view, which is how it reaches the text, the history and
// the replace question.
editors::TScriptSearch& TFORMScript::Search() {
    if (!search_)
        search_ = std::make_unique<editors::TScriptSearch>(static_cast<editors::IScriptSearchView&>(*this),
                                                           services_.State.Search,
                                                           editors::EditorKindTraits(editors::TEditorKind::Conversion),
                                                           translator_);
    return *search_;
}

void TFORMScript::RunReplaceLoop() { Search().RunReplacement(); }

// Copies the bar into the shared settings before searching, so the search follows what the bar
// shows now. Backwards is not among them: the direction buttons set it themselves before calling.
void TFORMScript::FindFromBar(editors::TTextSelection remembered) {
    editors::EditorSearchState& settings = services_.State.Search;
    settings.CaseSensitive = cbSearchCaseSensitive->isChecked();
    settings.FromCursor = cbSearchFromCursor->isChecked();
    settings.WholeWords = cbSearchWholeWords->isChecked();
    settings.SearchText = S(cbSearchText->currentText());
    settings.SearchTextHistory = FindBarHistoryText(services_.State.FindBarHistory);
    Search().FindBarSearch(remembered);
}

void TFORMScript::tbSearchClick() {
    // Set before the bar is opened, because OpenSearchOrReplace ends by running the search. The
    // next timer tick disables the search button while the bar is visible.
    Search().FirstSearch = true;
    grbFind->show();
    OpenSearchOrReplace(0);
}

void TFORMScript::tbReplaceClick() { OpenSearchOrReplace(1); }

// The history is updated first, since FindFromBar joins it into the settings. The range passed on
// is LastFindBarSelection from the shared state and not the current selection.
void TFORMScript::tbFindDownClick() {
    services_.State.Search.Backwards = false;
    AddToSearchHistory(S(cbSearchText->currentText()));
    FindFromBar(services_.State.Search.LastFindBarSelection);
}

// The same steps as downwards, with the direction reversed before the search starts.
void TFORMScript::tbFindUpClick() {
    services_.State.Search.Backwards = true;
    AddToSearchHistory(S(cbSearchText->currentText()));
    FindFromBar(services_.State.Search.LastFindBarSelection);
}

void TFORMScript::tbFindResetClick() { SetSelection({0, 0}); }

void TFORMScript::tbCloseFindClick() {
    // The text is kept in the history even when it was typed but not searched for.
    AddToSearchHistory(S(cbSearchText->currentText()));
    grbFind->hide();
    RelayoutOnce();
}

// Two real size changes make the layout run again, and the size ends where it began: 962 becomes
// 963, and the second call reads that new width and returns to 962.
void TFORMScript::RelayoutOnce() {
    resize(width() + 1, height());
    resize(width() - 1, height());
}

// Blocks until the editor closes. The window is a local that is still alive after exec, so its
// compiled text and fold states can be read for the value returned.
std::string EditConversionScript(TScriptEditorServices& services, const std::string& storedValue,
                                 const std::vector<std::string>& attributes, const std::string& csvField) {
    TOpenedScript opened = OpenStoredScript(storedValue);
    TFORMScript window(services, opened.Text, std::move(opened.FoldStates), attributes, csvField);
    // A reference into the shared state: it gives the placement of the last closing, and reject
    // stores the new one in the same place.
    const TEditorPlacement& placement = services.State.Placement;
    // Without a stored left edge the position is left to the system; a left edge without a top
    // keeps the current y. The size is applied only when both parts are known.
    if (placement.Left != -1) window.move(placement.Left, placement.Top == -1 ? window.y() : placement.Top);
    if (placement.Width != -1 && placement.Height != -1) window.resize(placement.Width, placement.Height);
    window.exec();
    return ClosedStoredScript(storedValue, window.Modified(), window.CompiledText(), window.FoldStates());
}

}  // namespace qrv::drivercraft
