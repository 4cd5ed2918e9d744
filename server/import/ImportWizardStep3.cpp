/*
 * Runs the third wizard window, where tag rows are moved or dragged into a staging tree built for
 * the current device. TImportTreeModel shows that tree, and the tool buttons, the popup menu and
 * drops edit it. When nodes come or go, AfterTreeChange has to rebuild the records and reset the
 * model, and a snapshot of the tree and the remaining rows goes into the undo ring.
 * CurrentImportNode and its category decide which edits are possible. The main tree is changed in
 * btnOkClick alone, and the wizard flags in the shared context tell how the window ended.
 */
#include "import/ImportWizardStep3.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/StructuredTreeJson.h"
#include "dialogs/core/NameDialogs.h"
#include "import/core/TagPlacement.h"

namespace qrv::import {

namespace {

using config::TreeNode;

QString Q(const std::string& text) { return QString::fromStdString(text); }
// Must equal the type offered by the rows model of TImportRowsView, from which the drags onto this
// tree come.
constexpr const char* kRowsMime = "application/x-qrv-import-rows";

// A null node gives an empty category, so callers can compare the result without checking the node
// first.
std::string CategoryOf(const TreeNode* node) { return node ? node->Properties().Value("Category") : std::string(); }

QToolButton* Tool(QWidget* parent, QHBoxLayout* layout, QStyle::StandardPixmap icon) {
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(icon));
    layout->addWidget(button);
    return button;
}

}  // namespace

// The model keeps a reference to the tree and copies nothing, so a change to the nodes has to be
// followed by a reset.
TImportTreeModel::TImportTreeModel(config::ObjectTree& tree, QObject* parent)
    : QAbstractItemModel(parent), tree_(tree) {}

// Each index carries its TreeNode as the internal pointer. Such an index must not be used once its
// node is deleted. An invalid index gives null, which stands for the invisible root.
TreeNode* TImportTreeModel::NodeOf(const QModelIndex& index) {
    return index.isValid() ? static_cast<TreeNode*>(index.internalPointer()) : nullptr;
}

// There is a single column. With no parent node the row counts among the top-level nodes, and a
// row past the end gives an invalid index.
QModelIndex TImportTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column != 0) return {};
    TreeNode* node = NodeOf(parent);
    const size_t count = node ? node->ChildCount() : tree_.TopLevelCount();
    if (size_t(row) >= count) return {};
    return createIndex(row, 0, node ? node->Child(size_t(row)) : tree_.TopLevel(size_t(row)));
}

// The row of a parent index is the parent's place among its own siblings, not the row of the
// child. Top-level nodes have no parent and give an invalid index.
QModelIndex TImportTreeModel::parent(const QModelIndex& child) const {
    TreeNode* node = NodeOf(child);
    TreeNode* up = node ? node->Parent() : nullptr;
    return up ? createIndex(int(up->IndexInParent()), 0, up) : QModelIndex();
}

int TImportTreeModel::rowCount(const QModelIndex& parent) const {
    // By Qt's convention only column 0 has children.
    if (parent.column() > 0) return 0;
    TreeNode* node = NodeOf(parent);
    return int(node ? node->ChildCount() : tree_.TopLevelCount());
}

QVariant TImportTreeModel::data(const QModelIndex& index, int role) const {
    TreeNode* node = NodeOf(index);
    if (!node) return {};
    // The name is read from the node's properties at each paint, so a rename needs a repaint but
    // no model reset.
    if (role == Qt::DisplayRole) return Q(node->Properties().Value("NameInTree"));
    if (role == Qt::CheckStateRole) return checked_.count(node) ? Qt::Checked : Qt::Unchecked;
    return {};
}

// Ticks are kept in checked_ alone, keyed by node; the node's properties don't change.
bool TImportTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    TreeNode* node = NodeOf(index);
    if (!node || role != Qt::CheckStateRole) return false;
    if (value.toInt() == Qt::Checked) checked_.insert(node);
    else checked_.erase(node);
    emit dataChanged(index, index, {role});
    return true;
}

