/*
 * Puts the Qt window around DriverConstructor, which holds the document and decides what is
 * allowed. Menu, toolbar and button commands pass through Run, which calls the controller and then
 * ShowView to copy its state back into the widgets; tree selection and two timers call the
 * controller themselves and also end in ShowView. The tree view, the property list and the
 * controller keep separate selections, so signals are blocked wherever the window writes one back.
 * BoxMessages and WindowDialogs supply the message boxes and dialogs that the controller asks for.
 */
#include "app/widgets/DriverConstructorWindow.h"

#include <QApplication>
#include <cstdlib>
#include <QCloseEvent>
#include <QTemporaryFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/widgets/ProtocolTreeModel.h"
#include "dialogs/html/EditHtmlText.h"
#include "dialogs/html/FormHtmlEdit.h"
#include "nodeview/widgets/ChooseTypeProperty.h"
#include "nodeview/widgets/NodeViewView.h"
#include "model/NodeKinds.h"
#include "properties/widgets/ShowCode.h"
#include "editor/widgets/ScriptEditorWindow.h"
#include "scripting/ToolScriptHost.h"
#include "templates/widgets/TemplateEdit.h"
#include "tree/widgets/CopyGroupDialog.h"
#include "tree/widgets/NodeDialogs.h"

namespace qrv::drivercraft {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// A toolbar image of 32 by 32 with a short mark on a coloured tile.
QIcon MarkIcon(const QString& mark, int hue) {
    // A fresh pixmap has undefined content, so it is cleared to transparent before the tile is
    // drawn. All three colours come from the one hue: light fill, darker border, darkest text.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor::fromHsv(hue, 90, 235));
    painter.setPen(QColor::fromHsv(hue, 160, 140));
    painter.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 5, 5);
    QFont font("Verdana");
    // Marks longer than two characters, such as "CSV", need the smaller size to fit the tile.
    font.setPixelSize(mark.size() > 2 ? 10 : 13);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor::fromHsv(hue, 200, 80));
    painter.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, mark);
    return QIcon(pixmap);
}

}  // namespace

void BoxMessages::ShowProgramMessage(const std::string& text) {
    QMessageBox::information(nullptr, ProgramTitle, Q(text));
}

