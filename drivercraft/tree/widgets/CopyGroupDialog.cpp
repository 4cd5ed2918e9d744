/*
 * Lets the user tick tags, apply operations to them and see the outcome before anything reaches
 * the protocol tree. The window holds a GroupOperationsWork, and its tree items run parallel to
 * the work's items, index for index. Ticks go to the work and come back as recomputed check
 * states; "Применить" stores the parameters, changes the copies and refreshes the texts. The
 * protocol tree is written only by "Готово". Parameters and the chosen operation sit in
 * GroupOperationMemory, through which the methods here also pass them to each other.
 */
#include "tree/widgets/CopyGroupDialog.h"

#include <algorithm>
#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qrv::drivercraft {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

struct Placement {
    // -1 marks a value not remembered yet; the dialog then keeps its own default for it.
    int Left = -1, Top = -1, Width = -1, Height = -1;
} placement;

constexpr const char* OperationCaptions[] = {"Изменить название", "Изменить комментарии", "Изменить тип данных",
                                             "Изменить тип доступа", "Изменить тип редактирования"};
constexpr const char* ColumnCaptions[] = {"Название", "Комментарий", "Тип данных", "Тип доступа",
                                          "Тип редактирования"};

QComboBox* Choices(QWidget* parent, const std::vector<std::string>& names) {
    auto* box = new QComboBox(parent);
    for (const std::string& name : names) box->addItem(Q(name));
    return box;
}

}  // namespace