Qt::ItemFlags TImportTreeModel::flags(const QModelIndex& index) const {
    TreeNode* node = NodeOf(index);
    if (!node) return Qt::NoItemFlags;
    // Without ItemIsEnabled the node can't be selected, ticked or dropped on, yet its check box is
    // still drawn.
    if (Disabled.count(node)) return Qt::ItemIsUserCheckable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsDropEnabled;
}

QStringList TImportTreeModel::mimeTypes() const { return {kRowsMime}; }

// The row is worked out at the time of the call, so ask again after nodes were added or removed
// instead of keeping the index.
QModelIndex TImportTreeModel::IndexOf(TreeNode* node) const {
    return node ? createIndex(int(node->IndexInParent()), 0, node) : QModelIndex();
}

// A right press isn't given to the base class, so the view selects nothing itself and the
// OnMouseDown handler does it. Other buttons go to the base class first, so the handler runs after
// the view's own selection. A press on empty space calls no handler.
void TImportTreeView::mousePressEvent(QMouseEvent* event) {
    TreeNode* node = TImportTreeModel::NodeOf(indexAt(event->position().toPoint()));
    if (event->button() != Qt::RightButton) QTreeView::mousePressEvent(event);
    if (node && OnMouseDown)
        OnMouseDown(node, event->button() == Qt::RightButton, event->globalPosition().toPoint());
}

// Returns the node under the point if its category can take tags, otherwise null, which also
// covers empty space.
TreeNode* TImportTreeView::AcceptingNode(const QPoint& position) const {
    TreeNode* node = TImportTreeModel::NodeOf(indexAt(position));
    return IsPlacementCategory(CategoryOf(node)) ? node : nullptr;
}

// Only the source is checked on entry. Which node may take the drop changes as the mouse moves, so
// dragMoveEvent decides that.
void TImportTreeView::dragEnterEvent(QDragEnterEvent* event) {
    if (AcceptsFrom && event->source() == AcceptsFrom) event->acceptProposedAction();
    else event->ignore();
}

void TImportTreeView::dragMoveEvent(QDragMoveEvent* event) {
    TreeNode* node = AcceptsFrom && event->source() == AcceptsFrom ? AcceptingNode(event->position().toPoint()) : nullptr;
    if (!node) {
        event->ignore();
        return;
    }
    // Highlights the node that would take the drop. CurrentImportNode isn't touched, so the user's
    // own choice can be restored after the drop.
    setCurrentIndex(indexAt(event->position().toPoint()));
    event->acceptProposedAction();
}

void TImportTreeView::dropEvent(QDropEvent* event) {
    // The target is looked up again from the drop position, as nothing is kept from the moves
    // before it.
    TreeNode* node = AcceptsFrom && event->source() == AcceptsFrom ? AcceptingNode(event->position().toPoint()) : nullptr;
    if (!node) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    if (OnDrop) OnDrop(node);
}

// Opens the window modally and returns when it closes. If the current element is no device, it
// returns without a window and leaves the wizard flags alone.
void ShowImportStep3(TImportContext& context, const TImportRows& rowSource) {
    TreeNode* device = context.Host.CurrentTreeNode ? context.Host.CurrentTreeNode() : nullptr;
    // The copy and the commit act on the current element: only a device.
    if (CategoryOf(device) != "Device") return;
    std::vector<std::string> captions;
    TfrmImportFromCSVST3 form(context, rowSource, captions);
    // The constructor centres the window, and a remembered place then overrides that. The geometry
    // is stored again after the loop, while the form still exists.
    TWindowPlace& place = context.State.Step3Place;
    if (place.Remembered()) form.setGeometry(place.Left, place.Top, place.Width, place.Height);
    RunModalLoop(form);
    const QRect shown = form.geometry();
    place = {shown.left(), shown.top(), shown.width(), shown.height()};
}