// Only Yes confirms; closing the box in any other way counts as a refusal.
bool BoxMessages::ConfirmMessage(const std::string& text) {
    return QMessageBox::question(nullptr, ProgramTitle, Q(text), QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

QuestionAnswer BoxMessages::AskYesNoCancel(const std::string& text) {
    // The box's Cancel is its escape button: Escape keeps the work.
    switch (QMessageBox::question(nullptr, ProgramTitle, Q(text),
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
        case QMessageBox::Yes: return QuestionAnswer::Yes;
        case QMessageBox::No: return QuestionAnswer::No;
        default: return QuestionAnswer::Cancel;
    }
}

// `text` is both the proposed answer and the result. It is replaced only on OK, and an empty
// answer is accepted.
bool WindowDialogs::InputQuery(const std::string& caption, const std::string& prompt, std::string& text) {
    bool ok = false;
    const QString answer = QInputDialog::getText(owner_, Q(caption), Q(prompt), QLineEdit::Normal, Q(text), &ok);
    if (ok) text = answer.toStdString();
    return ok;
}

// The namespace must be spelled out: inside the class the plain name finds this member and hides
// the free function. The tree argument is not needed, as the free function works from `parent`.
std::vector<TreeNode*> WindowDialogs::ShowNodesOperationDialog(ProtocolTree&, TreeNode* parent,
                                                               NodesOperation operation) {
    return drivercraft::ShowNodesOperationDialog(parent, int(operation), services_, owner_);
}

int WindowDialogs::AskDuplicateCount() { return drivercraft::AskDuplicateCount(services_, owner_); }

// The unnamed integer is ignored; the dialog works from the tree and the node alone.
bool WindowDialogs::ShowCopyGroupDialog(ProtocolTree& tree, TreeNode* node, int) {
    return drivercraft::ShowCopyGroupDialog(tree, node, services_, owner_);
}

// The script state and host are made once and kept with this object, so successive script editors
// share them. Members are initialised in the order of their declaration, so dataFolder_ has to be
// declared before scriptHost_, which reads it.
WindowDialogs::WindowDialogs(const ProgramServices& services, std::string dataFolder, QWidget* owner)
    : services_(services),
      dataFolder_(std::move(dataFolder)),
      owner_(owner),
      scriptState_(std::make_unique<TScriptEditorState>()),
      scriptHost_(std::make_unique<TToolScriptHost>(dataFolder_, services)) {}

// Defined here because unique_ptr needs the complete types of the script state and host to delete
// them.
WindowDialogs::~WindowDialogs() = default;

// Both texts go in as the current values and may come back changed. The lambda opens the script
// editor for a conversion script on demand; it captures `this`, so the ports must not outlive this
// object.
bool WindowDialogs::RunTemplateDialog(bool create, const std::string& tagName, std::string& templateText,
                                      std::string& useTemplate, const DK::XML_N& properties,
                                      const DK::XML_N& deviceProperties) {
    TemplateEditorPorts ports{services_, &gridGlobals_,
                              [this](const std::string& stored, const std::vector<std::string>& attributes,
                                     const std::string& csvField) {
                                  TScriptEditorServices editor{*scriptState_, services_, ToolFonts{}, dataFolder_,
                                                               *scriptHost_};
                                  return EditConversionScript(editor, stored, attributes, csvField);
                              }};
    return create ? RunCreateTemplateDialog(ports, tagName, templateText, useTemplate, properties, deviceProperties,
                                            owner_)
                  : RunEditTemplateDialog(ports, tagName, templateText, useTemplate, properties, deviceProperties,
                                          owner_);
}

void WindowDialogs::EditHtmlText(PageLines& lines) {
    // The page goes through a temporary file; without one nothing can be edited.
    const char* folder = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp. The file is only a test that one can be
    // created; QTemporaryFile deletes it when `probe` goes out of scope.
    QTemporaryFile probe(QString::fromLocal8Bit(folder && *folder ? folder : "/tmp") + "/QRVXXXXXX");
    if (!probe.open()) {
        services_.ShowProgramMessage(services_.TranslateText("Не удалось создать временный файл"));
        return;
    }
    probe.close();
    // These options are shared by the HTML windows, so they are set anew before each edit.
    dialogs::HtmlWindowOptions() = dialogs::THtmlWindowOptions::Editor();
    dialogs::EditHtmlText(lines);
}

// `folder` matters only until a file has been chosen: after a pick of "/a/b/qrvplugin-x.pcf" the
// next dialog starts in "/a/b", whatever the caller passes. A cancelled dialog returns an empty
// path and leaves the remembered folder alone.
std::string WindowDialogs::ChooseProtocolFile(const std::string& folder) {
    if (openFolder_.empty()) openFolder_ = folder;
    const QString path = QFileDialog::getOpenFileName(owner_, {}, Q(openFolder_),
                                                      "PCF Files (qrvplugin-*.pcf)", nullptr,
                                                      QFileDialog::DontUseNativeDialog);
    if (path.isEmpty()) return {};
    openFolder_ = QFileInfo(path).absolutePath().toStdString();
    return path.toStdString();
}

// Builds from the bottom up: messages, dialogs, code viewer, controller, then the property dialogs
// that need the controller's page state, and the widgets last. Each part takes references or
// pointers to earlier ones, so the order cannot be changed freely. The timers are set up here but
// not started.
Tdriverconstructor::Tdriverconstructor(ProgramServices services, DrivercraftFolders folders,
                                       ConstructorDialogs* dialogs, QWidget* parent)
    : QMainWindow(parent), services_(services) {
    // Done first, so that everything built from services_ below already has a message box.
    if (!services_.Messages) services_.Messages = &boxes_;
    // Dialogs passed in are used and not owned; otherwise the window makes and keeps its own.
    if (!dialogs) {
        ownDialogs_ = std::make_unique<WindowDialogs>(services_, folders.DataDir, this);
        dialogs = ownDialogs_.get();
    }
    viewer_ = std::make_unique<TCodeViewer>(services_, this);
    // `folders` is moved from here, so DataDir has to be read before this point, as it is above.
    controller_ = std::make_unique<DriverConstructor>(ConstructorPorts{services_, dialogs, viewer_.get()},
                                                      std::move(folders));
    // A reference into the controller, so the dialogs and callbacks set on it below reach its
    // property page directly.
    PropertyPageState& state = controller_->PageState();
    chooser_ = std::make_unique<TPropertyTypeChooser>(state, services_, fonts_, this);
    choiceForms_ = std::make_unique<TChoiceForms>(services_, this);
    state.Dialogs = choiceForms_.get();
    propertyDialogs_ = std::make_unique<PropertyDialogs>(*chooser_, services_);
    // The commands do not hold a node. They ask for the current node's properties on each use,
    // with null standing for no node, and call the last function to put the tree into the undo
    // history.
    propertyCommands_ = std::make_unique<PropertyListCommands>(
        controller_->PropertyRows(), *propertyDialogs_, services_,
        [this]() -> config::TPropertyList* {
            TreeNode* node = controller_->CurrentNode();
            return node ? &node->Properties() : nullptr;
        },
        [this] { controller_->Document().Undo.SaveProtocolUndo(controller_->Tree()); });
    // Collected anew on each call, so the names match the rows as they stand at that moment.
    state.PropertyNames = [this] {
        std::vector<std::string> names;
        controller_->PropertyRows().GetPropertyNames(names);
        return names;
    };
    state.EditedPropertyName = [this] { return propertyCommands_->EditedPropertyName; };

    setObjectName("driverconstructor");
    setWindowTitle(ProgramTitle);
    setFont(QFont("Verdana"));
    // The layout places the actions into menus and the toolbar, so they must exist first.
    BuildActions();
    BuildLayout();
    resize(981, 653);
    // Without a primary screen the position is left to the window system.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Ticks begin only in showEvent, after FormShow has run. Each one ends in ShowView, so what
    // the controller changes on its own also reaches the widgets.
    Timer1.setInterval(500);
    connect(&Timer1, &QTimer::timeout, this, [this] {
        controller_->Timer1Tick();
        ShowView();
    });
    ActionTimer.setInterval(50);
    connect(&ActionTimer, &QTimer::timeout, this, [this] {
        controller_->ActionTimerTick();
        ShowView();
    });
}

// Covers a window destroyed without a close event. closed_ ensures that FormClose runs once,
// whichever way the window ends.
Tdriverconstructor::~Tdriverconstructor() {
    if (shown_ && !closed_) {
        closed_ = true;
        controller_->FormClose();
    }
}

// Creates the commands for the toolbar and the menus. Many exist twice, as a tb and an mm action,
// because each has its own caption, while both call the same controller method. Enabling and
// visibility are left to ShowView.
void Tdriverconstructor::BuildActions() {
    // Stores the new action in the member passed by reference. `act` is captured by value because
    // the connection outlives this call, and Run wraps it so the window is refreshed after the
    // command.
    const auto action = [this](QAction*& target, const char* name, const char* text, std::function<void()> act) {
        target = new QAction(Q(services_.TranslateText(text)), this);
        target->setObjectName(name);
        target->setToolTip(target->text());
        connect(target, &QAction::triggered, this, [this, act] { Run(act); });
    };
    DriverConstructor* c = nullptr;
    const auto ctl = [this]() -> DriverConstructor& { return *controller_; };
    (void)c;
    action(tbNewProtocol, "tbNewProtocol", "Создать новый протокол", [ctl] { ctl().NewProtocolCommand(); });
    action(tbOpenProtocol, "tbOpenProtocol", "Загрузить протокол", [ctl] { ctl().OpenProtocol(); });
    action(tbSaveProtocol, "tbSaveProtocol", "Сохранить протокол", [ctl] { ctl().SaveProtocol(); });
    action(tbSaveProtocolAs, "tbSaveProtocolAs", "Сохранить протокол в рабочую папку",
           [ctl] { ctl().SaveProtocolToWorkFolder(); });
    action(tbAddDevice, "tbAddDevice", "Добавить устройство", [ctl] { ctl().AddObject(AddDevice); });
    action(tbAddSubDevice, "tbAddSubDevice", "Добавить подустройство", [ctl] { ctl().AddSubDeviceButton(); });
    action(tbAddGroup, "tbAddGroup", "Добавить группу", [ctl] { ctl().AddGroupButton(); });
    action(tbAddTag, "tbAddTag", "Добавить тег", [ctl] { ctl().AddTagButton(); });
    action(tbUndo, "tbUndo", "Отменить", [ctl] { ctl().Undo(); });
    action(tbRedo, "tbRedo", "Вернуть", [ctl] { ctl().Redo(); });
    action(tbEditLicenze, "tbEditLicenze", "Лицензия", [ctl] { ctl().EditLicence(); });
    action(tbEditDescriptionProtocol, "tbEditDescriptionProtocol", "Описание протокола",
           [ctl] { ctl().EditProtocolDescription(); });
    action(tbEditDescriptionDriver, "tbEditDescriptionDriver", "Описание драйвера",
           [ctl] { ctl().EditDriverDescription(); });
    action(tbEditTemplateImport, "tbEditTemplateImport", "Шаблон импорта", [ctl] { ctl().EditTemplateImport(); });
    action(tbCodeGeneration, "tbCodeGeneration", "Генерировать код работы со свойствами",
           [ctl] { ctl().GenerateCode(); });
    action(mmCreate, "mmCreate", "Создать", [ctl] { ctl().NewProtocolCommand(); });
    action(mmOpen, "mmOpen", "Открыть", [ctl] { ctl().OpenProtocol(); });
    action(mmSave, "mmSave", "Сохранить", [ctl] { ctl().SaveProtocol(); });
    action(mmSaveInWorkFolder, "mmSaveInWorkFolder", "Сохранить в рабочей папке",
           [ctl] { ctl().SaveProtocolToWorkFolder(); });
    // Leads to closeEvent, so leaving by the menu raises the same question about unsaved work as
    // the window's close button.
    action(mmExit, "mmExit", "Выход из программы", [this] { close(); });
    // Placeholder captions, hidden until ShowView copies captions and visibility from the
    // ReopenList. `i` is captured by value; a reference to the loop variable would dangle by the
    // time an item is chosen.
    for (size_t i = 0; i < ReopenList::kItems; ++i) {
        const std::string name = "mmReopen" + std::to_string(i + 1);
        mmReopenItems[i] = new QAction(Q("File" + std::to_string(i + 1)), this);
        mmReopenItems[i]->setObjectName(Q(name));
        mmReopenItems[i]->setVisible(false);
        connect(mmReopenItems[i], &QAction::triggered, this, [this, i] {
            Run([this, i] { controller_->ReopenItemChosen(i); });
        });
    }
    action(mmEditLicenze, "mmEditLicenze", "Редактировать лицензию", [ctl] { ctl().EditLicence(); });
    action(mmEditProtocol, "mmEditProtocol", "Редактировать описание протокола",
           [ctl] { ctl().EditProtocolDescription(); });
    action(mmEditDriver, "mmEditDriver", "Редактировать описание драйвера", [ctl] { ctl().EditDriverDescription(); });
    action(mmEditTemplatesImport, "mmEditTemplatesImport", "Редактировать шаблон импорта",
           [ctl] { ctl().EditTemplateImport(); });
    action(mmEditTemplatesExport, "mmEditTemplatesExport", "Редактировать шаблон экспорта", [] {});
    QStyle* look = style();
    // Must follow the calls above: the table copies the action pointers, which are set only once
    // the actions are created.
    const std::pair<QAction*, QIcon> icons[] = {
        {tbNewProtocol, look->standardIcon(QStyle::SP_FileIcon)},
        {tbOpenProtocol, look->standardIcon(QStyle::SP_DialogOpenButton)},
        {tbSaveProtocol, look->standardIcon(QStyle::SP_DialogSaveButton)},
        {tbSaveProtocolAs, MarkIcon("IN", 200)},
        {tbAddDevice, MarkIcon("+D", 120)},
        {tbAddSubDevice, MarkIcon("+S", 100)},
        {tbAddGroup, MarkIcon("+G", 60)},
        {tbAddTag, MarkIcon("+T", 30)},
        {tbUndo, look->standardIcon(QStyle::SP_ArrowBack)},
        {tbRedo, look->standardIcon(QStyle::SP_ArrowForward)},
        {tbEditLicenze, MarkIcon("\u00A7", 280)},
        {tbEditDescriptionProtocol, MarkIcon("P?", 250)},
        {tbEditDescriptionDriver, MarkIcon("D?", 230)},
        {tbEditTemplateImport, MarkIcon("CSV", 330)},
        {tbCodeGeneration, MarkIcon("{C}", 0)},
    };
    for (const auto& [target, icon] : icons) target->setIcon(icon);
    mmEditTemplatesExport->setVisible(false);
    // No help viewer exists on this system.
    auto* help = new QAction(this);
    help->setObjectName("actHelp");
    help->setShortcut(Qt::Key_F1);
    help->setShortcutContext(Qt::WindowShortcut);
    // This action sits in no menu or toolbar, and a shortcut works only while its action belongs
    // to a widget, so it is added to the window itself.
    addAction(help);
    connect(help, &QAction::triggered, this, [this] {
        services_.ShowProgramMessage(services_.TranslateText("Невозможно отобразить файл помощи (HHCTRL.OCX)"));
    });
}

// Builds the menus and toolbar from the finished actions, then the two halves of the window: the
// object tree on the left, the node's base and additional properties on the right. Widgets get
// their parent on creation and are deleted with it. It connects the signals but fills in no data.
void Tdriverconstructor::BuildLayout() {
    QMenu* files = menuBar()->addMenu(Q(services_.TranslateText("Файлы")));
    files->addAction(mmCreate);
    files->addAction(mmOpen);
    mmReopen = files->addMenu(Q(services_.TranslateText("Открыть заново")));
    mmReopen->setObjectName("mmReopen");
    for (QAction* item : mmReopenItems) mmReopen->addAction(item);
    files->addAction(mmSave);
    files->addAction(mmSaveInWorkFolder);
    files->addAction(mmExit);
    QMenu* editing = menuBar()->addMenu(Q(services_.TranslateText("Редактирование")));
    for (QAction* item : {mmEditLicenze, mmEditProtocol, mmEditDriver, mmEditTemplatesImport, mmEditTemplatesExport})
        editing->addAction(item);

    QToolBar* bar = addToolBar("ToolBar1");
    bar->setObjectName("ToolBar1");
    bar->setIconSize(QSize(32, 32));
    // Images with the captions as tips: every command fits the designed width.
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setMovable(false);
    for (QAction* item : {tbNewProtocol, tbOpenProtocol, tbSaveProtocol, tbSaveProtocolAs}) bar->addAction(item);
    bar->addSeparator();
    for (QAction* item : {tbAddDevice, tbAddSubDevice, tbAddGroup, tbAddTag}) bar->addAction(item);
    bar->addSeparator();
    bar->addAction(tbUndo);
    bar->addAction(tbRedo);
    bar->addSeparator();
    for (QAction* item : {tbEditLicenze, tbEditDescriptionProtocol, tbEditDescriptionDriver, tbEditTemplateImport,
                          tbCodeGeneration})
        bar->addAction(item);
    bar->addSeparator();

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName("Splitter3");
    auto* grbTags = new QGroupBox(Q(services_.TranslateText("Объекты")), splitter);
    grbTags->setObjectName("grbTags");
    auto* tagsLayout = new QVBoxLayout(grbTags);
    tree_ = new QTreeView(grbTags);
    tree_->setObjectName("VSTPanelLeft");
    tree_->setHeaderHidden(true);
    tree_->setFont(QFont(Q(fonts_.TreeFontName), fonts_.TreeFontSize));
    tree_->setAcceptDrops(false);
    // The model reads the controller's own tree and asks the controller which nodes are disabled,
    // so neither is copied into the view.
    model_ = new ProtocolTreeModel(controller_->Tree(), this);
    model_->IsDisabled = [this](const TreeNode* node) { return controller_->IsNodeDisabled(node); };
    tree_->setModel(model_);
    // The author's expansion lives in the tree, so a rebuilt view takes it back.
    const auto keep = [this](bool open) {
        return [this, open](const QModelIndex& index) {
            if (TreeNode* node = model_->NodeOf(index)) controller_->Tree().Tree.SetExpanded(node, open);
        };
    };
    // Also fires when the code expands a node, in which case the stored value is simply written
    // again.
    connect(tree_, &QTreeView::expanded, this, keep(true));
    connect(tree_, &QTreeView::collapsed, this, keep(false));
    // One command may reset the model several times. Only the first reset sees the position the
    // user had, so treeRebuilt_ guards it from being overwritten until TakeTreeExpansion has put
    // it back and cleared the flag.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        if (!treeRebuilt_) treeScroll_ = tree_->verticalScrollBar()->value();
        treeRebuilt_ = true;
    });
    // Two filters are needed because a scroll area receives mouse events on its viewport but key
    // events on the view itself.
    tree_->viewport()->installEventFilter(this);
    tree_->installEventFilter(this);
    // Has to come after setModel, which gives the view a new selection model. Only moves made in
    // the view arrive here, because SyncTreeSelection blocks the signal for its own.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                TreeNode* node = model_->NodeOf(current);
                controller_->SelectionChanged(node);
                ShowView();
            });
    tagsLayout->addWidget(tree_);

    grbDevice = new QGroupBox(splitter);
    grbDevice->setObjectName("grbDevice");
    auto* deviceLayout = new QVBoxLayout(grbDevice);
    auto* rightSplitter = new QSplitter(Qt::Vertical, grbDevice);
    rightSplitter->setObjectName("Splitter1");
    grbBaseProperties = new QGroupBox(rightSplitter);
    grbBaseProperties->setObjectName("grbBaseProperties");
    grbBaseProperties->setMinimumHeight(320);
    auto* baseLayout = new QVBoxLayout(grbBaseProperties);
    // Left empty here; the node view created at the end of this method fills it.
    pnlProp = new QWidget(grbBaseProperties);
    pnlProp->setObjectName("pnlProp");
    baseLayout->addWidget(pnlProp, 1);
    auto* baseButtons = new QHBoxLayout;
    btnCancel = new QPushButton(Q(services_.TranslateText("Отмена")), grbBaseProperties);
    btnCancel->setObjectName("btnCancel");
    btnChange = new QPushButton(Q(services_.TranslateText("Применить")), grbBaseProperties);
    btnChange->setObjectName("btnChange");
    baseButtons->addStretch();
    baseButtons->addWidget(btnCancel);
    baseButtons->addWidget(btnChange);
    baseLayout->addLayout(baseButtons);
    connect(btnChange, &QPushButton::clicked, this, [this] { Run([this] { controller_->Apply(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { Run([this] { controller_->Cancel(); }); });

    grbPropertyes = new QGroupBox(Q(services_.TranslateText("Дополнительные свойства")), rightSplitter);
    grbPropertyes->setObjectName("grbPropertyes");
    auto* extraLayout = new QVBoxLayout(grbPropertyes);
    lvProperties = new QTreeWidget(grbPropertyes);
    lvProperties->setObjectName("lvProperties");
    lvProperties->setRootIsDecorated(false);
    lvProperties->setColumnCount(8);
    QStringList headers;
    for (const char* header : {"Название", "Тип данных", "Комментарий", "Редактирование", "Отображение", "Значение",
                               "Минимум/Выбор", "Максимум/Тип"})
        headers << Q(services_.TranslateText(header));
    lvProperties->setHeaderLabels(headers);
    // Each column at least as wide as its heading.
    for (int column = 0; column < lvProperties->columnCount(); ++column)
        lvProperties->header()->resizeSection(
            column, std::max(lvProperties->header()->sectionSize(column), lvProperties->header()->sectionSizeHint(column)));
    // The list's current row becomes the controller's selection, -1 meaning none. Code that
    // rebuilds the list must block this signal or it loses the selection.
    connect(lvProperties, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        controller_->PropertyRows().Selected = item ? lvProperties->indexOfTopLevelItem(item) : -1;
    });
    extraLayout->addWidget(lvProperties);
    auto* extraButtons = new QHBoxLayout;
    // Like the action helper, but it also refills the list. ShowView does so only when the
    // contents of the rows differ, which would miss a command that merely changed the selected
    // row.
    const auto button = [&](QPushButton*& target, const char* name, const char* text, std::function<void()> act) {
        target = new QPushButton(Q(services_.TranslateText(text)), grbPropertyes);
        target->setObjectName(name);
        extraButtons->addWidget(target);
        connect(target, &QPushButton::clicked, this, [this, act] {
            Run(act);
            FillPropertyList();
        });
    };
    extraButtons->addStretch();
    button(btnDouble, "btnDouble", "Дублировать", [this] { propertyCommands_->Duplicate(); });
    button(btnDelete, "btnDelete", "Удалить", [this] { propertyCommands_->Delete(); });
    button(btnAddOptionProperty, "btnAddOptionProperty", "Добавить", [this] { propertyCommands_->Add(); });
    button(btnEditProperty, "btnEditProperty", "Редактировать", [this] { propertyCommands_->Edit(); });
    extraLayout->addLayout(extraButtons);
    deviceLayout->addWidget(rightSplitter);

    splitter->addWidget(grbTags);
    splitter->addWidget(grbDevice);
    // The two widths add up to 981, the width the constructor gives the window. When the window
    // grows, the right side takes the extra room.
    splitter->setSizes({300, 681});
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);
    grbTags->setMinimumWidth(31);
    setCentralWidget(splitter);
    statusBar()->setObjectName("StatusBar1");
    // Comes last because it needs pnlProp as its parent.
    nodeviewView_ = new TNodeViewView(controller_->NodeView(), fonts_, pnlProp);
}

// Qt sends this event on each show, so the start-up runs only the first time. FormShow comes
// first, as it may change the tree; then the view takes over expansion and state, and only then do
// the timers start.
void Tdriverconstructor::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_) return;
    shown_ = true;
    controller_->FormShow();
    TakeTreeExpansion();
    ShowView();
    Timer1.start();
    ActionTimer.start();
}