TfrmCopyGroup::TfrmCopyGroup(ProtocolTree& tree, TreeNode* node, const ProgramServices& services, QWidget* owner)
    : QDialog(owner), tree_(tree), services_(services), work_(tree, node) {
    const auto tr = [&](const char* text) { return Q(services_.TranslateText(text)); };
    setObjectName("frmCopyGroup");
    setWindowTitle(tr("Групповые операции"));
    resize(872, 598);
    auto* layout = new QVBoxLayout(this);
    tvTags = new QTreeWidget(this);
    tvTags->setObjectName("tvTags");
    tvTags->setColumnCount(2);
    tvTags->header()->resizeSection(0, 300);
    layout->addWidget(tvTags, 1);

    auto* lower = new QHBoxLayout;
    auto* operations = new QGroupBox(tr("Операция"), this);
    operations->setObjectName("rgrProp");
    auto* radios = new QVBoxLayout(operations);
    rgrProp = new QButtonGroup(this);
    // The button id is the operation code, which also indexes the captions and the pages.
    for (int i = 0; i < 5; ++i) {
        auto* radio = new QRadioButton(tr(OperationCaptions[i]), operations);
        rgrProp->addButton(radio, i);
        radios->addWidget(radio);
    }
    lower->addWidget(operations);

    auto* settings = new QGroupBox(tr("Настройки изменения"), this);
    auto* settingsLayout = new QVBoxLayout(settings);
    pcProperty = new QStackedWidget(settings);
    // Appends a page to the stack and returns its form. The calls below must follow the order of
    // the operation codes, because ChooseOperation uses the code as the page index.
    const auto page = [&]() {
        auto* widget = new QWidget(pcProperty);
        pcProperty->addWidget(widget);
        return new QFormLayout(widget);
    };
    GroupOperationSettings& memory = GroupOperationMemory();
    QFormLayout* rename = page();
    auto* renameMode = new QComboBox(this);
    renameMode->addItem(tr("Поиск и замена"));
    rename->addRow(tr("Tип изменения"), renameMode);
    edRenameSearch = new QLineEdit(Q(memory.RenameSearch), this);
    edRenameReplace = new QLineEdit(Q(memory.RenameReplace), this);
    rename->addRow(tr("Строка поиска"), edRenameSearch);
    rename->addRow(tr("Строка замены"), edRenameReplace);
    QFormLayout* comments = page();
    cbCommentMode = new QComboBox(this);
    // The position in this list is the stored CommentMode, so the order of the entries is fixed.
    for (const char* mode : {"Поиск и замена", "Вставить в начале", "Вставить в конце"}) cbCommentMode->addItem(tr(mode));
    cbCommentMode->setCurrentIndex(memory.CommentMode);
    comments->addRow(tr("Tип изменения"), cbCommentMode);
    edCommentSearch = new QLineEdit(Q(memory.CommentSearch), this);
    edCommentReplace = new QLineEdit(Q(memory.CommentReplace), this);
    comments->addRow(tr("Строка поиска"), edCommentSearch);
    comments->addRow(tr("Строка замены"), edCommentReplace);
    // Modes 1 and 2 insert one text: the replacement row goes.
    const auto commentRows = [this, comments] {
        const bool replace = cbCommentMode->currentIndex() == 0;
        comments->setRowVisible(edCommentReplace, replace);
        // labelForField returns a plain QWidget, so the caption is set through the "text" property
        // instead of a cast to QLabel.
        comments->labelForField(edCommentSearch)->setProperty(
            "text", Q(services_.TranslateText(replace ? "Строка поиска" : "Строка")));
    };
    connect(cbCommentMode, &QComboBox::currentIndexChanged, this, commentRows);
    // The remembered mode was set before the connection existed, so the rows are brought in line
    // with it once by hand.
    commentRows();
    QFormLayout* types = page();
    cbDataType = Choices(this, GroupDataTypeNames());
    cbDataType->setCurrentIndex(memory.DataTypeIndex);
    types->addRow(tr("Тип данных"), cbDataType);
    QFormLayout* access = page();
    cbAccess = Choices(this, GroupAccessNames());
    cbAccess->setCurrentIndex(memory.AccessIndex);
    access->addRow(tr("Тип доступа"), cbAccess);
    QFormLayout* edit = page();
    for (int i = 0; i < 4; ++i) {
        // Index 1 has to stay "true": the line below and ReadSettings both translate between index
        // and flag that way.
        cbEdit[i] = Choices(this, {"false", "true"});
        cbEdit[i]->setCurrentIndex(memory.EditPermissions[size_t(i)] ? 1 : 0);
        edit->addRow(GroupEditNames[i], cbEdit[i]);
    }
    settingsLayout->addWidget(pcProperty);
    btnApply = new QPushButton(tr("Применить"), settings);
    btnApply->setObjectName("btnApply");
    settingsLayout->addWidget(btnApply);
    lower->addWidget(settings, 1);
    layout->addLayout(lower);

    auto* bottom = new QHBoxLayout;
    btnYes = new QPushButton(tr("Готово"), this);
    btnYes->setObjectName("btnYes");
    btnNo = new QPushButton(tr("Отмена"), this);
    btnNo->setObjectName("btnNo");
    bottom->addStretch();
    bottom->addWidget(btnYes);
    bottom->addWidget(btnNo);
    layout->addLayout(bottom);

    filling_ = true;
    std::vector<QTreeWidgetItem*> parents;
    for (TreeNode* node : work_.Items()) {
        const int level = node->Level();
        // Keeps the ancestors of the current node: at level 3 two entries remain and the item goes
        // under the level 2 one, while levels 0 and 1 give top-level items. This relies on
        // pre-order without skipped levels, as a resize that grew the vector would add null
        // parents.
        parents.resize(size_t(std::max(0, level - 1)));
        auto* item = parents.empty() ? new QTreeWidgetItem(tvTags) : new QTreeWidgetItem(parents.back());
        item->setText(0, Q(node->Properties().Value("FullNameInTree")));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The box is drawn only once the item has a check state, so the flag above is not enough.
        item->setCheckState(0, Qt::Unchecked);
        items_.push_back(item);
        parents.push_back(item);
    }
    tvTags->expandAll();
    filling_ = false;
    connect(tvTags, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (column == 0) ItemChanged(item);
    });
    connect(rgrProp, &QButtonGroup::idClicked, this, [this](int id) { ChooseOperation(id); });
    connect(btnApply, &QPushButton::clicked, this, [this] { ApplyOperation(); });
    // Writes back what was applied with "Применить". Parameters edited since then are remembered
    // for the next opening but do not change any tag.
    connect(btnYes, &QPushButton::clicked, this, [this] {
        ReadSettings();
        work_.WriteBack(tree_);
        accept();
    });
    // The copies are dropped with the dialog, yet the parameters are kept here too.
    connect(btnNo, &QPushButton::clicked, this, [this] {
        ReadSettings();
        reject();
    });
    // Comes last because it needs the radio buttons, the pages and the filled item list.
    ChooseOperation(memory.LastOperation);
}