// Builds the widgets and connections. The texts, the list columns, the rows and the tree are
// filled in by FormShow on the first show.
TfrmImportFromCSVST3::TfrmImportFromCSVST3(TImportContext& context, const TImportRows& rowSource,
                                           const std::vector<std::string>& rowCaptions)
    : QDialog(nullptr), context_(context), rowSource_(rowSource), rowCaptions_(rowCaptions) {
    setObjectName("frmImportFromCSVST3");
    QFont font("Verdana");
    font.setPixelSize(13);
    font.setBold(false);
    setFont(font);
    resize(890, 600);
    auto* layout = new QVBoxLayout(this);
    auto* panes = new QHBoxLayout;
    auto* tagsGroup = new QGroupBox(this);
    tagsGroup->setObjectName("grbTags");
    auto* tagsLayout = new QVBoxLayout(tagsGroup);
    auto* tagsBar = new QHBoxLayout;
    tbSelectAll = Tool(tagsGroup, tagsBar, QStyle::SP_DialogApplyButton);
    tbMove = Tool(tagsGroup, tagsBar, QStyle::SP_ArrowRight);
    tagsBar->addStretch(1);
    tagsLayout->addLayout(tagsBar);
    lvTags = new TImportRowsView(tagsGroup);
    lvTags->setObjectName("lvTags");
    lvTags->setDragEnabled(true);
    lvTags->setDragDropMode(QAbstractItemView::DragOnly);
    tagsLayout->addWidget(lvTags, 1);
    auto* treeGroup = new QGroupBox(this);
    treeGroup->setObjectName("grbDevice");
    auto* treeLayout = new QVBoxLayout(treeGroup);
    auto* treeBar = new QHBoxLayout;
    tbAddSubDevice = Tool(treeGroup, treeBar, QStyle::SP_FileDialogNewFolder);
    // The button stays hidden; the popup menu entry calls the same handler.
    tbAddSubDevice->setVisible(false);
    tbAddGroup = Tool(treeGroup, treeBar, QStyle::SP_DirIcon);
    tbRename = Tool(treeGroup, treeBar, QStyle::SP_FileDialogDetailedView);
    tbDelete = Tool(treeGroup, treeBar, QStyle::SP_TrashIcon);
    tbUndo = Tool(treeGroup, treeBar, QStyle::SP_ArrowBack);
    tbRedo = Tool(treeGroup, treeBar, QStyle::SP_ArrowForward);
    treeBar->addStretch(1);
    treeLayout->addLayout(treeBar);
    auto* VSTPanelLeft = new QWidget(treeGroup);
    VSTPanelLeft->setObjectName("VSTPanelLeft");
    auto* panelLayout = new QVBoxLayout(VSTPanelLeft);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    ImportTree = new TImportTreeView(VSTPanelLeft);
    ImportTree->setObjectName("ImportTree");
    ImportTree->setFont(QFont("Verdana", 10));
    ImportTree->header()->setFont(QFont("Verdana", 10));
    ImportTree->setHeaderHidden(true);
    ImportTree->setAcceptDrops(true);
    ImportTree->setDragDropMode(QAbstractItemView::DropOnly);
    // Pairs the tree with the tag list: drags from elsewhere are ignored.
    ImportTree->AcceptsFrom = lvTags;
    model_ = new TImportTreeModel(Tree, ImportTree);
    ImportTree->setModel(model_);
    panelLayout->addWidget(ImportTree);
    treeLayout->addWidget(VSTPanelLeft, 1);
    panes->addWidget(tagsGroup, 1);
    panes->addWidget(treeGroup, 1);
    layout->addLayout(panes, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton** b : {&btnBack, &btnOk, &btnNo}) {
        *b = new QPushButton(this);
        (*b)->setAutoDefault(false);
        buttons->addWidget(*b);
    }
    layout->addLayout(buttons);

    QFont menuFont(Q(context_.Host.Fonts.ContextMenu.Name));
    menuFont.setPointSize(context_.Host.Fonts.ContextMenu.Size > 0 ? context_.Host.Fonts.ContextMenu.Size : 10);
    pupmAddSubAndGroup = new QMenu(this);
    pupmAddSubAndGroup->setFont(menuFont);
    // The entries start without text; FormShow sets the translated captions, and a right click
    // decides which of them are visible.
    pupmiAddSubdevice = pupmAddSubAndGroup->addAction("");
    pupmiAddGroup = pupmAddSubAndGroup->addAction("");
    pupmiRename = pupmAddSubAndGroup->addAction("");
    pupmiDelete = pupmAddSubAndGroup->addAction("");
    popupmlvTag = new QMenu(this);
    popupmlvTag->setFont(menuFont);
    QAction* SelectAll1 = popupmlvTag->addAction("SelectAll");
    lvTags->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lvTags, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { popupmlvTag->popup(lvTags->viewport()->mapToGlobal(p)); });
    connect(SelectAll1, &QAction::triggered, this, [this] { tbSelectAllClick(); });
    connect(pupmiAddSubdevice, &QAction::triggered, this, [this] { tbAddSubDeviceClick(); });
    connect(pupmiAddGroup, &QAction::triggered, this, [this] { tbAddGroupClick(); });
    connect(pupmiRename, &QAction::triggered, this, [this] { tbRenameClick(); });
    connect(pupmiDelete, &QAction::triggered, this, [this] { tbDeleteClick(); });
    connect(tbSelectAll, &QToolButton::clicked, this, [this] { tbSelectAllClick(); });
    connect(tbMove, &QToolButton::clicked, this, [this] { tbMoveClick(); });
    connect(tbAddSubDevice, &QToolButton::clicked, this, [this] { tbAddSubDeviceClick(); });
    connect(tbAddGroup, &QToolButton::clicked, this, [this] { tbAddGroupClick(); });
    connect(tbRename, &QToolButton::clicked, this, [this] { tbRenameClick(); });
    connect(tbDelete, &QToolButton::clicked, this, [this] { tbDeleteClick(); });
    connect(tbUndo, &QToolButton::clicked, this, [this] { tbUndoClick(); });
    connect(tbRedo, &QToolButton::clicked, this, [this] { tbRedoClick(); });
    connect(btnBack, &QPushButton::clicked, this, [this] { btnBackClick(); });
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnNo, &QPushButton::clicked, this, [this] { btnNoClick(); });
    ImportTree->OnMouseDown = [this](TreeNode* node, bool right, const QPoint& global) {
        ImportTreeMouseDown(node, right, global);
    };
    ImportTree->OnDrop = [this](TreeNode* node) { ImportTreeDragDrop(node); };
    // Nothing can be clicked before the first timer tick has worked out the button states.
    for (QToolButton* b : {tbSelectAll, tbMove, tbAddGroup, tbRename, tbDelete, tbUndo, tbRedo}) b->setEnabled(false);
    Timer1.setInterval(500);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    if (screen()) move(screen()->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

TfrmImportFromCSVST3::~TfrmImportFromCSVST3() = default;

void TfrmImportFromCSVST3::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!testAttribute(Qt::WA_DontShowOnScreen)) context_.ShownOnScreen.push_back(objectName().toStdString());
    // Only the first show fills the window. A later show event, for example after minimising,
    // would otherwise reset the tree and the list and lose the user's edits.
    if (firstShow_) {
        firstShow_ = false;
        FormShow();
    }
}

