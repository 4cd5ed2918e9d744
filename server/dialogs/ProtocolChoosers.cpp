/*
 * Builds the modal list dialogs in which the user picks a protocol, a device, subdevices or a
 * single tag. A shared base form lays out the two-column list and the two buttons; the derived
 * forms fill the rows, connect the signals and decide what Yes means. Rows are identified by their
 * position in the list, which has to match the vector they came from. The functions that run a
 * form keep it on the stack and read the answer from its public members, from the caller's vector
 * or from the dialogs context once the modal loop ends.
 */
#include "dialogs/ProtocolChoosers.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace qrv::dialogs {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Leaves the list empty, Yes disabled and no signal connected. A derived constructor adds its rows
// first and connects afterwards, so filling the list does not call its click handlers.
TProtocolListForm::TProtocolListForm(TDialogsContext& context, TDialogPlacement& placement,
                                     std::string helpTopic, QSize clientSize, const char* caption,
                                     const char* groupCaption, const char* nameColumn, const char* yesCaption,
                                     const char* noCaption)
    : TDialogFrame(context.Host, placement, std::move(helpTopic)), context_(context) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont font("Verdana");
    font.setPixelSize(13);
    setFont(font);
    resize(clientSize);
    auto* layout = new QVBoxLayout(this);
    grbProtocol = new QGroupBox(this);
    grbProtocol->setObjectName("grbProtocol");
    auto* groupLayout = new QVBoxLayout(grbProtocol);
    lvProtocol = new QTreeWidget(grbProtocol);
    lvProtocol->setObjectName("lvProtocol");
    lvProtocol->setRootIsDecorated(false);
    lvProtocol->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvProtocol->setSelectionMode(QAbstractItemView::SingleSelection);
    lvProtocol->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvProtocol->setColumnCount(2);
    lvProtocol->setHeaderLabels({Q(T(nameColumn)), Q(T("Краткое описание"))});
    lvProtocol->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    lvProtocol->header()->setStretchLastSection(true);
    groupLayout->addWidget(lvProtocol);
    layout->addWidget(grbProtocol, 1);
    bottomPanel = new QWidget(this);
    auto* bottom = new QHBoxLayout(bottomPanel);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addStretch(1);
    btYes = new QPushButton(bottomPanel);
    btYes->setObjectName("btYes");
    btYes->setEnabled(false);
    // With auto-default off, Qt does not turn the button into the dialog's default one, which
    // Enter would press by itself.
    btYes->setAutoDefault(false);
    btNo = new QPushButton(bottomPanel);
    btNo->setObjectName("btNo");
    btNo->setAutoDefault(false);
    bottom->addWidget(btYes);
    bottom->addWidget(btNo);
    layout->addWidget(bottomPanel);
    SetCaption(this, caption);
    SetCaption(grbProtocol, groupCaption);
    SetCaption(btYes, yesCaption);
    SetCaption(btNo, noCaption);
}

// The list is in single-selection mode, so the first selected item is the sole one and its
// top-level index equals the index of the source row.
int TProtocolListForm::SelectedRow() const {
    const QList<QTreeWidgetItem*> selected = lvProtocol->selectedItems();
    return selected.isEmpty() ? -1 : lvProtocol->indexOfTopLevelItem(selected.front());
}

void TProtocolListForm::FillRows(const std::vector<TChooserRow>& rows) {
    lvProtocol->clear();
    for (const TChooserRow& row : rows)
        new QTreeWidgetItem(lvProtocol, QStringList{Q(row.Caption), Q(row.Description)});
    // Yes is enabled even for an empty vector. The forms that use this method treat a
    // SelectedRow() of -1 in their Yes handlers as a cancel.
    btYes->setEnabled(true);
    if (lvProtocol->topLevelItemCount() > 0) {
        lvProtocol->setCurrentItem(lvProtocol->topLevelItem(0));
        lvProtocol->topLevelItem(0)->setSelected(true);
    }
}

