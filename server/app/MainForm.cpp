// The controls of the main window and what connects them to the controller.
#include "app/MainForm.h"

#include <QKeyEvent>

#include <QApplication>
#include <ranges>
#include <QFrame>
#include <QGroupBox>
#include <QMouseEvent>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/PrepareFormOnCreate.h"
#include "app/SplitterGuard.h"
#include "app/RibbonGroup.h"
#include "app/core/WindowTexts.h"
#include "qtapp/ColumnFitter.h"
#include "qtapp/ProgramPosition.h"
#include "win/Time.h"

namespace qrv::app {

namespace {

// A time of the run-time lists as wide as any: its column shows times whole.
const QString RunTimeListTimeSample = QStringLiteral("0000-00-00 00:00:00.0000");

// The buttons' own captions, until their actions' texts change.
const std::map<std::string, const char*> RibbonButtonCaptions = {
    {"acNewConfigdx", "Создать"},
    {"acLoadConfigdx", "Открыть"},
    {"acSaveConfigdx", "Сохранить"},
    {"acSaveConfigAsdx", "Сохранить как ..."},
    {"acCopyConfigAsdx", "Копировать как ..."},
    {"acMakeConfigAsStartdx", "Сделать стартовым"},
    {"acEditRenamedx", "Переименовать"},
    {"acCopydx", "Копировать"},
    {"acPastedx", "Встввить"},
    {"acDeletedx", "Удалить"},
    {"acUndodx", "Отменить"},
    {"acRedodx", "Вернуть"},
    {"acMoveUpdx", "Переместить вверх"},
    {"acMoveDowndx", "Переместить вниз"},
    {"acAddNodedx", "Добавить протокол"},
    {"acAddDevicedx", "Добавить устройство"},
    {"acAddGroupdx", "Добавить группу"},
    {"acAddTegdx", "Добавить тег"},
    {"acSetFontsdx", "Шрифты"},
    {"acHelpdx", "Помощь"},
    {"acAboutdx", "Информация"},
};

struct TRibbonButtons {
    const char* Group;
    const char* Caption;
    std::vector<TUiCommand*> Buttons;  // null: a new part of the group
};

template <typename T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

QWidget* Page(QTabWidget& tabs, const char* name, const char* caption) {
    auto* page = Named(new QWidget(&tabs), name);
    tabs.addTab(page, QString::fromUtf8(caption));
    return page;
}

QWidget* Filled(QWidget* parent, QWidget* child) {
    auto* layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    return parent;
}

}  // namespace

TMainForm::TMainForm(TAppContext& app, const TMainFormServices& services)
    : app_(app), services_(services), plugins_(app.Catalogue) {
    setObjectName("MainForm");
    TMainWindowPorts ports;
    ports.View = this;
    ports.Grid = this;
    ports.Boxes = services.Boxes;
    ports.Dialogs = services.Dialogs;
    ports.Notice = &notice_;
    ports.Progress = &progress_;
    ports.Files = &files_;
    progress_.Parent = this;
    progress_.Placement = [this] { return Placement(); };
    progress_.ServerRunning = [this] { return controller_->IsServerRunning(); };
    progress_.Translate = [this](const std::string& text) { return controller_->T(text); };
    ports.Tray = services.Tray;
    ports.Plugins = &plugins_;
    ports.Serving = services.Serving;
    ports.Clock = [] { return win::GetTickCount(); };
    ports.LogError = services.LogError;
    ports.RunTime = this;
    ports.NodeThreads = services.NodeThreads;
    ports.ServiceRunning = services.ServiceRunning;
    ports.ConfirmStopWithClients = services.ConfirmStopWithClients;
    controller_ = std::make_unique<TMainWindowController>(app_, ports);
    pluginChoosers_ = std::make_unique<dialogs::TQtPluginChoosers>(controller_->Dialogs);
    controller_->Dialogs.Choosers = pluginChoosers_.get();
    entryForms_ = std::make_unique<dialogs::TQtEntryForms>(controller_->Dialogs);
    controller_->Dialogs.Forms = entryForms_.get();
    treeDialogs_ = std::make_unique<TQtTreeDialogs>(*controller_, this);
    controller_->Ports.TreeDialogs = treeDialogs_.get();
    valueDialogs_ = std::make_unique<TQtTagValueDialogs>(controller_->Dialogs, this);
    controller_->Ports.ValueDialogs = valueDialogs_.get();
    helpViewer_ = std::make_unique<TQtHelpViewer>(this, app_.Settings.ProgramFolder);
    controller_->Ports.Help = helpViewer_.get();
    menuStyle_ = std::make_unique<TOwnerDrawnMenuStyle>(controller_->Settings.Fonts.ContextMenu);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    BuildActions();
    BuildHelpKey();
    layout->addLayout(BuildRibbon());
    Header1 = Named(new QHeaderView(Qt::Horizontal, central), "Header1");
    Header1->setModel(new QStandardItemModel(0, 1, Header1));
    Header1->setStretchLastSection(false);
    Header1->setSectionsClickable(false);
    Header1->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Header1->setFixedHeight(Header1->fontMetrics().height() + 8);
    layout->addWidget(Header1);
    PageControl1 = Named(new QTabWidget(central), "PageControl1");
    PageControl1->addTab(BuildDesignPage(), QStringLiteral("Объекты"));
    PageControl1->addTab(BuildRunTimePage(), QStringLiteral("Объекты"));
    layout->addWidget(PageControl1, 1);
    setCentralWidget(central);
    BuildStatusBar();
    BuildMenus();
    BuildMessagePopup();
    BuildTimers();
    ConnectTree();
    ConnectTagList();
    connect(Header1, &QHeaderView::sectionResized, this, [this] { Header1Sized(); });
    Header1->installEventFilter(this);
    resize(1000, 700);
    controller_->Construct();
    // Made once the settings are read: it draws in their menu font.
    dataModule_ = std::make_unique<TMDMDC_>(controller_->Settings.Fonts.ContextMenu, app_.Core.Texts);
}

TMainForm::~TMainForm() {
    for (TLogicalTimer* timer : controller_->Timers()) timer->SetObserver(nullptr);
    for (TUiCommand* command : controller_->Actions.All()) command->SetObserver(nullptr);
    controller_->Menus.SetObserver(nullptr);
    controller_->Menus.LayoutChanged = nullptr;
    // The controls and the tree's model go while the controller they use
    // still exists.
    MainTree->viewport()->removeEventFilter(this);
    MainTree->removeEventFilter(this);
    delete centralWidget();
    delete treeModel_;
}

void TMainForm::StartMainForm() {
    PrepareFormOnCreate(this);
    if (placedByStart_)
        qtapp::ShowAtProgramPosition(*this);
    else
        show();
    // The captions the show gave widen the ribbon: the window takes its size
    // before anything is laid over it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    controller_->StartMainForm();
    // From here on a signal kept since the program's start ends the session.
    WatchSessionEnd();
}

QAction* TMainForm::ActionOf(const TUiCommand& command) const {
    const auto found = commands_.find(&command);
    return found == commands_.end() ? nullptr : found->second;
}

QAction* TMainForm::MirrorCommand(TUiCommand& command, bool menuItem) {
    auto* action = Named(new QAction(this), command.Name().c_str());
    commands_[&command] = action;
    menuItems_[&command] = menuItem;
    if (!command.ShortCut().empty()) {
        action->setShortcut(QKeySequence(QString::fromStdString(command.ShortCut())));
        // A key works for an action that belongs to the window.
        addAction(action);
    }
    connect(action, &QAction::triggered, this, [&command] { command.Execute(); });
    SyncCommand(command);
    return action;
}

void TMainForm::SyncCommand(const TUiCommand& command) {
    QAction* action = ActionOf(command);
    if (!action) return;
    // A menu item shows its caption as it is measured; an action's text
    // never carries an access key.
    const std::string caption =
        menuItems_[&command] ? MeasuredMenuCaption(command.Caption(), app_.Settings.UiLanguage) : command.Caption();
    action->setText(QString::fromStdString(caption));
    action->setEnabled(command.Enabled());
    action->setVisible(command.Visible());
}

void TMainForm::BuildActions() {
    for (TUiCommand* command : controller_->Actions.All()) MirrorCommand(*command, false);
    for (TUiCommand* command : controller_->Actions.All())
        command->SetObserver([this](const TUiCommand& changed) { SyncCommand(changed); });
}

// The row of the application menu, the ribbon's tabs and its help button,
// so the way out of run mode and the help stay where they are when run mode
// hides the tabs.
QLayout* TMainForm::BuildRibbon() {
    auto* bar = new QHBoxLayout;
    bar->setSpacing(0);
    applicationMenu_ = BuildApplicationMenu();
    bar->addWidget(applicationMenu_, 0, Qt::AlignTop);
    Ribbon1 = Named(new QTabWidget(this), "Ribbon1");
    bar->addWidget(Ribbon1, 1);
    Ribbon1->setDocumentMode(true);
    TMainActions& a = controller_->Actions;
    const std::vector<std::pair<const char*, std::vector<TRibbonButtons>>> pages = {
        {"rpConfig",
         {{"rgStartStop", "Файл конфигурации",
           {&a.acNewConfig, &a.acLoadConfig, &a.acSaveConfig, &a.acSaveConfigAs, &a.acCopyConfigAs,
            &a.acMakeConfigAsStart}},
          {"rgEdit", "Правка",
           {&a.acEditRename, &a.acCopy, &a.acPaste, &a.acDelete, &a.acUndo, &a.acRedo, nullptr, &a.acMoveUp,
            &a.acMoveDown}},
          {"rgServer", "Сервер", {&a.acAddNode, &a.acAddDevice, &a.acAddGroup, &a.acAddTeg}}}},
        // A group of one button needs no caption beside the button's own.
        {"rpOptions", {{"rgFonts", "", {&a.acSetFonts}}}},
        {"rpHelp", {{"rgHelp", "", {&a.acHelp}}, {"rgAbout", "", {&a.acAbout}}}},
    };
    const std::map<std::string, const char*> captions = {
        {"rpConfig", "Конфигурация"}, {"rpOptions", "Общие настройки"}, {"rpHelp", "Помощь"}};
    for (const auto& [pageName, groups] : pages) {
        QWidget* page = Page(*Ribbon1, pageName, captions.at(pageName));
        auto* row = new QHBoxLayout(page);
        row->setContentsMargins(2, 2, 2, 2);
        for (const TRibbonButtons& desc : groups) {
            auto* group = new TRibbonGroup(desc.Group, QString::fromUtf8(desc.Caption), page);
            groups_[desc.Group] = group;
            for (TUiCommand* command : desc.Buttons) {
                if (command) {
                    const std::string name = command->Name() + "dx";
                    group->AddButton(ActionOf(*command), QString::fromStdString(name),
                                     QString::fromUtf8(RibbonButtonCaptions.at(name)));
                } else
                    group->NewPart();
            }
            row->addWidget(group);
        }
        row->addStretch(1);
    }
    auto* help = Named(new QToolButton(this), "Ribbon1HelpButton");
    help->setText(QStringLiteral("?"));
    connect(help, &QToolButton::clicked, this, [this] { controller_->Ribbon1HelpButtonClick(); });
    bar->addWidget(help, 0, Qt::AlignTop);
    return bar;
}

// F1 anywhere in the window raises its help event, with the command of
// context help.
void TMainForm::BuildHelpKey() {
    auto* key = Named(new QAction(this), "FormHelp");
    key->setShortcut(QKeySequence(Qt::Key_F1));
    key->setShortcutContext(Qt::WindowShortcut);
    addAction(key);
    connect(key, &QAction::triggered, this, [this] { controller_->FormHelp(1); });
}

// The application menu: the run modes under their heading.
QToolButton* TMainForm::BuildApplicationMenu() {
    TMainActions& a = controller_->Actions;
    auto* menuButton = Named(new QToolButton(this), "RibbonApplicationMenuBar1");
    menuButton->setText(QStringLiteral("☰"));
    menuButton->setPopupMode(QToolButton::InstantPopup);
    auto* applicationMenu = new QMenu(menuButton);
    separatorMode_ = applicationMenu->addSection(QStringLiteral("Режимы работы"));
    separatorMode_->setObjectName("SeparatorMode");
    for (TUiCommand* command : {&a.acStart, &a.acStop, &a.acExitFromProgram}) {
        QAction* action = ActionOf(*command);
        applicationMenu->addAction(action);
    }
    menuButton->setMenu(applicationMenu);
    return menuButton;
}

QWidget* TMainForm::BuildDesignPage() {
    auto* page = Named(new QWidget(PageControl1), "tshDesignTime");
    auto* splitter = Named(new QSplitter(Qt::Horizontal, page), "Splitter3");
    Filled(page, splitter);
    auto* left = Named(new QWidget(splitter), "VSTPanelLeft");
    MainTree = Named(new QTreeView(left), "MainTree");
    MainTree->setHeaderHidden(true);
    MainTree->setFont(QFont("Verdana", 10));
    MainTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    treeModel_ = new TObjectTreeModel(controller_->Config.MainTree, this);
    MainTree->setModel(treeModel_);
    Filled(left, MainTree);
    splitter->addWidget(left);

    pcPCProp = Named(new QTabWidget(splitter), "pcPCProp");
    pcPCProp->setTabPosition(QTabWidget::South);
    QWidget* properties = Page(*pcPCProp, "tshPropInPCProp", "Свойства объекта");
    auto* pageControl2 = Named(new QTabWidget(properties), "PageControl2");
    Filled(properties, pageControl2);
    QWidget* tsVP = Page(*pageControl2, "tsVP", "");
    auto* panel = Named(new QWidget(tsVP), "tsVPPanel");
    Filled(tsVP, panel);
    PropertyTree = Named(new config::TVirtualPropertyTree(panel, controller_->GridGlobals, app_.Translator),
                         "PropertyTree");
    Filled(panel, PropertyTree);
    PropertyTree->SetCaptionColumnWidth(293);
    // Through the program's boxes: an unattended start must never wait on a box.
    PropertyTree->TakeWarning = [boxes = services_.Boxes](const std::string& title, const std::string& text) {
        return boxes && boxes->ShowGridWarning(title, text);
    };

    QWidget* tags = Page(*pcPCProp, "tshTegsInPCProp", "Таблица тегов  ");
    auto* box = Named(new QGroupBox(QStringLiteral("Теги"), tags), "grbGroupBoxTegs");
    Filled(tags, box);
    lvTegs = Named(new QTableView(box), "lvTegs");
    tagListModel_ = new TTagListModel([this](size_t row) { return controller_->lvTegsData(row); }, lvTegs);
    QStringList columns;
    for (const char* column : {"Имя ", "Регион", "Адрес в регионе", "Тип в сервере", "Доступ", "Комментарий"})
        columns << QString::fromUtf8(column);
    tagListModel_->SetCaptions(columns);
    lvTegs->setModel(tagListModel_);
    lvTegs->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvTegs->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvTegs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvTegs->verticalHeader()->hide();
    lvTegs->horizontalHeader()->setStretchLastSection(true);
    lvTegs->horizontalHeader()->setSectionsClickable(false);
    for (const auto& [column, width] : {std::pair{0, 200}, {1, 100}, {2, 80}, {3, 120}, {4, 80}})
        lvTegs->setColumnWidth(column, width);
    new qtapp::TColumnFitter(*lvTegs);
    lvTegs->setContextMenuPolicy(Qt::CustomContextMenu);
    Filled(box, lvTegs);
    splitter->addWidget(pcPCProp);
    splitter->setSizes({250, 750});
    new TSplitterGuard(*splitter, [this](int size) { return controller_->Splitter3CanResize(size); });
    return page;
}

QWidget* TMainForm::BuildRunTimePage() {
    auto* page = Named(new QWidget(PageControl1), "tshRunTime");
    auto* splitter = Named(new QSplitter(Qt::Horizontal, page), "Splitter1");
    Filled(page, splitter);
    auto* treePlace = Named(new QWidget(splitter), "tvRunTime");
    auto* treeLayout = new QVBoxLayout(treePlace);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    splitter->addWidget(treePlace);
    auto* right = new QWidget(splitter);
    auto* column = new QVBoxLayout(right);
    column->setContentsMargins(0, 0, 0, 0);
    // The selected element's kind with its protocol or comment, a line above
    // its tags: as a tab it stood over an empty page.
    auto* nodeLine = Named(new QFrame(right), "pcRunTimeNodeDevGroup");
    nodeLine->setFrameShape(QFrame::StyledPanel);
    auto* nodeCaption = Named(new QLabel(QStringLiteral("Узел"), nodeLine), "tsRunTimeNode");
    nodeCaption->setContentsMargins(4, 2, 4, 2);
    Filled(nodeLine, nodeCaption);
    nodeLine->hide();
    column->addWidget(nodeLine);
    auto* pcTags = Named(new QTabWidget(right), "pcTags");
    QWidget* tshTegs = Page(*pcTags, "tshTegs", "Теги");
    auto* lists = new QSplitter(Qt::Vertical, tshTegs);
    Filled(tshTegs, lists);
    const auto table = [](const char* name, QAbstractItemModel* model, QWidget* parent) {
        auto* view = Named(new QTableView(parent), name);
        view->setModel(model);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->verticalHeader()->hide();
        view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
        view->horizontalHeader()->setStretchLastSection(true);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        return view;
    };
    QStringList runTimeColumns;
    for (const char* caption : RunTimeListColumns) runTimeColumns << QString::fromUtf8(caption);
    runTimeModel_ = new TRunTimeRowsModel([this](size_t row, size_t) { return controller_->lvRunTimeData(row); },
                                          runTimeColumns, this);
    lvRunTime = table("lvRunTime", runTimeModel_, lists);
    new qtapp::TColumnFitter(*lvRunTime, {{}, {}, {}, {}, {}, RunTimeListTimeSample});
    lists->addWidget(lvRunTime);
    auto* pcMessage = Named(new QTabWidget(lists), "pcMessage");
    const std::vector<std::tuple<const char*, const char*, const char*>> messagePages = {
        {"tshMessages", "Системные сообщения", "LVMessages"},
        {"tshTrace", "Трассировка ввода-вывода", "LVTrace"},
        {"tshMesScripts", "Сообщения протоколов и скриптов", "LVMesScripts"}};
    int number = 0;
    for (const auto& [name, caption, list] : messagePages) {
        QWidget* messages = Page(*pcMessage, name, caption);
        auto* model = new TMessageLinesModel(number == kTraceView, this);
        messageViews_[size_t(number)].Model = model;
        QTableView* view = table(list, model, messages);
        MessageLists[size_t(number)] = view;
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, number, view](const QPoint& position) { MessagePopup(number, view, position); });
        Filled(messages, view);
        ++number;
    }
    QWidget* hda = Page(*pcMessage, "tshHDA", "HDA");
    historyModel_ = new TRunTimeRowsModel(
        [this](size_t row, size_t count) { return controller_->lvHDAData(row, count); },
        {QStringLiteral("№"), QStringLiteral("Значение"), QStringLiteral("Качество"), QStringLiteral("Время записи"),
         QString()},
        this);
    lvHDA = table("lvHDA", historyModel_, hda);
    lvHDA->setColumnWidth(1, 100);
    lvHDA->setColumnWidth(2, 80);
    lvHDA->setColumnWidth(3, 120);
    new qtapp::TColumnFitter(*lvHDA, {{}, {}, {}, RunTimeListTimeSample});
    connect(lvHDA, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { MessagePopup(kHistoryView, lvHDA, position); });
    Filled(hda, lvHDA);
    pcMessage->setTabVisible(pcMessage->indexOf(hda), false);
    lists->addWidget(pcMessage);
    column->addWidget(pcTags, 1);
    splitter->addWidget(right);
    splitter->setSizes({250, 750});
    new TSplitterGuard(*splitter, [this](int size) { return controller_->Splitter1CanResize(size); });
    return page;
}

