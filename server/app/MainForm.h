#pragma once
// TMainForm: the one window of qrv on Qt Widgets: the ribbon with its tab
// pages and the application menu, the header line, the design page with
// the configuration tree, the property grid and the tag table, the
// run-time page (hidden in design mode), the status bar, the popup menus
// and the timers. What it shows and which commands it offers come from its
// controller; its handlers hand the events over to it.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <array>
#include <map>
#include <memory>

#include "app/MDMDC.h"
#include "app/ObjectTreeModel.h"
#include "app/OwnerDrawnMenuStyle.h"
#include "app/QtFileDialogs.h"
#include "app/QtHelpViewer.h"
#include "app/QtTreeDialogs.h"
#include "app/RunTimeModels.h"
#include "app/TagListModel.h"
#include "app/core/CataloguePluginDescriptions.h"
#include "app/core/MainWindowController.h"
#include "app/start/ProgramStart.h"
#include "config/widgets/VirtualPropertyTree.h"
#include "dialogs/InitForm.h"
#include "dialogs/PopupPanel.h"
#include "dialogs/EntryForms.h"
#include "dialogs/ProtocolChoosers.h"

namespace qrv::app {

class TRibbonGroup;

// SIGTERM and SIGINT are kept in a pipe from now on; the main window reads
// them once it runs and ends the session as the desktop's log-off does.
void InstallSessionEndSignals();

// What the window's owner gives it besides the program's context.
struct TMainFormServices {
    IMessageBoxes* Boxes = nullptr;
    IMainDialogs* Dialogs = nullptr;
    ITrayIcon* Tray = nullptr;
    IWindowServing* Serving = nullptr;
    std::function<void(const std::string&)> LogError;
    // Null: the program's node drivers.
    INodeThreadFactory* NodeThreads = nullptr;
    std::function<bool()> ServiceRunning;
    bool ConfirmStopWithClients = false;
};

class TMainForm : public QMainWindow,
                  public IMainWindow,
                  public IMainView,
                  public IPropertyGridView,
                  public IRunTimeView {
    Q_OBJECT

public:
    TMainForm(TAppContext& app, const TMainFormServices& services);
    ~TMainForm() override;

    TMainWindowController& Controller() { return *controller_; }
    QTreeView* MainTree = nullptr;
    config::TVirtualPropertyTree* PropertyTree = nullptr;
    QTableView* lvTegs = nullptr;
    QHeaderView* Header1 = nullptr;
    QTabWidget* Ribbon1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QTabWidget* pcPCProp = nullptr;
    QMenu* PopupMenuOf(TPopupMenuKind kind) const { return popups_.at(kind).get(); }
    QAction* ActionOf(const TUiCommand& command) const;
    dialogs::TPopupPanel& Notice() { return notice_; }
    dialogs::TInitProgressWindow& ProgressWindow() { return progress_; }
    // The data module of the subdevice and template commands.
    TMDMDC_* MDMDC_() const { return dataModule_.get(); }
    TObjectTreeModel& TreeModel() { return *treeModel_; }

    // IMainWindow
    void PlaceOnScreen(int offsetLeft, int offsetTop) override;
    void StartMainForm() override;

    // IMainView
    void SetCaption(const std::string& text) override;
    void SetControlCaption(const std::string& name, const std::string& text) override;
    void SetControlVisible(const std::string& name, bool visible) override;
    void SetColumnCaptions(const std::string& list, const std::vector<std::string>& captions) override;
    void SetStatusText(int panel, const std::string& text) override;
    void SetHeaderText(const std::string& text) override;
    void SetPropertyPageTitle(const std::string& text) override;
    int TextWidth(const std::string& text) const override;
    void ApplyInterfaceFonts(const config::InterfaceFonts& fonts) override;
    void ApplyTreeFont(const config::FontSetting& font) override;
    void ApplyPropertyGridFont(const config::FontSetting& font) override;
    void ShowTreeFocus(config::TreeNode* node) override;
    void FocusBounce() override;
    void CollapseTrees(bool alsoConfigTree) override;
    void RepaintRibbon() override;
    void PopupMenu(TPopupMenuKind menu) override;
    void TagListChanged(size_t count) override;
    void SelectAllTagRows(bool selected) override;
    bool PropertyPageActive() const override;
    void ShowPropertyPage() override;
    void SetBusyCursor(bool busy) override;
    void ProcessAppMessages() override;
    void PostToWindowThread(std::function<void()> call) override;
    void HideWindow() override { hide(); }
    void CentreOnScreen() override;
    void SetTop(int top) override { move(x(), top); }
    int ScreenHeight() const override;
    void BringToFront() override;
    TWindowPlacement Placement() const override;
    TWindowHandle Handle() const override { return reinterpret_cast<TWindowHandle>(this); }
    void SetRibbonEnabled(bool enabled) override {
        Ribbon1->setEnabled(enabled);
        applicationMenu_->setEnabled(enabled);
    }
    void SetWindowEnabled(bool enabled) override { setEnabled(enabled); }
    int Width() const override { return width(); }
    void SetWidth(int width) override { resize(width, height()); }
    void SetDesignViewsFrozen(bool frozen) override;
    void PlaceMainTree(bool inRunTimeView) override;
    void SetMainTreeEnabled(bool enabled) override { MainTree->setEnabled(enabled); }
    void SetPropertyGridEnabled(bool enabled) override { PropertyTree->setEnabled(enabled); }
    int RunTimeListWidth() const override;
    int RunTimeListHeight() const override;
    void ShowBannerPanel(const std::string& text, int fontSize, int left, int top, int width, int height) override;
    void HideBannerPanel() override;
    QLabel* RunTimeBanner() const { return runTimeBanner_; }

    // IRunTimeView
    void SetRunTimeListCount(size_t count) override { runTimeModel_->SetRowCount(count); }
    void RepaintRunTimeList() override { runTimeModel_->Repaint(); }
    IMessageView& MessageView(int view) override { return messageViews_.at(size_t(view)); }
    void SetHistoryCount(size_t count) override { historyModel_->SetRowCount(count); }
    void FreezeHistory(const std::vector<config::TRunTimeListItem>& rows) override { historyModel_->Freeze(rows); }
    bool HistoryFrozen() const override { return historyModel_->Frozen(); }
    bool HistoryTabVisible() const override;
    void SetClipboardText(const std::string& text) override;
    // A hidden window's close does not end the message loop by itself.
    void CloseWindow() override {
        const bool shown = isVisible();
        if (close() && !shown) QCoreApplication::quit();
    }
    // The close went through.
    bool Closed() const { return closed_; }

    // The run-time page's controls.
    QTableView* lvRunTime = nullptr;
    QTableView* lvHDA = nullptr;
    std::array<QTableView*, 3> MessageLists{};
    QMenu* pupmAPI = nullptr;

    // IPropertyGridView
    config::FieldSet& Fields() override { return PropertyTree->Fields(); }
    void SetCallbacks(const TGridCallbacks& callbacks) override;
    void SetChangePasswordFunction(config::TOnChangePassword callback) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLayout* BuildRibbon();
    QToolButton* BuildApplicationMenu();
    void BuildHelpKey();
    QWidget* BuildDesignPage();
    QWidget* BuildRunTimePage();
    void BuildStatusBar();
    void BuildActions();
    void BuildMenus();
    void BuildTimers();
    void ConnectTree();
    void ConnectTagList();
    QAction* MirrorCommand(TUiCommand& command, bool menuItem);
    void SyncCommand(const TUiCommand& command);
    void FillMenu(QMenu& menu, const std::vector<TMenuEntry>& entries);
    void RebuildMenus();
    void RestoreTreeView();
    void Header1Sized();
    QWidget* FindControl(const std::string& name) const;
    void FitRibbonToItsTabs();
    void pupmlvTegsPopup(const QPoint& position);
    void BuildMessagePopup();
    void MessagePopup(int view, QTableView* list, const QPoint& position);
    // SIGTERM and SIGINT end the session like the desktop's log-off.
    void WatchSessionEnd();
    void EndSession();

    // A message view as the router fills it.
    class TMessageViewPort : public IMessageView {
    public:
        bool IsViewVisible() const override { return true; }
        void ShowLines(const std::deque<std::string>& shown) override { Model->ShowLines(shown); }
        TMessageLinesModel* Model = nullptr;
    };

    TAppContext& app_;
    TMainFormServices services_;
    dialogs::TPopupPanel notice_;
    dialogs::TInitProgressWindow progress_;
    TQtFileDialogs files_{this};
    TCataloguePluginDescriptions plugins_;
    std::unique_ptr<TMainWindowController> controller_;
    // The choosers the adders of plug-in elements open.
    std::unique_ptr<dialogs::TQtPluginChoosers> pluginChoosers_;
    // The name, password, copy-many and duplication forms.
    std::unique_ptr<dialogs::TQtEntryForms> entryForms_;
    std::unique_ptr<TQtTreeDialogs> treeDialogs_;
    std::unique_ptr<TQtTagValueDialogs> valueDialogs_;
    std::unique_ptr<TQtHelpViewer> helpViewer_;
    std::unique_ptr<TMDMDC_> dataModule_;
    TObjectTreeModel* treeModel_ = nullptr;
    TTagListModel* tagListModel_ = nullptr;
    bool closed_ = false;
    TRunTimeRowsModel* runTimeModel_ = nullptr;
    TRunTimeRowsModel* historyModel_ = nullptr;
    std::array<TMessageViewPort, 3> messageViews_;
    std::map<std::string, TRibbonGroup*> groups_;
    std::vector<QLabel*> statusPanels_;
    std::map<const TUiCommand*, QAction*> commands_;
    std::map<const TUiCommand*, bool> menuItems_;
    std::unique_ptr<TOwnerDrawnMenuStyle> menuStyle_;
    std::map<TPopupMenuKind, std::unique_ptr<QMenu>> popups_;
    std::vector<std::unique_ptr<QMenu>> submenus_;
    std::map<const TLogicalTimer*, QTimer*> timers_;
    QAction* separatorMode_ = nullptr;
    QAction* protocolTagAction_ = nullptr;
    std::string headerText_;
    int busyCursors_ = 0;
    // The start gave the window its place, which its first show suggests
    // to the window manager.
    bool placedByStart_ = false;
    // Set while the window moves the tree's selection itself.
    bool syncingTree_ = false;
    config::TreeNode* pendingFocus_ = nullptr;
    int lastPropertyPage_ = 0;
    QLabel* runTimeBanner_ = nullptr;
    // Since the session began to end (a signal, the desktop's log-off).
    QElapsedTimer sessionEnding_;
    // The ribbon's application menu, beside its tabs.
    QToolButton* applicationMenu_ = nullptr;
};

}  // namespace qrv::app