// Unlike the other choosers, this one keeps no decisions of its own: a click is passed to Chooser,
// and ShowChooserState then copies the resulting state back to the widgets.
TAddNodeAndProtocol::TAddNodeAndProtocol(TDialogsContext& context)
    : TProtocolListForm(context, context.NodeAndProtocolPlacement, "HELP/tandil.chm::/Komanda__Dobavit__protokol_.htm",
                        QSize(580, 532), "Выбор коммуникационного узла и протокола", "Протокол", "Имя протокола",
                        "Да", "Нет"),
      Chooser(context) {
    setFixedSize(580, 532);
    rgrNode = new QGroupBox(this);
    rgrNode->setObjectName("rgrNode");
    rgrNode->setFixedHeight(140);
    rgrNode->setEnabled(false);
    auto* items = new QGridLayout(rgrNode);
    for (int i = 0; i < TNodeAndProtocolChooser::kKindCount; ++i) {
        rgrNodeItems[size_t(i)] = new QRadioButton(Q(TNodeAndProtocolChooser::kKindCaptions[size_t(i)]), rgrNode);
        // The buttons run down the columns, four to a column: index 5 lands in row 5 % 4 = 1,
        // column 5 / 4 = 1.
        items->addWidget(rgrNodeItems[size_t(i)], i % 4, i / 4);
        // The clicked signal comes from the user's action and not from setChecked, so
        // ShowChooserState can set the buttons without coming back here.
        QObject::connect(rgrNodeItems[size_t(i)], &QRadioButton::clicked, this, [this, i] { rgrNodeClick(i); });
    }
    // The casts here and below rely on the base constructor having used a QVBoxLayout for the form
    // and a QHBoxLayout for the bottom panel. Index 1 puts the node group between the list and the
    // buttons.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->insertWidget(1, rgrNode);
    lblNode = new QLabel(bottomPanel);
    lblNode->setObjectName("lblNode");
    // The label takes the room the spacer had, so its text is never cut.
    auto* bottom = static_cast<QHBoxLayout*>(bottomPanel->layout());
    bottom->insertWidget(0, lblNode, 1);
    // Inserting the label at 0 moved the base form's spacer to index 1; its stretch is taken away
    // there.
    bottom->setStretch(1, 0);
    SetCaption(rgrNode, "Коммуникационный узел");
    // The rows are added directly and not through FillRows, which would select the first one and
    // enable Yes before Chooser has been told of a selection.
    for (const TChooserRow& row : Chooser.Rows())
        new QTreeWidgetItem(lvProtocol, QStringList{Q(row.Caption), Q(row.Description)});
    QObject::connect(lvProtocol, &QTreeWidget::itemSelectionChanged, this, [this] { lvProtocolClick(); });
    QObject::connect(btYes, &QPushButton::clicked, this, [this] { btYesClick(); });
    QObject::connect(btNo, &QPushButton::clicked, this, [this] { btNoClick(); });
}

// Runs after each list or radio click. Chooser must have handled the click first, since everything
// shown here is read from it.
void TAddNodeAndProtocol::ShowChooserState() {
    for (int i = 0; i < TNodeAndProtocolChooser::kKindCount; ++i) {
        QRadioButton* item = rgrNodeItems[size_t(i)];
        item->setEnabled(Chooser.KindEnabled(i));
        // Qt refuses to uncheck the checked button of an exclusive group. Exclusivity is lifted
        // for the moment of the change, so that all the buttons can end up clear when
        // SelectedKind() matches no index.
        item->setAutoExclusive(false);
        item->setChecked(Chooser.SelectedKind() == i);
        item->setAutoExclusive(true);
    }
    rgrNode->setVisible(Chooser.KindsVisible());
    lblNode->setVisible(Chooser.KindsVisible());
    rgrNode->setEnabled(Chooser.KindsEnabled());
    lblNode->setText(Q(Chooser.NodeLabel()));
    btYes->setEnabled(Chooser.YesEnabled());
}

void TAddNodeAndProtocol::lvProtocolClick() {
    Chooser.lvProtocolClick(SelectedRow());
    ShowChooserState();
}