void TfrmImportFromCSVST3::FormShow() {
    auto t = [this](const char* literal) { return Q(context_.T(literal)); };
    setWindowTitle(t("Мастер импорта. 3 из 3 . Выбор тегов для импорта."));
    findChild<QGroupBox*>("grbTags")->setTitle(t("Теги"));
    findChild<QGroupBox*>("grbDevice")->setTitle(t("Устройство"));
    btnBack->setText(t("Назад"));
    btnOk->setText(t("Готово"));
    btnNo->setText(t("Отмена"));
    tbAddSubDevice->setToolTip(t("Добавить подустройство"));
    tbAddGroup->setToolTip(t("Добавить группу"));
    tbDelete->setToolTip(t("Удалить"));
    tbRename->setToolTip(t("Переименовать"));
    tbUndo->setToolTip(t("Отменить "));
    tbRedo->setToolTip(t("Вернуть "));
    tbSelectAll->setToolTip(t("Выделить"));
    tbMove->setToolTip(t("Переместить"));
    pupmiAddSubdevice->setText(t("Добавить подустройство"));
    pupmiAddGroup->setText(t("Добавить группу"));
    pupmiDelete->setText(t("Удалить"));
    pupmiRename->setText(t("Переименовать"));
    // Four fixed columns come first, then one for each template field: with two fields the list
    // has 4 + 2 = 6 columns. The cells of a row are matched to these captions by position.
    std::vector<std::string> captions{context_.T("Имя"), context_.T("Тип данных"), context_.T("Доступ"),
                                      context_.T("Комментарий")};
    const config::TemplateFieldList& fields = context_.State.TemplateFields;
    for (int i = 0; i < fields.GetTemplateFieldCount(); ++i) captions.push_back(fields.GetTemplateFieldName(i));
    lvTags->Model()->Captions = captions;
    BuildImportTree();
    // The rows are copied, so moving them into the tree leaves rowSource_ unchanged. Their flags
    // are cleared, since Refill would turn them into a selection.
    lvTags->Model()->Rows = rowSource_;
    for (TImportRow& row : lvTags->Model()->Rows) row.Selected = false;
    lvTags->Refill();
    // This is the base state for undo, so it comes after both the tree and the list are filled.
    PushSnapshot();
    Timer1.start();
}

