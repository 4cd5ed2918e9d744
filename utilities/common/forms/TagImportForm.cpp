/*
 * Builds the import window and leaves to a derived form what connecting, checking for ticks and
 * writing mean. The constructor makes the controls and captions, the first showing calls FirstShow
 * once, and ShowTree attaches the tree that the tick-all buttons and mouse presses work on. Code
 * behind ITagImportView reaches the widgets through TImportControl values and the setters at the
 * end. Confirming writes the ticked tags and closes the form unless the write fails.
 */
#include "TagImportForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "FormControls.h"

namespace qrv::util {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// The context is held by reference and must outlive the form. The derived form's pure virtual
// steps cannot run from a base constructor, so they wait for the first showing or a click.
TTagImportForm::TTagImportForm(const TUtilityContext& context, TFormWait wait, TTagImportFormLook look,
                               QWidget* parent)
    : TUtilityForm(parent, Qt::Window | Qt::WindowStaysOnTopHint), context_(context), wait_(std::move(wait)),
      look_(std::move(look)) {
    setObjectName("GetSerAndTag");
    QFont font("Verdana");
    font.setPixelSize(13);
    setFont(font);
    resize(784, 522);
    // The captions are set on the widgets made here, so this call has to come first.
    BuildControls();
    SetCaptions();
}

TTagImportForm::~TTagImportForm() = default;

QString TTagImportForm::T(const char* literal) const { return Q(context_.Translate(literal)); }

void TTagImportForm::BuildControls() {
    Panel1 = new QWidget(this);
    Panel1->setFixedHeight(66);
    Label1 = new QLabel(Panel1);
    edServer = new QLineEdit(Panel1);
    btnConnect = FormButton(Panel1);
    lblSelect0 = new QLabel(Panel1);
    auto* top = new QVBoxLayout(Panel1);
    auto* row = new QHBoxLayout;
    row->addWidget(Label1);
    row->addWidget(edServer, 1);
    row->addWidget(btnConnect);
    top->addLayout(row);
    top->addWidget(lblSelect0);

    pnlVT = new QWidget(this);
    const TTickAllBar tickAll = FormTickAllBar(pnlVT);
    QWidget* pnlToolBar = tickAll.Bar;
    pnlToolBar->setFixedHeight(46);
    tbAddAll = tickAll.AddAll;
    tbDelAll = tickAll.DelAll;
    lblSelect1 = tickAll.Hint1;
    lblSelect2 = tickAll.Hint2;
    vstDesignTime = new QTreeView(pnlVT);
    auto* middle = new QVBoxLayout(pnlVT);
    middle->setContentsMargins(0, 0, 0, 0);
    middle->addWidget(pnlToolBar);
    middle->addWidget(vstDesignTime, 1);

    Panel2 = new QWidget(this);
    Panel2->setFixedHeight(34);
    btnYes = FormButton(Panel2);
    // Starts disabled; it is enabled later through SetEnabled with TImportControl::Yes.
    btnYes->setEnabled(false);
    btnNo = FormButton(Panel2);
    auto* bottom = new QHBoxLayout(Panel2);
    bottom->setContentsMargins(4, 2, 4, 2);
    bottom->addStretch();
    bottom->addWidget(btnYes);
    bottom->addWidget(btnNo);

    StatusBar1 = new QStatusBar(this);
    StatusBar1Text = new QLabel(StatusBar1);
    StatusBar1->addWidget(StatusBar1Text, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel1);
    layout->addWidget(pnlVT, 1);
    layout->addWidget(Panel2);
    layout->addWidget(StatusBar1);

    connect(btnConnect, &QPushButton::clicked, this, [this] { btnConnectClick(); });
    connect(btnYes, &QPushButton::clicked, this, [this] { btnYesClick(); });
    connect(btnNo, &QPushButton::clicked, this, [this] { btnNoClick(); });
    connect(tbAddAll, &QToolButton::clicked, this, [this] { tbAddAllClick(); });
    connect(tbDelAll, &QToolButton::clicked, this, [this] { tbDelAllClick(); });
}

// Keeps a pointer to the tree without owning it, so the tree must live as long as the form uses
// it. The tick-all slots dereference that pointer, which is why their buttons start disabled.
void TTagImportForm::ShowTree(TImportTree& tree) {
    tree_ = &tree;
    QStringList captions;
    for (const auto& column : look_.columns)
        captions << (column.translated ? T(column.caption) : QString::fromUtf8(column.caption));
    model_ = std::make_unique<TImportTreeItemModel>(
        tree, captions,
        [this](const TImportNode* node, int column) {
            // A column beyond the look's list shows empty text: with three columns, 0 to 2 are
            // looked up by key and 3 is blank.
            return column < int(look_.columns.size()) ? Q(NodeValue(node, look_.columns[size_t(column)].key))
                                                      : QString();
        },
        look_.icon);
    ShowImportTree(*vstDesignTime, tree, *model_, [this](TImportNode* node, const QMouseEvent& press) {
        vstDesignTimeMouseDown(node, press.button() == Qt::RightButton);
    });
    QFont font("Verdana", 10);
    vstDesignTime->setFont(font);
    vstDesignTime->header()->setFont(font);
    vstDesignTime->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Qt then measures one row instead of each, which suits long tag lists but requires equal
    // heights.
    vstDesignTime->setUniformRowHeights(true);
    vstDesignTime->header()->setSectionResizeMode(QHeaderView::Interactive);
    // Leaves out the last column, which resizeEvent sizes. Writing column + 1 avoids the unsigned
    // wrap that size() - 1 would give for an empty list.
    for (size_t column = 0; column + 1 < look_.columns.size(); ++column)
        vstDesignTime->setColumnWidth(int(column), look_.columns[column].width);
}

void TTagImportForm::SetCaptions() {
    setWindowTitle(T(look_.title));
    Label1->setText(T("Сервер"));
    // Quotes the same literal that btnConnect shows, so the hint and the button agree in every
    // translation.
    lblSelect0->setText(T("Для подключения к серверу нажмите на кнопку") + " \"" + T("Соединить") + "\"");
    lblSelect1->setText(T("Для импорта отметьте галочками нужные теги"));
    lblSelect2->setText(T("Нажатием правой кнопки мыши можно выделить все теги ниже отмеченного"));
    btnYes->setText(T("Готово"));
    btnNo->setText(T("Отмена"));
    btnConnect->setText(T("Соединить"));
    tbAddAll->setToolTip(T("Выбрать все теги"));
    tbDelAll->setToolTip(T("Отменить выбор у всех тегов"));
}

void TTagImportForm::showEvent(QShowEvent* event) {
    TUtilityForm::showEvent(event);
    if (shown_) return;
    // Set before FirstShow, so a show event served while that runs does not start it again.
    shown_ = true;
    FirstShow();
}

void TTagImportForm::resizeEvent(QResizeEvent* event) {
    TUtilityForm::resizeEvent(event);
    const int last = int(look_.columns.size()) - 1;
    const int left = vstDesignTime->header()->sectionPosition(last);
    // The last column gets what is left of the form's width: at 784 wide with the column starting
    // at 500 it becomes 284. If the other columns already exceed the form, it becomes 0 rather
    // than negative.
    vstDesignTime->setColumnWidth(last, std::max(width() - left, 0));
}

void TTagImportForm::btnYesClick() {
    constexpr TImportControl kLocked[] = {TImportControl::No, TImportControl::Yes, TImportControl::Connect,
                                          TImportControl::Tree};
    if (!AnyTagTicked()) {
        // The panel waits in a local event loop that still serves clicks, so these controls are
        // locked until it is answered.
        for (const auto c : kLocked) SetEnabled(c, false);
        panels_.ShowPanelMessage(T("Не выбраны теги"), false, "ok", look_.panelYes, look_.panelNo);
        for (const auto c : kLocked) SetEnabled(c, true);
        return;
    }
    SetBusyCursor(true);
    // With both buttons off, a click served during the write can neither start a second one nor
    // reject the form.
    SetEnabled(TImportControl::Yes, false);
    SetEnabled(TImportControl::No, false);
    const util::TResultWrite written = WriteTickedTags();
    SetBusyCursor(false);
    // A file that could not be written keeps the form and its ticks: the
    // operator was told why and may try again or cancel.
    if (written == util::TResultWrite::NotWritten) {
        SetEnabled(TImportControl::Yes, true);
        SetEnabled(TImportControl::No, true);
        return;
    }
    // Written, NoPath and NoRows all end here, so an accepted form does not prove that a file
    // exists.
    accept();
}

QWidget* TTagImportForm::Control(TImportControl control) const {
    switch (control) {
        case TImportControl::Connect: return btnConnect;
        case TImportControl::Yes: return btnYes;
        case TImportControl::No: return btnNo;
        case TImportControl::AddAll: return tbAddAll;
        case TImportControl::DelAll: return tbDelAll;
        case TImportControl::Select1: return lblSelect1;
        case TImportControl::Select2: return lblSelect2;
        case TImportControl::Tree: break;
    }
    // Reached by Tree and by any value without a return of its own, so the result is never null
    // once the controls are built.
    return vstDesignTime;
}

void TTagImportForm::SetEnabled(TImportControl control, bool enabled) { Control(control)->setEnabled(enabled); }

std::string TTagImportForm::ServerText() const { return edServer->text().toStdString(); }

void TTagImportForm::SetStatusText(const std::string& text) { StatusBar1Text->setText(Q(text)); }

void TTagImportForm::ShowProgressText(const std::string& text) {
    panels_.ShowOverlay(Q(text));
    // Paints at once, since a long operation may not return to the event loop for a while.
    repaint();
}

void TTagImportForm::HideProgress() {
    // Without an overlay the cursor is left alone too, so a wait cursor set on its own has to be
    // ended through SetBusyCursor.
    if (!panels_.OverlayShown()) return;
    panels_.HideOverlay();
    SetBusyCursor(false);
}

// Handlers for clicks and other pending events run before this returns, so the caller must expect
// changed state afterwards.
void TTagImportForm::ProcessMessages() { QCoreApplication::processEvents(); }

void TTagImportForm::SetBusyCursor(bool busy) { busyCursor_.Set(busy); }

}  // namespace qrv::util