void TMainForm::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("StatusBar1");
    for (const auto& [text, width] : {std::pair{"Режим", 90}, {" Конфигурирование", 240},
                                      {"Клиенты DA - 0 Клиенты HDA - 0", 90}}) {
        auto* panel = new QLabel(QString::fromUtf8(text), bar);
        panel->setMinimumWidth(width);
        bar->addWidget(panel);
        statusPanels_.push_back(panel);
    }
}

void TMainForm::BuildMenus() {
    TWindowMenus& menus = controller_->Menus;
    for (TUiCommand* item : menus.All()) MirrorCommand(*item, true);
    menus.SetObserver([this](const TUiCommand& changed) { SyncCommand(changed); });
    menus.LayoutChanged = [this] { RebuildMenus(); };
    for (TPopupMenuKind kind : {TPopupMenuKind::AllOperation, TPopupMenuKind::Server, TPopupMenuKind::CfgPsw,
                                TPopupMenuKind::Hacking, TPopupMenuKind::TagList}) {
        popups_[kind] = std::make_unique<QMenu>();
        popups_[kind]->setStyle(menuStyle_.get());
    }
    popups_[TPopupMenuKind::AllOperation]->setObjectName("pupmAllOperation");
    popups_[TPopupMenuKind::Server]->setObjectName("pupmServer");
    popups_[TPopupMenuKind::CfgPsw]->setObjectName("pupmCfgPsw");
    popups_[TPopupMenuKind::Hacking]->setObjectName("pupmHacking");
    popups_[TPopupMenuKind::TagList]->setObjectName("pupmlvTegs");
    connect(popups_[TPopupMenuKind::AllOperation].get(), &QMenu::aboutToShow, this,
            [this] { controller_->pupmAllOperationPopup(); });
    connect(popups_[TPopupMenuKind::CfgPsw].get(), &QMenu::aboutToShow, this,
            [this] { controller_->pupmCfgPswPopup(); });
    RebuildMenus();
}