// ImportDeviceType has to be set before AfterTreeChange, which passes it on to update the images.
// Without a staging device the type is empty and nothing is selected.
void TfrmImportFromCSVST3::BuildImportTree() {
    TreeNode* device = context_.Host.CurrentTreeNode ? context_.Host.CurrentTreeNode() : nullptr;
    ImportDeviceNode = BuildStagingTree(Tree, device);
    ImportDeviceType = ImportDeviceNode ? ImportDeviceNode->Properties().Value("TypeDevice") : std::string();
    AfterTreeChange();
    SelectCurrent(ImportDeviceNode);
}

// Call this whenever nodes were added, removed or rebuilt. It collects the record pointers anew,
// as the old ones may point into deleted nodes, and resets the model. The reset drops the view's
// current index, so callers follow with SelectCurrent.
void TfrmImportFromCSVST3::AfterTreeChange() {
    // Every record of the tree, the frame nodes disabled.
    ImportRecords.clear();
    model_->Disabled.clear();
    for (TreeNode* node = Tree.GetFirst(); node; node = Tree.GetNext(node)) {
        ImportRecords.push_back(&node->Data());
        Tree.SetExpanded(node, true);
        // Levels 0 and 1 are the frame and the device sits at level 2, the same place where
        // Restore looks for it.
        if (node->Level() < 2) model_->Disabled.insert(node);
    }
    UpdateImportImages(ImportRecords, ImportDeviceType);
    model_->Reset();
    ImportTree->expandAll();
}

// Keeps the node, its category, the tree's focus and the view in step, so change the current node
// through this method. A null node clears the node and the category and leaves the view as it is.
// The model must be up to date, because the index is made from the node's present position.
void TfrmImportFromCSVST3::SelectCurrent(TreeNode* node) {
    CurrentImportNode = node;
    CurrentImportCategory = CategoryOf(node);
    if (!node) return;
    Tree.SetFocusedNode(node);
    ImportTree->setCurrentIndex(model_->IndexOf(node));
}

