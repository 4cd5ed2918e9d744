// What the controller asks of the main window's controls.
#include <algorithm>

#include <QApplication>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "app/MainForm.h"
#include "app/RibbonGroup.h"
#include "config/widgets/InterfaceFontOperations.h"

namespace qrv::app {

namespace {

// Font.Size goes to QFont as a point size, so the same setting gives more pixels on a denser
// display.
QFont FontOf(const config::FontSetting& font) { return QFont(QString::fromStdString(font.Name), font.Size); }

// The tab control showing the page, or null.
QTabWidget* TabsOf(QWidget* page) {
    // QTabWidget keeps its pages in an internal QStackedWidget, so a page's parent is the stack
    // and its grandparent the tab control. Both steps are checked, and a widget that is not a tab
    // page gives null.
    QWidget* stack = page ? page->parentWidget() : nullptr;
    return stack && qobject_cast<QStackedWidget*>(stack) ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
}

}  // namespace

QWidget* TMainForm::FindControl(const std::string& name) const {
    return findChild<QWidget*>(QString::fromStdString(name));
}

void TMainForm::SetCaption(const std::string& text) { setWindowTitle(QString::fromStdString(text)); }

// The name is tried as the separator mode label, a status panel, a ribbon group, a tab page, a
// group box and last a label; the first match takes the text. A name that fits none of them
// changes nothing.
void TMainForm::SetControlCaption(const std::string& name, const std::string& text) {
    const QString caption = QString::fromStdString(text);
    if (name == "SeparatorMode") return separatorMode_->setText(caption);
    if (name.rfind("StatusBar1.", 0) == 0) {
        // The prefix is 11 characters long, so "StatusBar1.2" leaves "2" and sets panel 2. An
        // index past the last panel is ignored.
        const size_t panel = std::stoul(name.substr(11));
        if (panel < statusPanels_.size()) statusPanels_[panel]->setText(caption);
        return;
    }
    if (const auto group = groups_.find(name); group != groups_.end()) return group->second->Caption->setText(caption);
    QWidget* control = FindControl(name);
    // A tab page has its caption on the tab and not on itself, so this test comes before those on
    // the control's own class.
    if (QTabWidget* tabs = TabsOf(control)) return tabs->setTabText(tabs->indexOf(control), caption);
    if (auto* box = qobject_cast<QGroupBox*>(control)) return box->setTitle(caption);
    if (auto* label = qobject_cast<QLabel*>(control)) label->setText(caption);
}

// Where every tab of the ribbon is hidden (run mode) its page area goes
// too, instead of standing empty above the header.
void TMainForm::FitRibbonToItsTabs() {
    // One visible tab is enough to lift the height limit; with none, the limit is the tab row's
    // height.
    bool anyTab = false;
    for (int tab = 0; tab < Ribbon1->count(); ++tab) anyTab = anyTab || Ribbon1->isTabVisible(tab);
    // What stays of it: its tab row.
    Ribbon1->setMaximumHeight(anyTab ? QWIDGETSIZE_MAX : Ribbon1->tabBar()->sizeHint().height());
}

void TMainForm::SetControlVisible(const std::string& name, bool visible) {
    if (const auto group = groups_.find(name); group != groups_.end()) return group->second->setVisible(visible);
    QWidget* control = FindControl(name);
    // A page is shown or hidden through its tab, as the tab control itself decides which page is
    // on view. A change in the ribbon's tabs can also change the height it needs, hence the refit.
    if (QTabWidget* tabs = TabsOf(control)) {
        tabs->setTabVisible(tabs->indexOf(control), visible);
        if (tabs == Ribbon1) FitRibbonToItsTabs();
        return;
    }
    if (control) control->setVisible(visible);
}

void TMainForm::SetColumnCaptions(const std::string& list, const std::vector<std::string>& captions) {
    QStringList texts;
    for (const std::string& caption : captions) texts << QString::fromStdString(caption);
    if (list == "lvTegs") return tagListModel_->SetCaptions(texts);
    if (list == "lvRunTime") return runTimeModel_->SetCaptions(texts);
    if (list == "lvHDA") {
        // The last column fills the rest of the view.
        if (texts.size() == 5) texts << QString();
        return historyModel_->SetCaptions(texts.mid(0, 5));
    }
    // Each message view is known by the object name of its list, and the captions go to the model
    // at the same index. Any other name falls through to a table with a standard item model, and
    // is ignored if there is none.
    for (int view = kMessagesView; view <= kScriptsView; ++view)
        if (MessageLists[size_t(view)]->objectName() == QString::fromStdString(list))
            return messageViews_[size_t(view)].Model->SetCaptions(texts);
    auto* view = findChild<QTableView*>(QString::fromStdString(list));
    auto* model = view ? qobject_cast<QStandardItemModel*>(view->model()) : nullptr;
    if (model) model->setHorizontalHeaderLabels(texts);
}

void TMainForm::SetStatusText(int panel, const std::string& text) {
    if (panel >= 0 && size_t(panel) < statusPanels_.size())
        statusPanels_[size_t(panel)]->setText(QString::fromStdString(text));
}

void TMainForm::SetHeaderText(const std::string& text) {
    // The text is stored before Header1Sized() runs, so that call finds the new text in both the
    // field and the header.
    headerText_ = text;
    Header1->model()->setHeaderData(0, Qt::Horizontal, QString::fromStdString(text));
    Header1Sized();
}

void TMainForm::SetPropertyPageTitle(const std::string& text) {
    auto* pageControl2 = findChild<QTabWidget*>("PageControl2");
    pageControl2->setTabText(0, QString::fromStdString(text));
}

int TMainForm::TextWidth(const std::string& text) const {
    // Measured in pixels in the form's own font; a control with another font can need a different
    // width.
    return fontMetrics().horizontalAdvance(QString::fromStdString(text));
}

void TMainForm::ApplyInterfaceFonts(const config::InterfaceFonts& fonts) {
    // The helpers take the settings by a name that can be changed, so they get a local copy. Each
    // font is read from the caller's settings, which stay as they were.
    config::InterfaceFonts kept = fonts;
    config::ApplyListViewFont(kept, *this, FontOf(fonts.ListView));
    config::StoreContextMenuFont(kept, FontOf(fonts.ContextMenu));
    config::ApplyTabSheetFont(kept, *this, FontOf(fonts.TabSheet));
    config::ApplyStatusBarFont(kept, *this, FontOf(fonts.StatusBar));
    config::ApplyRibbonMenuFont(kept, *this, FontOf(fonts.RibbonMenu));
}

void TMainForm::ApplyTreeFont(const config::FontSetting& font) { MainTree->setFont(FontOf(font)); }

void TMainForm::ApplyPropertyGridFont(const config::FontSetting& font) { PropertyTree->setFont(FontOf(font)); }

void TMainForm::ShowTreeFocus(config::TreeNode* node) {
    // During a reset the model gives no valid index, so the node is put aside in pendingFocus_ and
    // nothing in the view is touched.
    if (treeModel_->Resetting()) {
        pendingFocus_ = node;
        return;
    }
    const QModelIndex index = treeModel_->IndexOf(node);
    syncingTree_ = true;
    // The ancestors are opened from the nearest one up to the top level. A null node gives an
    // invalid index: the loop does not run, the selection is cleared and the scrolling is skipped.
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent()) MainTree->expand(parent);
    MainTree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    if (index.isValid()) MainTree->scrollTo(index);
    syncingTree_ = false;
}