void TMainForm::FillMenu(QMenu& menu, const std::vector<TMenuEntry>& entries) {
    for (const TMenuEntry& entry : entries) {
        if (!entry.Item) {
            menu.addSeparator();
            continue;
        }
        if (!ActionOf(*entry.Item)) MirrorCommand(*entry.Item, true);
        QAction* action = ActionOf(*entry.Item);
        if (!entry.Submenu) {
            menu.addAction(action);
            continue;
        }
        auto submenu = std::make_unique<QMenu>();
        submenu->setStyle(menuStyle_.get());
        FillMenu(*submenu, entry.Entries);
        action->setMenu(submenu.get());
        menu.addAction(action);
        submenus_.push_back(std::move(submenu));
    }
}

// A command run from a menu entry can show another page, which rebuilds
// the menus while that entry's menu still handles the click: the old
// submenus and protocol-tag entry go once the event is done.
void TMainForm::RebuildMenus() {
    TWindowMenus& menus = controller_->Menus;
    for (auto& [kind, menu] : popups_) menu->clear();
    // The protocol-tag entry is made anew with each page.
    if (protocolTagAction_) {
        std::erase_if(commands_, [this](const auto& entry) { return entry.second == protocolTagAction_; });
        protocolTagAction_->deleteLater();
        protocolTagAction_ = nullptr;
    }
    if (menus.ProtocolTagEntry) protocolTagAction_ = MirrorCommand(*menus.ProtocolTagEntry, true);
    for (QAction* action : commands_ | std::views::values) action->setMenu(static_cast<QMenu*>(nullptr));
    for (std::unique_ptr<QMenu>& submenu : submenus_) submenu.release()->deleteLater();
    submenus_.clear();
    FillMenu(*popups_[TPopupMenuKind::AllOperation], menus.pupmAllOperation());
    FillMenu(*popups_[TPopupMenuKind::Server], menus.pupmServer());
    FillMenu(*popups_[TPopupMenuKind::CfgPsw], menus.pupmCfgPsw());
    FillMenu(*popups_[TPopupMenuKind::Hacking], menus.pupmHacking());
    FillMenu(*popups_[TPopupMenuKind::TagList], menus.pupmlvTegs());
}