// Reports the menu entries as the last right click left them.
TStep3PopupItems TfrmImportFromCSVST3::PopupItems() const {
    return {pupmiAddSubdevice->isVisible(), pupmiAddGroup->isVisible(), pupmiRename->isVisible(),
            pupmiDelete->isVisible()};
}

// Either button makes the node current, and only a right press goes on to the menu. The entries
// are shown or hidden before it pops up.
void TfrmImportFromCSVST3::ImportTreeMouseDown(TreeNode* node, bool right, const QPoint& global) {
    if (!node) return;
    SelectCurrent(node);
    if (!right) return;
    const TStep3PopupItems items = Step3PopupItems(CurrentImportCategory);
    pupmiAddSubdevice->setVisible(items.AddSubdevice);
    pupmiAddGroup->setVisible(items.AddGroup);
    pupmiRename->setVisible(items.Rename);
    pupmiDelete->setVisible(items.Delete);
    // A null point, (0, 0), sets up the entries without opening the menu.
    if (!global.isNull()) pupmAddSubAndGroup->popup(global);
}

// Polls every 500 ms, so a button can still show the old state for a moment. The handlers
// therefore check the category again themselves.
void TfrmImportFromCSVST3::Timer1Timer() {
    const TStep3Buttons buttons = Step3ButtonStates(CurrentImportCategory, ring_.CanUndo(), ring_.CanRedo(),
                                                    lvTags->Model()->Rows.size(), lvTags->SelectedCount() > 0);
    tbUndo->setEnabled(buttons.Undo);
    tbRedo->setEnabled(buttons.Redo);
    tbSelectAll->setEnabled(buttons.SelectAll);
    tbMove->setEnabled(buttons.Move);
    tbAddSubDevice->setEnabled(buttons.AddSubDevice);
    tbAddGroup->setEnabled(buttons.AddGroup);
    tbRename->setEnabled(buttons.RenameDelete);
    tbDelete->setEnabled(buttons.RenameDelete);
}

// Gathers what placing rows needs. It holds pointers to the tree, the records and the device's
// properties, so build a new one for each placement and don't keep it.
TPlacementContext TfrmImportFromCSVST3::Placement() {
    TPlacementContext placement;
    placement.Tree = &Tree;
    placement.Records = &ImportRecords;
    placement.ProtocolName = context_.State.ImportProtocolName;
    placement.DeviceName = context_.State.ImportDeviceName;
    if (ImportDeviceNode) {
        // Names from the shared state win, and an empty one is taken from the staging device: with
        // no protocol name set, SubTypeDevice is used.
        if (placement.ProtocolName.empty()) placement.ProtocolName = ImportDeviceNode->Properties().Value("SubTypeDevice");
        if (placement.DeviceName.empty()) placement.DeviceName = ImportDeviceNode->Properties().Value("NameDevice");
        placement.Device = &ImportDeviceNode->Properties();
    }
    placement.DeviceType = ImportDeviceType;
    placement.FindPluginDeviceDescription = context_.Host.FindPluginDeviceDescription;
    const config::TemplateFieldList& fields = context_.State.TemplateFields;
    for (int i = 0; i < fields.GetTemplateFieldCount(); ++i) placement.TemplateFields.push_back(fields.GetTemplateFieldName(i));
    placement.Policy = TPlacementPolicy::StepThree();
    placement.Report.Translator = &context_.Translator();
    placement.Report.ShowServerMessage = context_.Host.ShowServerMessage;
    return placement;
}