void TAddNodeAndProtocol::rgrNodeClick(int item) {
    Chooser.rgrNodeClick(item);
    ShowChooserState();
}

void TAddNodeAndProtocol::btYesClick() {
    // The cursor is restored before the form closes, whatever the chooser answers. A false answer
    // closes the form as a cancel and does not keep it open for another try.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool added = Chooser.btYesClick();
    QApplication::restoreOverrideCursor();
    if (added) accept();
    else reject();
}

std::string ShowAddNodeAndProtocol(TDialogsContext& context, const std::string& preset) {
    TAddNodeAndProtocol form(context);
    // ChosenProtocolName carries the preset in and the choice out, so it has to be set before Run.
    // After a cancel the preset is not returned; the caller gets an empty string.
    form.Chooser.ChosenProtocolName = preset;
    const int result = form.Run();
    return result == QDialog::Accepted ? form.Chooser.ChosenProtocolName : std::string();
}

TAddProtocolDevice::TAddProtocolDevice(TDialogsContext& context, const std::vector<TChooserRow>& rows)
    : TProtocolListForm(context, context.ProtocolDevicePlacement,
                        "HELP/tandil.chm::/Komanda__Dobavit__ustroystvo_.htm", QSize(544, 422), "Выбор устройства",
                        "Устройство", "Имя устройства", "Да", "Нет") {
    btNo->setObjectName("No");
    // Filled before the connections below, so selecting the first row does not yet call
    // lvProtocolClick.
    FillRows(rows);
    QObject::connect(lvProtocol, &QTreeWidget::itemSelectionChanged, this, [this] { lvProtocolClick(); });
    QObject::connect(btYes, &QPushButton::clicked, this, [this] { btYesClick(); });
    QObject::connect(btNo, &QPushButton::clicked, this, [this] { btNoClick(); });
}

void TAddProtocolDevice::btYesClick() {
    // The row is stored before the form closes, because RunDeviceChooser reads ChosenRow after the
    // modal loop. It is an index into the rows passed to the constructor.
    ChosenRow = SelectedRow();
    if (ChosenRow < 0) reject();
    else accept();
}

void TAddProtocolDevice::btNoClick() {
    ChosenRow = -1;
    reject();
}

// The form keeps a reference to the caller's vector, which must outlive it and stay in the same
// order: item i of the list stands for rows[i].
TAddProtocolSubDevice::TAddProtocolSubDevice(TDialogsContext& context, std::vector<TSubDeviceRow>& rows)
    : TProtocolListForm(context, context.ProtocolSubDevicePlacement,
                        "HELP/brelvanopc.chm::/Redaktor_perestanovki_baytov.htm", QSize(544, 422),
                        "Выбор подустройства", "Подустройство", "Имя подустройства", "Готово", "Отмена"),
      rows_(rows) {
    // A style for the rows' lines takes the rows from the style: the selected
    // one needs its highlight back, else its text is drawn white on white.
    setStyleSheet("QTreeWidget::item { border-bottom: 1px solid lightgray; border-right: 1px solid lightgray; }"
                  "QTreeWidget::item:selected { background: palette(highlight); color: palette(highlighted-text); }");
    for (const TSubDeviceRow& row : rows) {
        auto* item = new QTreeWidgetItem(lvProtocol, QStringList{Q(row.Row.Caption), Q(row.Row.Description)});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, row.Ticked ? Qt::Checked : Qt::Unchecked);
    }
    btYes->setEnabled(true);
    if (lvProtocol->topLevelItemCount() > 0) lvProtocol->topLevelItem(0)->setSelected(true);
    // Run once by hand so that Yes matches the initial ticks from the start and not after the
    // first 100 ms.
    Timer1Timer();
    Timer1.setInterval(100);
    QObject::connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1.start();
    QObject::connect(lvProtocol, &QTreeWidget::itemSelectionChanged, this, [this] { lvProtocolClick(); });
    QObject::connect(btYes, &QPushButton::clicked, this, [this] { btYesClick(); });
    QObject::connect(btNo, &QPushButton::clicked, this, [this] { btNoClick(); });
}