void Tdriverconstructor::closeEvent(QCloseEvent* event) {
    // A window never shown, or already closed, has nothing to ask about. On refusal the view is
    // refreshed, because the question may have led to a save attempt that changed the controller's
    // state.
    if (shown_ && !closed_ && !controller_->CloseQuery()) {
        event->ignore();
        ShowView();
        return;
    }
    // Stopped before FormClose, so no tick reaches a controller that has been closed.
    Timer1.stop();
    ActionTimer.stop();
    if (shown_ && !closed_) {
        // Set first, so neither a second close event nor the destructor runs FormClose again.
        closed_ = true;
        controller_->FormClose();
    }
    event->accept();
}

// The common path of user commands. The view's expansion is restored only if the command reset the
// model. An exception from the command skips the whole refresh, which the key handler accepts by
// catching it.
void Tdriverconstructor::Run(const std::function<void()>& command) {
    command();
    if (treeRebuilt_) TakeTreeExpansion();
    // This only schedules a paint, so it also covers the selection that ShowView sets afterwards
    // with signals blocked.
    tree_->viewport()->update();
    ShowView();
}

// Carries the open and closed state from the tree's nodes to the view, which loses its own when
// the model is reset. Nodes without children are skipped, as there is nothing to open.
void Tdriverconstructor::TakeTreeExpansion() {
    const config::ObjectTree& tree = controller_->Tree().Tree;
    for (TreeNode* node = tree.GetFirst(); node; node = tree.GetNext(node))
        if (node->ChildCount() > 0) tree_->setExpanded(model_->IndexOf(node), node->Expanded());
    // Restored after the expansion, because the scroll range depends on how many rows are open.
    if (treeRebuilt_) tree_->verticalScrollBar()->setValue(treeScroll_);
    treeRebuilt_ = false;
    // Forgetting the shown node makes the next SyncTreeSelection open its branch and bring it into
    // view again.
    shownCurrent_ = nullptr;
}