// Switches radio button, page, second column and remembered operation together. It also serves the
// constructor, and since setChecked does not emit idClicked, the call does not come back here.
void TfrmCopyGroup::ChooseOperation(int operation) {
    // A code outside 0 to 4 falls back to renaming, and the fallback is what gets remembered.
    if (operation < 0 || operation > 4) operation = 0;
    rgrProp->button(operation)->setChecked(true);
    pcProperty->setCurrentIndex(operation);
    GroupOperationMemory().LastOperation = operation;
    tvTags->setHeaderLabels({Q(services_.TranslateText("Теги")), Q(services_.TranslateText(ColumnCaptions[operation]))});
    FillTexts();
    // 300 wide at least, wider when a tag's full name needs it, so its own name shows.
    tvTags->resizeColumnToContents(0);
    tvTags->setColumnWidth(0, std::max(300, tvTags->columnWidth(0)));
}

// Carries the fields of every page, not just the visible one, into the memory. LastOperation is
// left alone, as ChooseOperation has already stored it.
void TfrmCopyGroup::ReadSettings() {
    GroupOperationSettings& s = GroupOperationMemory();
    s.RenameSearch = edRenameSearch->text().toStdString();
    s.RenameReplace = edRenameReplace->text().toStdString();
    s.CommentMode = cbCommentMode->currentIndex();
    s.CommentSearch = edCommentSearch->text().toStdString();
    s.CommentReplace = edCommentReplace->text().toStdString();
    s.DataTypeIndex = cbDataType->currentIndex();
    s.AccessIndex = cbAccess->currentIndex();
    for (int i = 0; i < 4; ++i) s.EditPermissions[size_t(i)] = cbEdit[i]->currentIndex() == 1;
}

void TfrmCopyGroup::ApplyOperation() {
    // Has to precede Apply, which takes its parameters from the memory and not from the fields.
    ReadSettings();
    work_.Apply(GroupOperationMemory().LastOperation, GroupOperationMemory());
    FillTexts();
}

// Reloads both columns from the copies; the name column is included so that a rename shows.
// setText emits itemChanged, and filling_ keeps those signals from being taken for a user's tick.
void TfrmCopyGroup::FillTexts() {
    filling_ = true;
    const int operation = GroupOperationMemory().LastOperation;
    for (size_t i = 0; i < items_.size(); ++i) {
        const TreeNode* node = work_.Items()[i];
        items_[i]->setText(0, Q(node->Properties().Value("FullNameInTree")));
        items_[i]->setText(1, Q(work_.ColumnText(node, operation)));
    }
    filling_ = false;
}

// Passes a click on to the work, then redraws every box from it. One click can alter boxes above
// and below: ticking the last unticked tag of a container ticks the container, and clearing one
// tag clears it.
void TfrmCopyGroup::ItemChanged(QTreeWidgetItem* item) {
    if (filling_) return;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i] != item) continue;
        work_.SetChecked(work_.Items()[i], item->checkState(0) == Qt::Checked);
        // Each setCheckState that changes a box emits itemChanged at once and would re-enter this
        // method without the flag.
        filling_ = true;
        for (size_t j = 0; j < items_.size(); ++j)
            items_[j]->setCheckState(0, work_.IsChecked(work_.Items()[j]) ? Qt::Checked : Qt::Unchecked);
        filling_ = false;
        return;
    }
}

bool ShowCopyGroupDialog(ProtocolTree& tree, TreeNode* node, const ProgramServices& services, QWidget* owner) {
    TfrmCopyGroup form(tree, node, services, owner);
    // A coordinate that is still -1 takes the form's present one, whereas the size is restored
    // only when both parts are known.
    if (placement.Left != -1 || placement.Top != -1)
        form.move(placement.Left != -1 ? placement.Left : form.x(), placement.Top != -1 ? placement.Top : form.y());
    if (placement.Width != -1 && placement.Height != -1) form.resize(placement.Width, placement.Height);
    const bool done = form.exec() == QDialog::Accepted;
    // Stored whatever the outcome, so a cancelled dialog also reopens where it was left.
    placement = {form.x(), form.y(), form.width(), form.height()};
    return done;
}

}  // namespace qrv::drivercraft