void TMainForm::BuildTimers() {
    for (TLogicalTimer* timer : controller_->Timers()) {
        auto* qtimer = new QTimer(this);
        qtimer->setObjectName(QString::fromStdString(timer->Name()));
        qtimer->setInterval(timer->Interval());
        connect(qtimer, &QTimer::timeout, this, [timer] { timer->Tick(); });
        timers_[timer] = qtimer;
        timer->SetObserver([qtimer](const TLogicalTimer& changed) {
            if (changed.Enabled())
                qtimer->start();
            else
                qtimer->stop();
        });
    }
}

void TMainForm::ConnectTree() {
    MainTree->viewport()->installEventFilter(this);
    MainTree->installEventFilter(this);
    connect(MainTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (syncingTree_ || treeModel_->Resetting() || !current.isValid()) return;
                controller_->MainTreeSelectionMoved(TObjectTreeModel::Node(current));
            });
    connect(MainTree, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (!syncingTree_) controller_->MainTreeExpanded(TObjectTreeModel::Node(index), true);
    });
    connect(MainTree, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        if (!syncingTree_) controller_->MainTreeExpanded(TObjectTreeModel::Node(index), false);
    });
    connect(treeModel_, &TObjectTreeModel::Restored, this, [this] { RestoreTreeView(); });
}