// Moves the selected rows under the target and leaves the rest in their old order. Of five rows
// with three selected and one of those refused, two are placed and three stay. The model is reset
// on the way, so the caller must select a node afterwards.
void TfrmImportFromCSVST3::PlaceRows(TreeNode* target) {
    const std::string category = CategoryOf(target);
    // Rows placed under a frame node would be lost at the commit.
    if (!IsPlacementCategory(category)) return;
    lvTags->ReadSelection();
    TImportRows accepted;
    TImportRows kept;
    bool refused = false;
    for (TImportRow& row : lvTags->Model()->Rows) {
        if (!row.Selected) {
            kept.push_back(row);
        } else if (RefusesSubDeviceRow(row.Caption(), category)) {
            // The message appears once however many rows are refused; each refused row stays in
            // the list.
            if (!refused) context_.Message("Подустройство не может быть размещено в подустройстве или в группе");
            refused = true;
            kept.push_back(row);
        } else {
            accepted.push_back(row);
        }
    }
    TPlacementContext placement = Placement();
    PlaceTagRows(placement, accepted, target);
    // The list and tree are both brought up to date before the snapshot, so undo and redo switch
    // them together.
    lvTags->Model()->Rows = std::move(kept);
    lvTags->Refill();
    AfterTreeChange();
    PushSnapshot();
}

void TfrmImportFromCSVST3::tbMoveClick() {
    // Placing rows adds nodes but doesn't delete this one, so the pointer still holds after the
    // model reset and can be selected again.
    TreeNode* current = CurrentImportNode;
    PlaceRows(current);
    SelectCurrent(current);
}

// The rows go under the node they were dropped on, but the selection returns to the node that was
// current before. The drag has moved the view's highlight in the meantime.
void TfrmImportFromCSVST3::ImportTreeDragDrop(TreeNode* node) {
    TreeNode* current = CurrentImportNode;
    PlaceRows(node);
    SelectCurrent(current);
}

// A subdevice can be added only under a device. A null result means no node was added, so no
// snapshot is taken.
void TfrmImportFromCSVST3::tbAddSubDeviceClick() {
    if (CurrentImportCategory != "Device" || !context_.Host.Dialogs) return;
    TreeNode* added = dialogs::AddSubDeviceNode(*context_.Host.Dialogs, Tree, CurrentImportNode);
    if (!added) return;
    PushSnapshot();
    AfterTreeChange();
    SelectCurrent(added);
}

void TfrmImportFromCSVST3::tbAddGroupClick() {
    if (!IsPlacementCategory(CurrentImportCategory) || !context_.Host.Dialogs) return;
    if (!dialogs::AddImportGroupNode(*context_.Host.Dialogs, Tree, CurrentImportNode)) return;
    // The call reports only success, and the new group is found as the tree's focused node. It has
    // to be read here, before anything moves the focus.
    TreeNode* added = Tree.FocusedNode();
    PushSnapshot();
    AfterTreeChange();
    SelectCurrent(added);
}

// The category picks the dialog; the device and the frame nodes match none and can't be renamed. A
// match also means there is a node, as SelectCurrent sets both together.
void TfrmImportFromCSVST3::tbRenameClick() {
    if (!context_.Host.Dialogs) return;
    dialogs::TDialogsContext& names = *context_.Host.Dialogs;
    std::string name;
    if (CurrentImportCategory == "Teg") name = dialogs::QueryTagRename(names, CurrentImportNode);
    else if (CurrentImportCategory == "SubDevice") name = dialogs::QuerySubDeviceRename(names, CurrentImportNode);
    else if (CurrentImportCategory == "Group") name = dialogs::QueryGroupRename(names, CurrentImportNode);
    else return;
    // An empty or unchanged name ends here, so undo gains no step without a change.
    if (name.empty() || name == CurrentImportNode->Properties().Value("NameInTree")) return;
    CurrentImportNode->Properties().SetValue("NameInTree", name);
    // A repaint is enough, as the model reads the name from the node. Without a reset the
    // selection and the scroll position stay.
    ImportTree->viewport()->update();
    PushSnapshot();
}