// The menu is built after Run has finished, so the row is looked up in the refreshed view. popup()
// returns at once, leaving the menu open.
void Tdriverconstructor::ClickNode(TreeNode* node, bool rightButton) {
    ContextMenuState state;
    Run([&] { state = controller_->MouseDown(node, rightButton); });
    if (rightButton && node) {
        QMenu* menu = BuildContextMenu(state);
        menu->popup(tree_->viewport()->mapToGlobal(tree_->visualRect(model_->IndexOf(node)).center()));
    }
}

// Builds a fresh menu for each click from the state MouseDown returned. Commands that do not apply
// are left out rather than greyed. The menu deletes itself on closing, so its pointer must not be
// kept.
QMenu* Tdriverconstructor::BuildContextMenu(const ContextMenuState& state) {
    auto* menu = new QMenu(this);
    menu->setObjectName("pupmAddSubAndGroup");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto item = [&](bool shown, const char* name, const char* text, std::function<void()> act) {
        if (!shown) return;
        QAction* a = menu->addAction(Q(services_.TranslateText(text)));
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, act] { Run(act); });
    };
    // `c` refers to the controller, not to a local object, so lambdas capturing it still work
    // after this method has returned.
    DriverConstructor& c = *controller_;
    item(state.AddDevice, "pupmiAddDevice", "Добавить устройство", [&c] { c.AddObject(AddDevice); });
    item(state.AddSubdevice, "pupmiAddSubdevice", "Добавить подустройство", [&c] { c.AddObject(AddSubdevice); });
    item(state.AddSecondSubdevice, "pupmiAddSubdevice2", "Добавить подустройство",
         [&c] { c.AddObject(AddSecondSubdevice); });
    item(state.AddGroup, "pupmiAddGroup", "Добавить группу", [&c] { c.AddObject(AddGroup); });
    item(state.AddDynTag, "pupmiAddDynTag", "Добавить динамический тег", [&c] { c.AddObject(AddDynTag); });
    item(state.AddTag, "pupmiAddTag", "Добавить тег", [&c] { c.AddObject(AddTag); });
    TreeNode* node = state.IdentNode;
    if (state.SetIdent) {
        QMenu* sub = menu->addMenu(Q(services_.TranslateText("Присвоить идентификатор ")));
        sub->setObjectName("pupmiSetIdent");
        // The last item is the manual entry, recognised by position and not by text. For "Tag1",
        // "Group1.Tag1", "-" and the manual caption, index 3 is manual and index 2 becomes a
        // separator.
        for (size_t i = 0; i < state.IdentItems.size(); ++i) {
            const std::string caption = state.IdentItems[i];
            if (caption == "-") {
                sub->addSeparator();
                continue;
            }
            QAction* a = sub->addAction(Q(caption));
            const bool manual = i + 1 == state.IdentItems.size();
            // Node, caption and flag are captured by value, as `state` may be gone when the item
            // is chosen. The inner lambda may use references because Run calls it at once.
            connect(a, &QAction::triggered, this, [this, node, caption, manual] {
                Run([&] {
                    if (manual) controller_->SetIdentManual(node);
                    else controller_->SetIdentItem(node, caption);
                });
            });
        }
    }
    if (state.SetIdentAllLevel) {
        QMenu* sub = menu->addMenu(Q(services_.TranslateText("Присвоить идентификатор  всем элементам уровня ")));
        sub->setObjectName("pupmiSetIdentAllLevel");
        // These captions are prefixes, the first being a single space, and go to the controller
        // unchanged. Unlike the list above there is no separator and no manual item.
        for (const std::string& caption : state.LevelItems) {
            QAction* a = sub->addAction(Q(caption));
            connect(a, &QAction::triggered, this,
                    [this, node, caption] { Run([&] { controller_->SetIdentAllLevel(node, caption); }); });
        }
    }
    menu->addSeparator();
    item(state.Copy, "pupmiCopy", "Копировать", [&c] { c.ClipboardCommand(ClipCopy); });
    item(state.CopyMany, "pupmiCopyMany", "Копировать несколько...", [&c] { c.ClipboardCommand(ClipCopyMany); });
    item(state.Cut, "pupmiCat", "Вырезать", [&c] { c.ClipboardCommand(ClipCut); });
    item(state.CutMany, "pupmiCatMany", "Вырезать несколько...", [&c] { c.ClipboardCommand(ClipCutMany); });
    item(state.Paste, "pupmiPaste", "Вставить", [&c] { c.ClipboardCommand(ClipPaste); });
    item(state.Duplicate, "pupmiDuplicate", "Дублировать", [&c] { c.ClipboardCommand(ClipDuplicate); });
    item(state.Delete, "pupmiDelete", "Удалить", [&c] { c.ClipboardCommand(ClipDelete); });
    item(state.DeleteMany, "pupmiDeleteMany", "Удалить несколько...", [&c] { c.ClipboardCommand(ClipDeleteMany); });
    item(state.GroupOperation, "pupmiGroupOperationTags", "Групповые операции с тегами cтатической группы",
         [&c] { c.GroupOperationTags(); });
    return menu;
}