void TMainForm::ConnectTagList() {
    connect(lvTegs, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { controller_->lvTegsDblClick(index.row()); });
    connect(lvRunTime, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { controller_->lvRunTimeDblClick(index.row()); });
    lvRunTime->installEventFilter(this);
    connect(lvTegs, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { pupmlvTegsPopup(position); });
    connect(pcPCProp, &QTabWidget::currentChanged, this, [this](int index) {
        const bool leaving = lastPropertyPage_ == 0;
        lastPropertyPage_ = index;
        controller_->pcPCPropChanging(leaving && index != 0);
    });
}

void TMainForm::pupmlvTegsPopup(const QPoint& position) {
    const int rows = tagListModel_->rowCount();
    const int selected = int(lvTegs->selectionModel()->selectedRows().size());
    controller_->pupmlvTegsPopup(selected == rows);
    popups_[TPopupMenuKind::TagList]->popup(lvTegs->viewport()->mapToGlobal(position));
}

// After a change of the tree: its expanded nodes and its focus again.
void TMainForm::RestoreTreeView() {
    syncingTree_ = true;
    config::ObjectTree& tree = controller_->Config.MainTree;
    for (config::TreeNode* n = tree.GetFirst(); n; n = tree.GetNext(n))
        if (n->Expanded()) MainTree->setExpanded(treeModel_->IndexOf(n), true);
    syncingTree_ = false;
    config::TreeNode* focus = pendingFocus_ ? pendingFocus_ : tree.FocusedNode();
    pendingFocus_ = nullptr;
    if (focus) ShowTreeFocus(focus);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    // The status line's font reaches the header too: its height and its
    // section follow, so the text stays whole.
    if (watched == Header1 && event->type() == QEvent::FontChange) {
        Header1->setFixedHeight(Header1->fontMetrics().height() + 8);
        Header1Sized();
    }
    if (watched == MainTree && event->type() == QEvent::KeyPress) {
        using K = TMainWindowController::TTreeKey;
        const auto* keys = static_cast<QKeyEvent*>(event);
        static const std::map<int, K> table = {{Qt::Key_Delete, K::Delete}, {Qt::Key_Up, K::Up},
                                               {Qt::Key_Down, K::Down},     {Qt::Key_Z, K::Z},
                                               {Qt::Key_C, K::C},           {Qt::Key_V, K::V},
                                               {Qt::Key_F2, K::F2}};
        const auto found = table.find(keys->key());
        const bool ctrl = keys->modifiers() & Qt::ControlModifier;
        if (found != table.end() && controller_->tvDesignTimeKeyDown(found->second, ctrl)) return true;
    }
    if (watched == lvRunTime && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const QModelIndex current = lvRunTime->currentIndex();
            controller_->lvRunTimeKeyPress(current.isValid() ? current.row() : -1, 13);
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonPress && watched == MainTree->viewport()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = MainTree->indexAt(mouse->position().toPoint());
        controller_->MainTreeMouseDown(mouse->button() == Qt::RightButton,
                                       index.isValid() ? TObjectTreeModel::Node(index) : nullptr);
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    controller_->FormShow();
}

// Once the window has become minimised: hidden inside the change itself,
// the platform would show it again.
void TMainForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !isMinimized()) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!isMinimized()) return;
            controller_->ApplicationEvents1Minimize();
            controller_->ApplicationEvents2Minimize();
        },
        Qt::QueuedConnection);
}

// The section keeps the width of its caption with the header's margins,
// whatever it is dragged to.
void TMainForm::Header1Sized() {
    const int width = Header1->sectionSizeHint(0);
    if (Header1->sectionSize(0) != width) Header1->resizeSection(0, width);
}

}  // namespace qrv::app