void TfrmImportFromCSVST3::tbDeleteClick() {
    TreeNode* node = CurrentImportNode;
    if (!node) return;
    if (CurrentImportCategory != "SubDevice" && CurrentImportCategory != "Group" && CurrentImportCategory != "Teg")
        return;
    // Chosen before the node is gone: the previous sibling, else the next one, else the parent.
    // Among A, B and C, deleting B selects A and deleting A selects B; deleting an only child
    // selects its parent.
    TreeNode* next = node->PrevSibling() ? node->PrevSibling() : node->NextSibling() ? node->NextSibling() : node->Parent();
    // Cleared first, so that the member doesn't point to a deleted node while the tree and model
    // are rebuilt.
    CurrentImportNode = nullptr;
    Tree.DeleteNode(node);
    AfterTreeChange();
    SelectCurrent(next);
    PushSnapshot();
}

void TfrmImportFromCSVST3::PushSnapshot() {
    ring_.PushWizardSnapshot(MakeStepThreeSnapshot(Tree, lvTags->Model()->Rows));
}

// Rebuilds the tree from the JSON in the snapshot, which makes new nodes and leaves each older
// node pointer invalid. So the current node is dropped first, the device node is looked up again,
// and AfterTreeChange collects the records anew. A null snapshot changes nothing.
void TfrmImportFromCSVST3::Restore(const SAVE_STATE_ST3* snapshot) {
    if (!snapshot) return;
    CurrentImportNode = nullptr;
    Tree.Clear();
    if (snapshot->Tree) config::BuildTreeFromJson(Tree, snapshot->Tree.get(), nullptr);
    // The device is found by its place: first top-level node, its first child, then that node's
    // first child. Each stage may be missing, and ImportDeviceNode is then null.
    TreeNode* frame = Tree.GetFirst() ? Tree.GetFirst()->FirstChild() : nullptr;
    ImportDeviceNode = frame ? frame->FirstChild() : nullptr;
    AfterTreeChange();
    SelectCurrent(ImportDeviceNode);
    lvTags->Model()->Rows = snapshot->TagRows;
    for (TImportRow& row : lvTags->Model()->Rows) row.Selected = false;
    lvTags->Refill();
}

void TfrmImportFromCSVST3::tbUndoClick() { Restore(ring_.UndoWizardSnapshot()); }
void TfrmImportFromCSVST3::tbRedoClick() { Restore(ring_.RedoWizardSnapshot()); }

// Both flags false means a return to the previous step. The edits made here are dropped, since
// done() clears the staging tree and the main tree was not touched.
void TfrmImportFromCSVST3::btnBackClick() {
    context_.State.WizardFinished = false;
    context_.State.WizardCancelled = false;
    accept();
}

void TfrmImportFromCSVST3::btnNoClick() {
    context_.State.WizardFinished = false;
    context_.State.WizardCancelled = true;
    reject();
}

void TfrmImportFromCSVST3::btnOkClick() {
    TImportWizardHost& host = context_.Host;
    TreeNode* device = host.CurrentTreeNode ? host.CurrentTreeNode() : nullptr;
    if (device && ImportDeviceNode && host.MainTree) {
        // The transfer has to come before accept(), because done() clears the staging tree that
        // holds ImportDeviceNode.
        TransferStagingDevice(*host.MainTree, device, ImportDeviceNode, host.Transfer);
    }
    context_.State.WizardFinished = true;
    context_.State.WizardCancelled = false;
    accept();
}

// Both accept() and reject() end here. The timer stops first so that it doesn't poll an emptied
// window, and the node and record pointers are dropped before the tree they point into. The model
// is reset afterwards, so the view keeps no index to a deleted node.
void TfrmImportFromCSVST3::done(int result) {
    Timer1.stop();
    CurrentImportNode = nullptr;
    ImportDeviceNode = nullptr;
    ImportRecords.clear();
    Tree.Clear();
    model_->Reset();
    QDialog::done(result);
}

}  // namespace qrv::import