void TMainForm::FocusBounce() {
    // Setting the focus on a control that already has it does nothing. The detour through the grid
    // makes the focus really leave and return; it always ends on the tree.
    if (PropertyTree->isEnabled() && PropertyTree->isVisible()) PropertyTree->setFocus();
    MainTree->setFocus();
}

void TMainForm::CollapseTrees(bool) {
    syncingTree_ = true;
    MainTree->collapseAll();
    syncingTree_ = false;
}

void TMainForm::RepaintRibbon() { Ribbon1->update(); }

// popup() returns at once, without waiting for a choice.
void TMainForm::PopupMenu(TPopupMenuKind menu) { popups_.at(menu)->popup(QCursor::pos()); }

void TMainForm::TagListChanged(size_t count) { tagListModel_->SetRowCount(count); }

void TMainForm::SelectAllTagRows(bool selected) {
    if (selected)
        lvTegs->selectAll();
    else
        lvTegs->clearSelection();
}

bool TMainForm::PropertyPageActive() const { return pcPCProp->currentIndex() == 0; }

void TMainForm::ShowPropertyPage() { pcPCProp->setCurrentIndex(0); }

void TMainForm::SetBusyCursor(bool busy) {
    // Qt stacks override cursors, and the count keeps this form from taking off more than it put
    // on. Calls of true, true, false, false, false count 1, 2, 1, 0, and the last one leaves the
    // stack alone.
    if (busy) {
        ++busyCursors_;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (busyCursors_ > 0) {
        --busyCursors_;
        QApplication::restoreOverrideCursor();
    }
}

void TMainForm::ProcessAppMessages() { QCoreApplication::processEvents(); }

void TMainForm::PostToWindowThread(std::function<void()> call) {
    // The queued connection runs the call from the event loop of the form's thread, even when
    // asked for on that same thread, so it has not run yet when this returns. If the form is
    // destroyed first, the call is dropped.
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

void TMainForm::BringToFront() {
    // Just the minimized bit is cleared, so a maximized window stays maximized.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    // The window is put on top of all others and then released, so it does not stay there.
    // Changing a window flag hides the window, hence show() in each round.
    for (const bool onTop : {true, false}) {
        setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        show();
        QCoreApplication::processEvents();
    }
}

void TMainForm::CentreOnScreen() {
    if (const QScreen* shown = screen()) {
        // The frame with its title bar is centred, as move() also places the frame.
        QRect frame = frameGeometry();
        frame.moveCenter(shown->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TMainForm::PlaceOnScreen(int offsetLeft, int offsetTop) {
    const QScreen* shown = screen();
    if (!shown) return;
    const QRect area = shown->availableGeometry();
    QRect frame = frameGeometry();
    frame.moveCenter(area.center());
    frame.translate(offsetLeft, offsetTop);
    // A window larger than the screen keeps its top left corner on it.
    const auto within = [](int start, int size, int first, int length) {
        // The far edge is limited first and the near edge last, so the near edge wins. On a length
        // of 1200 from 0, a window of 400 at 900 moves to 800; one of 1500 gets min(900, -300) =
        // -300 and then 0.
        return std::max(first, std::min(start, first + length - size));
    };
    move(within(frame.left(), frame.width(), area.left(), area.width()),
         within(frame.top(), frame.height(), area.top(), area.height()));
    placedByStart_ = true;
}

int TMainForm::ScreenHeight() const {
    const QScreen* shown = screen();
    // The whole screen's height, including what a taskbar takes, unlike the available area used
    // for placing the window.
    return shown ? shown->geometry().height() : 0;
}

void TMainForm::SetDesignViewsFrozen(bool frozen) {
    // The calls are not counted: one false ends the freeze after any number of trues.
    MainTree->setUpdatesEnabled(!frozen);
    lvTegs->setUpdatesEnabled(!frozen);
}

void TMainForm::PlaceMainTree(bool inRunTimeView) {
    QWidget* parent = FindControl(inRunTimeView ? "tvRunTime" : "VSTPanelLeft");
    // Nothing is done when the tree is already in place, so repeated calls do not disturb it.
    if (!parent || MainTree->parentWidget() == parent) return;
    QLayout* layout = parent->layout();
    if (!layout) {
        layout = new QVBoxLayout(parent);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    // setParent() hides the widget it moves, so the tree must be shown again at the end.
    MainTree->setParent(parent);
    layout->addWidget(MainTree);
    MainTree->show();
}

namespace {

QWidget* RunTimeList(const QWidget& form) { return form.findChild<QWidget*>("lvRunTime"); }

}  // namespace

int TMainForm::RunTimeListWidth() const { return RunTimeList(*this)->width(); }

int TMainForm::RunTimeListHeight() const { return RunTimeList(*this)->height(); }

void TMainForm::ShowBannerPanel(const std::string& text, int fontSize, int left, int top, int width, int height) {
    // The earlier banner goes first, so there is at most one.
    HideBannerPanel();
    runTimeBanner_ = new QLabel(QString::fromStdString(text), RunTimeList(*this));
    runTimeBanner_->setObjectName("RunTimeBanner");
    runTimeBanner_->setAlignment(Qt::AlignCenter);
    // A label does not fill its background by default, and the list would show through around the
    // text.
    runTimeBanner_->setAutoFillBackground(true);
    QPalette palette = runTimeBanner_->palette();
    palette.setColor(QPalette::Window, QColor(169, 211, 198));
    palette.setColor(QPalette::WindowText, Qt::red);
    runTimeBanner_->setPalette(palette);
    runTimeBanner_->setFont(QFont("Verdana", fontSize));
    // The banner is a child of the list, so the position counts from the list's top left corner.
    runTimeBanner_->setGeometry(left, top, width, height);
    runTimeBanner_->show();
    // Paints at once, so the banner is seen even if the caller keeps the event loop waiting.
    runTimeBanner_->repaint();
}

void TMainForm::HideBannerPanel() {
    // Deleting null does nothing, so this can be called with no banner up. The pointer is cleared
    // to keep the next call from deleting the same label again.
    delete runTimeBanner_;
    runTimeBanner_ = nullptr;
}

TWindowPlacement TMainForm::Placement() const {
    // The last value is the window's top plus the offset of PageControl1 inside the form: a window
    // at y 100 with the control 140 down gives 240.
    return {x(), y(), width(), y() + PageControl1->mapTo(this, QPoint(0, 0)).y()};
}

void TMainForm::SetCallbacks(const TGridCallbacks& callbacks) {
    PropertyTree->SetEditScriptFunction(callbacks.EditScript);
    PropertyTree->SetGetBytesFunction(callbacks.GetBytes);
    PropertyTree->SetChangePasswordFunction(callbacks.ChangePassword);
    PropertyTree->SetPasswordFunction(callbacks.Password);
    PropertyTree->SetCalcScaleFunction(callbacks.CalcScale);
    PropertyTree->SetEditFontsFunction(callbacks.EditFonts);
    PropertyTree->SetGetStringFunction(callbacks.GetString);
}

void TMainForm::SetChangePasswordFunction(config::TOnChangePassword callback) {
    PropertyTree->SetChangePasswordFunction(std::move(callback));
}

}  // namespace qrv::app