// Takes mouse presses and keys before the tree view does. Returning true keeps an event from the
// view; false lets the view do its usual work as well.
bool Tdriverconstructor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tree_->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        TreeNode* node = model_->NodeOf(tree_->indexAt(mouse->position().toPoint()));
        // A press beside the rows is left to the view and opens no menu.
        if (!node) return false;
        ClickNode(node, mouse->button() == Qt::RightButton);
        // A right press is finished here. A left press goes on, so the view can still move its
        // cursor and open or close branches.
        return mouse->button() == Qt::RightButton;
    }
    if (watched == tree_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool control = key->modifiers() & Qt::ControlModifier;
        // Needed only for the digit 3: the one on the keypad is mapped to Other, so it triggers
        // nothing that Digit3 stands for.
        const bool keypad = key->modifiers() & Qt::KeypadModifier;
        TreeKey mapped = TreeKey::Other;
        switch (key->key()) {
            case Qt::Key_Delete: mapped = TreeKey::Delete; break;
            case Qt::Key_Up: mapped = TreeKey::Up; break;
            case Qt::Key_Down: mapped = TreeKey::Down; break;
            case Qt::Key_E: mapped = TreeKey::E; break;
            case Qt::Key_R: mapped = TreeKey::R; break;
            case Qt::Key_Z: mapped = TreeKey::Z; break;
            case Qt::Key_C: mapped = TreeKey::C; break;
            case Qt::Key_V: mapped = TreeKey::V; break;
            case Qt::Key_3: mapped = keypad ? TreeKey::Other : TreeKey::Digit3; break;
            default: break;
        }
        // Qt does not support exceptions passing through its event delivery, so they must end
        // here.
        try {
            Run([&] { controller_->KeyDown(mapped, control); });
        } catch (...) {
        }
        // A move by Ctrl+Up/Down is the whole action; the view must not move the cursor too.
        if (control && (mapped == TreeKey::Up || mapped == TreeKey::Down)) return true;
        // Other keys also reach the view, so plain Up and Down still move its cursor.
        return false;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Rebuilds the list and remembers the rows it shows, which ShowView compares against later.
// Signals stay blocked throughout: clear() would otherwise report that no item is current and set
// the controller's selection to -1 before it is read below.
void Tdriverconstructor::FillPropertyList() {
    const PropertyRowList& rows = controller_->PropertyRows();
    shownRows_ = rows.Rows;
    lvProperties->blockSignals(true);
    lvProperties->clear();
    for (const PropertyRow& row : rows.Rows) {
        auto* item = new QTreeWidgetItem(lvProperties);
        item->setText(0, Q(row.Caption));
        // Column 0 holds the caption, so sub-item 0 goes into column 1 and so on.
        for (size_t i = 0; i < kPropertySubItems; ++i) item->setText(int(i + 1), Q(row.SubItems[i]));
    }
    if (rows.HasSelection()) lvProperties->setCurrentItem(lvProperties->topLevelItem(rows.Selected));
    lvProperties->blockSignals(false);
}

// Makes the view follow the controller's current node. Signals are blocked so that this does not
// come back through currentChanged as if the user had selected the node.
void Tdriverconstructor::SyncTreeSelection() {
    TreeNode* current = controller_->CurrentNode();
    const QModelIndex index = model_->IndexOf(current);
    tree_->selectionModel()->blockSignals(true);
    tree_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    tree_->selectionModel()->blockSignals(false);
    // ShowView runs on every timer tick, so the steps below must not repeat for the same node:
    // within 50 ms they would reopen a branch the user had just collapsed and scroll back to the
    // node. An invalid index has no row to show.
    if (current == shownCurrent_ || !index.isValid()) return;
    // A node that became current is shown: its branch opened, scrolled into view.
    shownCurrent_ = current;
    // Starts at the parent: the ancestors are opened so that the row is visible, while the node's
    // own branch stays as it is.
    for (TreeNode* up = current->Parent(); up; up = up->Parent()) tree_->setExpanded(model_->IndexOf(up), true);
    tree_->scrollTo(index);
}

// Copies the controller's state into the widgets and decides nothing itself. It runs after
// commands, selection changes and timer ticks, so it has to stay cheap and give the same result
// when repeated.
void Tdriverconstructor::ShowView() {
    const ConstructorView& view = controller_->View();
    btnChange->setEnabled(view.ApplyEnabled);
    btnCancel->setEnabled(view.CancelEnabled);
    tree_->setEnabled(view.TreeEnabled);
    // First the whole toolbar follows one flag; the finer flags below apply only while it is on.
    // With the toolbar off, a set UndoEnabled therefore cannot switch that button back on.
    for (QAction* a : {tbNewProtocol, tbOpenProtocol, tbSaveProtocol, tbSaveProtocolAs, tbAddDevice, tbAddSubDevice,
                       tbAddGroup, tbAddTag, tbUndo, tbRedo, tbEditLicenze, tbEditDescriptionProtocol,
                       tbEditDescriptionDriver, tbEditTemplateImport, tbCodeGeneration})
        a->setEnabled(view.ToolbarEnabled);
    if (view.ToolbarEnabled) {
        tbAddDevice->setEnabled(view.AddDeviceEnabled);
        tbAddSubDevice->setEnabled(view.AddSubDeviceEnabled);
        tbAddGroup->setEnabled(view.AddGroupEnabled);
        tbAddTag->setEnabled(view.AddTagEnabled);
        tbUndo->setEnabled(view.UndoEnabled);
        tbRedo->setEnabled(view.RedoEnabled);
        tbSaveProtocol->setEnabled(view.SaveEnabled);
        tbSaveProtocolAs->setEnabled(view.SaveAsEnabled);
        tbCodeGeneration->setEnabled(view.CodeGenerationEnabled);
    }
    // The toolbar button and the menu entry appear and disappear together.
    tbEditTemplateImport->setVisible(view.TemplateImportVisible);
    mmEditTemplatesImport->setVisible(view.TemplateImportVisible);
    grbDevice->setTitle(Q(view.DeviceCaption));
    btnChange->setVisible(view.BasePanelVisible);
    btnCancel->setVisible(view.BasePanelVisible);
    grbPropertyes->setVisible(view.ExtraPropertiesVisible);
    btnDouble->setEnabled(view.PropertyRowButtonsEnabled);
    btnDelete->setEnabled(view.PropertyRowButtonsEnabled);
    btnEditProperty->setEnabled(view.PropertyRowButtonsEnabled);
    const ReopenList& reopen = controller_->Reopen();
    // Replaces the placeholder captions of BuildActions; unused slots stay hidden.
    for (size_t i = 0; i < ReopenList::kItems; ++i) {
        mmReopenItems[i]->setText(Q(reopen.Item(i).Caption));
        mmReopenItems[i]->setVisible(reopen.Item(i).Visible);
    }
    // The rows of the shown node, whenever they differ from what the list
    // shows: another node's list of as many rows is no list of this one.
    if (controller_->PropertyRows().Rows != shownRows_) FillPropertyList();
    SyncTreeSelection();
}

}  // namespace qrv::drivercraft