// Enables Yes while at least one row is ticked. Ticking a box need not change the selection, so
// the state is polled ten times a second. An empty list gives false.
void TAddProtocolSubDevice::Timer1Timer() {
    bool ticked = false;
    for (int i = 0; i < lvProtocol->topLevelItemCount(); ++i)
        ticked = ticked || lvProtocol->topLevelItem(i)->checkState(0) == Qt::Checked;
    btYes->setEnabled(ticked);
}

void TAddProtocolSubDevice::btYesClick() {
    // The ticks go back to the caller's vector on Yes alone; a cancel leaves it as it was. The
    // loop stops at the shorter of vector and list, so neither is indexed past its end.
    for (size_t i = 0; i < rows_.size() && int(i) < lvProtocol->topLevelItemCount(); ++i)
        rows_[i].Ticked = lvProtocol->topLevelItem(int(i))->checkState(0) == Qt::Checked;
    accept();
}

TAddProtocolTeg::TAddProtocolTeg(TDialogsContext& context, const std::vector<TChooserRow>& rows)
    : TProtocolListForm(context, context.ProtocolTegPlacement, "HELP/brelvanopc.chm::/Redaktor_perestanovki_baytov.htm",
                        QSize(476, 372), "Выбор тега", "Теги", "Имя тега", "Да", "Нет") {
    // Fixes the size that the base constructor had merely set as a starting size.
    setFixedSize(476, 372);
    btNo->setObjectName("No");
    FillRows(rows);
    QObject::connect(lvProtocol, &QTreeWidget::itemSelectionChanged, this, [this] { lvProtocolClick(); });
    QObject::connect(btYes, &QPushButton::clicked, this, [this] { btYesClick(); });
    QObject::connect(btNo, &QPushButton::clicked, this, [this] { btNoClick(); });
}

void TAddProtocolTeg::btYesClick() {
    const int row = SelectedRow();
    if (row < 0) {
        reject();
        return;
    }
    // Reached with a valid row only. The call gets the context and a row number, so the array of
    // tags has to be in the context by then; ShowAddProtocolTeg puts it there.
    AddProtocolTegOfRow(context_, row);
    accept();
}

void TAddProtocolTeg::btNoClick() {
    // Cleared so that ShowAddProtocolTeg, which returns this pointer however the form was closed,
    // gives null after a cancel.
    context_.ChosenSingleTag = nullptr;
    reject();
}

const cJSON* ShowAddProtocolTeg(TDialogsContext& context, const cJSON* singleTags) {
    // The context is prepared before the form exists. Clearing ChosenSingleTag drops the choice of
    // an earlier call, which would otherwise be returned if this one ends without a choice.
    context.ProtocolSingleTags = singleTags;
    context.ChosenSingleTag = nullptr;
    TAddProtocolTeg form(context, BuildDescriptionRows(singleTags));
    form.Run();
    return context.ChosenSingleTag;
}

// Returns an index into rows, or -1 when the user cancels or no row is selected.
int TQtPluginChoosers::RunDeviceChooser(const std::vector<TChooserRow>& rows) {
    TAddProtocolDevice form(context_, rows);
    form.Run();
    return form.ChosenRow;
}

// On true the Ticked flags in rows hold the user's choice; on false they are unchanged.
bool TQtPluginChoosers::RunSubDeviceChooser(std::vector<TSubDeviceRow>& rows) {
    TAddProtocolSubDevice form(context_, rows);
    return form.Run() == QDialog::Accepted;
}

// Compares the first column exactly, including case, and does not look below the direct children.
// An item without children gives true.
bool TreeNodeLacksChildText(const QTreeWidgetItem* node, const QString& text) {
    if (!node) return false;
    for (int i = 0; i < node->childCount(); ++i)
        if (node->child(i)->text(0) == text) return false;
    return true;
}

}  // namespace qrv::dialogs
