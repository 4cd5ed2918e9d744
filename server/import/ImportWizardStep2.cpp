/*
 * Runs the second wizard window, where rows of a CSV file are read, converted, checked and moved
 * into a tag list, by hand or unattended. RunImportStep2 opens the dialog, and its first show
 * queues FormShow, which loads the template, fills the upper list and builds a staging tree for
 * the current device. Moves pass through MoveSelected, and a manual one leaves a snapshot for undo
 * and redo. btnOkClick places the tag rows in the staging tree and transfers that to the main
 * tree. How the step ended is left in the shared context's WizardFinished and WizardCancelled
 * flags, and done() clears the staging data.
 */
#include <QApplication>
#include <QDragEnterEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

#include "import/ConversionProgress.h"
#include "import/ImportReportWindows.h"
#include "import/ImportWizard.h"
#include "import/core/ImportCsvReader.h"
#include "qtapp/ColumnFitter.h"

namespace qrv::import {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
// A drag carries this type with an empty payload. The receiving list goes by the drag's source
// widget, and the rows come from the source list's own model.
constexpr const char* kRowsMime = "application/x-qrv-import-rows";

QFont WizardFont() {
    QFont font("Verdana");
    font.setPixelSize(13);
    font.setBold(false);  // explicit, so a bold group caption does not pass on
    return font;
}

// A size of zero or less falls back to 10 points, as QFont accepts only point sizes above zero.
QFont MenuFont(const config::FontSetting& setting) {
    QFont font(Q(setting.Name));
    font.setPointSize(setting.Size > 0 ? setting.Size : 10);
    return font;
}

QPushButton* SideButton(QWidget* parent, QVBoxLayout* layout) {
    auto* button = new QPushButton(parent);
    button->setFixedSize(116, 26);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one of them by accident.
    button->setAutoDefault(false);
    layout->addWidget(button);
    return button;
}

// Qt hands a parent's font down to its children, hence the separate font for the content. Adding
// the content to the layout also makes the group its new parent.
QGroupBox* BoldGroup(QWidget* parent, QWidget* content) {
    auto* group = new QGroupBox(parent);
    QFont bold = group->font();
    bold.setBold(true);
    group->setFont(bold);
    content->setFont(WizardFont());
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(content);
    return group;
}

// One half of the splitter: a panel 130 wide with two side buttons beside
// a list in its bold group.
struct TListHalf {
    // These pointers own nothing: the widgets belong to the Qt parent chain under the splitter, so
    // the struct may be copied and dropped.
    QWidget* Half;
    QPushButton* First;
    QPushButton* Second;
    TImportRowsView* List;
};

TListHalf AddListHalf(QSplitter* splitter, const char* listName, const char* groupName) {
    TListHalf made;
    made.Half = new QWidget(splitter);
    auto* row = new QHBoxLayout(made.Half);
    auto* panel = new QWidget(made.Half);
    panel->setFixedWidth(130);
    auto* buttons = new QVBoxLayout(panel);
    made.First = SideButton(panel, buttons);
    made.Second = SideButton(panel, buttons);
    buttons->addStretch(1);
    made.List = new TImportRowsView(made.Half);
    made.List->setObjectName(listName);
    auto* group = BoldGroup(made.Half, made.List);
    group->setObjectName(groupName);
    row->addWidget(panel);
    // With stretch 1 the list group takes the spare width while the button panel stays at its
    // fixed 130.
    row->addWidget(group, 1);
    return made;
}

}  // namespace

// A row may have fewer cells than there are columns: with 3 cells, column 3 gives an empty string.
// The casts to size_t turn a negative row or column into a huge number, so the one comparison
// covers both ends.
QVariant TImportRowsModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || size_t(index.row()) >= Rows.size()) return {};
    const auto& cells = Rows[size_t(index.row())].Cells;
    return size_t(index.column()) < cells.size() ? Q(cells[size_t(index.column())]) : QString();
}

QVariant TImportRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || size_t(section) >= Captions.size()) return {};
    return Q(Captions[size_t(section)]);
}

// The invalid index stands for the empty area outside the rows, which can take a drop but has
// nothing to select or drag.
Qt::ItemFlags TImportRowsModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

QStringList TImportRowsModel::mimeTypes() const { return {kRowsMime}; }

// The indexes are ignored because the receiver works from the source list's selection. An object
// must still be returned, since Qt starts no drag when this gives null; the drag then owns it.
QMimeData* TImportRowsModel::mimeData(const QModelIndexList&) const {
    auto* mime = new QMimeData;
    mime->setData(kRowsMime, {});
    return mime;
}

TImportRowsView::TImportRowsView(QWidget* parent) : QTreeView(parent), model_(new TImportRowsModel(this)) {
    setModel(model_);
    setRootIsDecorated(false);
    // Lets the tree view measure one row and use that height for the others, which matters for
    // long CSV files.
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemsExpandable(false);
    // Titles and the cells of the shown rows whole, as rows are filled in.
    new qtapp::TColumnFitter(*this);
}

// Copies the view's selection into the Selected flags of the rows. Moves work on the flags, so
// this has to run before them; WriteSelection goes the other way.
void TImportRowsView::ReadSelection() {
    for (size_t i = 0; i < model_->Rows.size(); ++i)
        model_->Rows[i].Selected = selectionModel()->isRowSelected(int(i), {});
}

// Selects in the view the rows whose flag is set, as ranges instead of one by one, which keeps the
// selection small when thousands of neighbouring rows are chosen. At least one column is assumed,
// so the right edge is column 0 and not -1 while the model has no columns.
void TImportRowsView::WriteSelection() {
    QItemSelection selection;
    const int columns = std::max(1, model_->columnCount());
    for (size_t i = 0; i < model_->Rows.size();) {
        if (!model_->Rows[i].Selected) {
            ++i;
            continue;
        }
        // Extends the range over neighbouring selected rows: the flags 1, 1, 0, 1 give the ranges
        // 0 to 1 and 3 to 3.
        size_t end = i;
        while (end + 1 < model_->Rows.size() && model_->Rows[end + 1].Selected) ++end;
        selection.select(model_->index(int(i), 0), model_->index(int(end), columns - 1));
        i = end + 1;
    }
    // ClearAndSelect replaces the old selection, so with no flag set the view ends up with nothing
    // selected.
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

// Call this after changing Rows, so that the view takes up the new content. The flags in the rows,
// not the view's former selection, decide what is selected afterwards.
void TImportRowsView::Refill() {
    model_->Reset();
    WriteSelection();
}

// Counts what is selected in the view now, which can differ from the Selected flags until
// ReadSelection has run.
int TImportRowsView::SelectedCount() const { return int(selectionModel()->selectedRows().size()); }

// Only a drag that began in the AcceptsFrom widget is taken. With AcceptsFrom unset each drag is
// refused, so a list is no drop target until it is paired.
void TImportRowsView::dragEnterEvent(QDragEnterEvent* event) {
    if (AcceptsFrom && event->source() == AcceptsFrom) event->acceptProposedAction();
    else event->ignore();
}

void TImportRowsView::dragMoveEvent(QDragMoveEvent* event) {
    if (AcceptsFrom && event->source() == AcceptsFrom) event->acceptProposedAction();
    else event->ignore();
}

void TImportRowsView::dropEvent(QDropEvent* event) {
    if (!AcceptsFrom || event->source() != AcceptsFrom) {
        event->ignore();
        return;
    }
    // A drop below the last row finds no index and is passed on as nullopt; a drop on the fourth
    // row passes 3.
    const QModelIndex at = indexAt(event->position().toPoint());
    event->acceptProposedAction();
    if (OnDrop) OnDrop(at.isValid() ? std::optional<size_t>(size_t(at.row())) : std::nullopt);
}

void RunImportStep2(TImportContext& context, const std::string& templateText, const std::string& displayName,
                    const std::string& csvPath, bool automatic) {
    (void)displayName;
    // A non-empty text means the step can't open: it is shown through the host, if that has a way
    // to show it, and the function returns before any window exists.
    const std::string refusal =
        Step2OpeningError(context.State.DefaultTemplateEntry, templateText, context.Translator());
    if (!refusal.empty()) {
        if (context.Host.ShowServerMessage) context.Host.ShowServerMessage(refusal);
        return;
    }
    auto form = std::make_unique<TfrmImportFromCSVST2>(context, templateText, csvPath, automatic);
    // The constructor has already centred the window, so a remembered place overrides that. An
    // automatic run forgets the place before and after, so the geometry of a window that was not
    // on screen isn't used for a later manual run.
    TWindowPlace& place = context.State.Step2Place;
    if (automatic) place.Forget();
    else if (place.Remembered()) form->setGeometry(place.Left, place.Top, place.Width, place.Height);
    RunModalLoop(*form);
    if (automatic) {
        place.Forget();
    } else {
        // The form is closed but still exists here, so its last geometry can be read for the next
        // opening.
        const QRect shown = form->geometry();
        place = {shown.left(), shown.top(), shown.width(), shown.height()};
    }
}

// Builds the widgets and their connections. The button and group texts, the template and the rows
// follow in FormShow.
TfrmImportFromCSVST2::TfrmImportFromCSVST2(TImportContext& context, const std::string& templateText,
                                           const std::string& csvPath, bool automatic)
    : QDialog(nullptr), context_(context), templateText_(templateText), csvPath_(csvPath), automatic_(automatic) {
    setObjectName("frmImportFromCSVST2");
    setFont(WizardFont());
    resize(890, 680);
    // The dialog still gets its show event, and so runs FormShow, but stays invisible.
    if (automatic) setAttribute(Qt::WA_DontShowOnScreen);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    Splitter = new QSplitter(Qt::Vertical, this);
    Splitter->setHandleWidth(5);
    const TListHalf upper = AddListHalf(Splitter, "lvCSV", "grbCSV");
    btnSelectAll = upper.First;
    btnMove = upper.Second;
    // The buttons disabled here are enabled by Timer1Timer. An automatic run doesn't start that
    // timer and calls the click handlers directly.
    btnMove->setEnabled(false);
    lvCSV = upper.List;
    lvCSV->setDragEnabled(true);
    lvCSV->setDragDropMode(QAbstractItemView::DragOnly);

    const TListHalf lower = AddListHalf(Splitter, "lvTags", "grbTags");
    btnUndo = lower.First;
    btnRedo = lower.Second;
    btnUndo->setEnabled(false);
    btnRedo->setEnabled(false);
    lvTags = lower.List;
    lvTags->setAcceptDrops(true);
    lvTags->setDragDropMode(QAbstractItemView::DropOnly);
    lvTags->AcceptsFrom = lvCSV;
    lvTags->OnDrop = [this](std::optional<size_t> row) { lvTagsDragDrop(row); };
    // Adding a widget that is already in the splitter moves it to the end, so these two calls fix
    // the order: CSV list above, tag list below.
    Splitter->addWidget(upper.Half);
    Splitter->addWidget(lower.Half);
    // The upper half gets 264 and the lower one 680 - 264 - 55 - 20 = 341, where 680 is the window
    // height and 55 that of the bottom bar.
    Splitter->setSizes({264, 680 - 264 - 55 - 20});
    layout->addWidget(Splitter, 1);

    auto* bottom = new QWidget(this);
    bottom->setFixedHeight(55);
    auto* bottomRow = new QHBoxLayout(bottom);
    bottomRow->addStretch(1);
    // The loop fills the three members through their addresses and so also sets the order on
    // screen: OK, Back, No.
    for (QPushButton** b : {&btnOk, &btnBack, &btnNo}) {
        *b = new QPushButton(bottom);
        (*b)->setFixedSize(97, 25);
        (*b)->setAutoDefault(false);
        bottomRow->addWidget(*b);
    }
    btnOk->setEnabled(false);
    layout->addWidget(bottom);
    layout->addWidget(new QStatusBar(this));

    pupmlvCSV = new QMenu(this);
    pupmlvCSV->setFont(MenuFont(context_.Host.Fonts.ContextMenu));
    connect(pupmlvCSV->addAction("Select All"), &QAction::triggered, this, [this] { btnSelectAllClick(); });
    connect(pupmlvCSV->addAction("Unselect All"), &QAction::triggered, this, [this] { pupmiUnselectAllClick(); });
    popupmlvTag = new QMenu(this);
    popupmlvTag->setFont(MenuFont(context_.Host.Fonts.ContextMenu));
    connect(popupmlvTag->addAction("SelectAll"), &QAction::triggered, this, [this] { SelectAll1Click(); });
    lvCSV->setContextMenuPolicy(Qt::CustomContextMenu);
    lvTags->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the point comes in viewport coordinates, so it is the viewport that has to
    // map it to the screen.
    connect(lvCSV, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pupmlvCSV->popup(lvCSV->viewport()->mapToGlobal(p)); });
    connect(lvTags, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { popupmlvTag->popup(lvTags->viewport()->mapToGlobal(p)); });

    connect(btnSelectAll, &QPushButton::clicked, this, [this] { btnSelectAllClick(); });
    connect(btnMove, &QPushButton::clicked, this, [this] { btnMoveClick(); });
    connect(btnUndo, &QPushButton::clicked, this, [this] { btnUndoClick(); });
    connect(btnRedo, &QPushButton::clicked, this, [this] { btnRedoClick(); });
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnBack, &QPushButton::clicked, this, [this] { btnBackClick(); });
    connect(btnNo, &QPushButton::clicked, this, [this] { btnNoClick(); });
    // Button states are polled, not pushed, so they can lag behind a change by up to half a
    // second.
    Timer1.setInterval(500);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    if (screen()) move(screen()->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

// Covers a form destroyed without passing through done(); otherwise the panel would stay on the
// main form and the wait cursor would remain. After done() this call finds no panel and does
// nothing.
TfrmImportFromCSVST2::~TfrmImportFromCSVST2() { RemoveImportProgress(); }

void TfrmImportFromCSVST2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!testAttribute(Qt::WA_DontShowOnScreen)) context_.ShownOnScreen.push_back(objectName().toStdString());
    // Show events can come again, for example after minimising, and a second FormShow would read
    // the file anew and discard the moved rows.
    if (!firstShow_) return;
    firstShow_ = false;
    // The show handler's work runs once the window stands.
    QTimer::singleShot(0, this, [this] { FormShow(); });
}

// The report borrows the translator and its progress callback captures this dialog, so it must not
// be kept beyond the dialog's life.
TImportReport TfrmImportFromCSVST2::Report() {
    TImportReport report;
    report.Translator = &context_.Translator();
    report.ShowServerMessage = context_.Host.ShowServerMessage;
    report.Progress = [this](const std::string& text, int total, int current) {
        UpdateImportProgress(text, total, current);
    };
    return report;
}

// On failure converter_ stays null, which the other methods take as "no template": FormShow then
// reads no file, and selecting and moving do nothing. The import:: prefix is needed because this
// method hides the free function of the same name.
bool TfrmImportFromCSVST2::LoadStep2Template() {
    auto loaded = import::LoadStep2Template(templateText_, context_.Translator());
    if (!loaded) return false;
    rules_ = loaded->Rules;
    // The order matters: the converter is built from rules_, and the cell delegate from the
    // converter.
    converter_ = std::make_unique<TRowConverter>(rules_, context_.Host.RunConvertScript);
    lvCSV->setItemDelegate(new TImportCsvCellDelegate(*converter_, lvCSV));
    lvCSV->Model()->Captions = loaded->CsvCaptions;
    lvTags->Model()->Captions = loaded->TagCaptions;
    lvCSV->Refill();
    lvTags->Refill();
    // The field list lives in the shared state, so names from an earlier pass have to go first.
    // btnOkClick reads the names back, and done() frees them.
    config::TemplateFieldList& fields = context_.State.TemplateFields;
    fields.ClearTemplateFields();
    for (const std::string& name : loaded->FurtherFields) fields.AddTemplateField(name);
    return true;
}

// Runs from the event queue after the first show, so the window may already be closed when it
// starts. The order is template, file, conversion, display, staging tree and check, as each stage
// uses the one before.
void TfrmImportFromCSVST2::FormShow() {
    if (closed_) return;
    auto t = [this](const char* literal) { return Q(context_.T(literal)); };
    setWindowTitle(t("Мастер импорта. 2 из 3 . Выбор cтрок для импорта."));
    findChild<QGroupBox*>("grbCSV")->setTitle(t("Файл CSV"));
    findChild<QGroupBox*>("grbTags")->setTitle(t("Теги"));
    btnSelectAll->setText(t("Выделить"));
    btnMove->setText(t("Переместить"));
    btnUndo->setText(t("Отменить "));
    btnRedo->setText(t("Вернуть "));
    btnOk->setText(t("Готово"));
    btnBack->setText(t("Назад"));
    btnNo->setText(t("Отмена"));
    context_.ProcessAppMessages();
    LoadStep2Template();
    context_.ProcessAppMessages();
    if (automatic_) ShowImportProgress(0);
    lvTags->Model()->Rows.clear();
    TImportRows csvRows;
    // Without a converter the read is skipped. In a manual run the first tick of Timer1 picks up
    // BackFlag and returns to the previous step.
    if (!converter_ || !ReadImportCsv(csvPath_, context_.State.ImportDelimiterText, rules_, csvRows, Report()))
        BackFlag = true;
    // The rows are shown once converted, so that showing them runs none.
    if (converter_ && !ConvertRows(csvRows)) return;
    lvCSV->Model()->Rows = std::move(csvRows);
    lvCSV->Refill();
    lvTags->Refill();
    context_.ProcessAppMessages();
    config::TreeNode* device = context_.Host.CurrentTreeNode ? context_.Host.CurrentTreeNode() : nullptr;
    // Tags are placed in this separate tree first, so the main tree stays untouched until
    // btnOkClick transfers the result.
    stagingDevice_ = BuildStagingTree(staging_, device);
    // This is the base state that undo can return to, so it is taken only once the rows are in the
    // list.
    if (!automatic_) PushSnapshot();
    if (automatic_) ShowImportProgress(int(lvCSV->Model()->Rows.size()));
    context_.ProcessAppMessages();
    if (converter_) {
        checkEntries_ = CheckCsvRows(lvCSV->Model()->Rows, *converter_, Report());
        if (!checkEntries_.empty())
            ShowCheckErrors(automatic_ ? nullptr : this, checkEntries_, context_.Translator());
    }
    // Event processing above can have closed the window. done() has then stopped Timer1 and
    // emptied the staging tree, and neither the timer nor the automatic step may start again.
    if (closed_) return;
    if (automatic_) QTimer::singleShot(0, this, [this] { AutoImportStep(); });
    else Timer1.start();
}

// Runs the conversions still outstanding for these rows and returns true at once when there are
// none. A false return means the dialog has already been closed as cancelled, so the caller must
// stop there.
bool TfrmImportFromCSVST2::ConvertRows(const TImportRows& rows) {
    TImportWizardHost& host = context_.Host;
    std::vector<TPendingConversion> pending = converter_->PendingConversions(rows);
    if (pending.empty()) return true;
    // The host's own session is used if it offers one, otherwise its RunConvertScript is wrapped
    // in a session.
    TConversionPass pass(std::move(pending),
                         host.MakeConvertSession ? host.MakeConvertSession() : RunnerSession(host.RunConvertScript),
                         host.ConversionDeadline);
    const TConversionPassState outcome = RunConversionPass(automatic_ ? nullptr : this, pass, context_.Translator());
    // Stored before the outcome is looked at, so values already worked out are kept even when the
    // pass was broken off.
    pass.RememberResults(*converter_);
    if (outcome == TConversionPassState::Finished) return true;
    if (outcome == TConversionPassState::PastDeadline)
        context_.Message("Преобразование значений не уложилось в отведённое импорту время, импорт отменён");
    btnNoClick();
    return false;
}

void TfrmImportFromCSVST2::PushSnapshot() {
    ring_.PushWizardSnapshot(SAVE_STATE_ST2{lvCSV->Model()->Rows, lvTags->Model()->Rows});
}

// A null snapshot means there is nothing to go back or forward to, and the lists stay as they are.
// The selection flags saved with the rows are cleared, because Refill would otherwise select those
// rows again.
void TfrmImportFromCSVST2::Restore(const SAVE_STATE_ST2* snapshot) {
    if (!snapshot) return;
    lvCSV->Model()->Rows = snapshot->CsvRows;
    lvTags->Model()->Rows = snapshot->TagRows;
    for (auto* rows : {&lvCSV->Model()->Rows, &lvTags->Model()->Rows})
        for (TImportRow& row : *rows) row.Selected = false;
    lvCSV->Refill();
    lvTags->Refill();
}

void TfrmImportFromCSVST2::Timer1Timer() {
    btnUndo->setEnabled(ring_.CanUndo());
    btnRedo->setEnabled(ring_.CanRedo());
    const bool hasRows = !lvCSV->Model()->Rows.empty();
    btnSelectAll->setEnabled(hasRows);
    btnMove->setEnabled(hasRows && lvCSV->SelectedCount() > 0);
    btnOk->setEnabled(!lvTags->Model()->Rows.empty());
    // The flag is cleared before the click handler runs, so the step back happens once.
    if (BackFlag) {
        BackFlag = false;
        btnBackClick();
    }
}

void TfrmImportFromCSVST2::btnSelectAllClick() {
    if (!converter_) return;
    SelectRowsWithoutErrors(lvCSV->Model()->Rows, *converter_);
    lvCSV->WriteSelection();
}

void TfrmImportFromCSVST2::pupmiUnselectAllClick() { lvCSV->clearSelection(); }

void TfrmImportFromCSVST2::SelectAll1Click() { lvTags->selectAll(); }

// Shared by the button, the drop and the automatic run. Selected rows with errors lose their flag
// and stay in the CSV list: of three selected rows with one faulty, two are moved.
void TfrmImportFromCSVST2::MoveSelected(bool drop, std::optional<size_t> targetRow) {
    if (!converter_) return;
    lvCSV->ReadSelection();
    TImportRows& csv = lvCSV->Model()->Rows;
    TImportReport report = Report();
    const char* caption = drop ? "Импорт тегов" : "Перенос тегов";
    const int total = int(csv.size());
    bool any = false;
    for (size_t i = 0; i < csv.size(); ++i) {
        // Progress is reported on each 200th row: 450 rows give 0, 200 and 400 here, then 450
        // after the loop.
        if (i % 200 == 0) report.Step(caption, total, int(i));
        if (!csv[i].Selected) continue;
        if (converter_->RowHasErrors(csv[i])) csv[i].Selected = false;
        else any = true;
    }
    report.Step(caption, total, total);
    // Nothing can be moved. The cleared flags go back to the view and no snapshot is taken, so
    // undo gains no step without a change.
    if (!any) {
        lvCSV->WriteSelection();
        return;
    }
    TImportRows& tags = lvTags->Model()->Rows;
    // The automatic run moves the rows as shown. A manual move converts them and lists those that
    // failed, and only a drop passes a target row.
    if (automatic_ && !drop) {
        MoveRowsAsShown(csv, tags, report);
    } else {
        const TImportRows failed = MoveRowsConverted(csv, tags, *converter_, drop ? targetRow : std::nullopt, report);
        if (!failed.empty()) ShowConversionFailures(automatic_ ? nullptr : this, converter_->Captions(), failed);
    }
    lvCSV->Refill();
    lvTags->Refill();
    if (!automatic_ || drop) PushSnapshot();
}

void TfrmImportFromCSVST2::btnMoveClick() { MoveSelected(false, std::nullopt); }
void TfrmImportFromCSVST2::lvTagsDragDrop(std::optional<size_t> targetRow) { MoveSelected(true, targetRow); }

void TfrmImportFromCSVST2::btnUndoClick() { Restore(ring_.UndoWizardSnapshot()); }
void TfrmImportFromCSVST2::btnRedoClick() { Restore(ring_.RedoWizardSnapshot()); }

// Places the tag rows in the staging tree, then transfers its device node to the main tree.
// Without a current device, a staging device or a main tree this part is skipped, and the dialog
// still closes as finished.
void TfrmImportFromCSVST2::btnOkClick() {
    TImportWizardHost& host = context_.Host;
    config::TreeNode* device = host.CurrentTreeNode ? host.CurrentTreeNode() : nullptr;
    SetImportProgressText(context_.T("Создание дерева тегов"));
    if (device && stagingDevice_ && host.MainTree) {
        TPlacementContext placement;
        placement.Tree = &staging_;
        placement.Records = &stagingRecords_;
        placement.ProtocolName = context_.State.ImportProtocolName;
        placement.DeviceName = context_.State.ImportDeviceName;
        placement.DeviceType = device->Properties().Value("TypeDevice");
        placement.Device = &device->Properties();
        placement.FindPluginDeviceDescription = host.FindPluginDeviceDescription;
        const config::TemplateFieldList& fields = context_.State.TemplateFields;
        for (int i = 0; i < fields.GetTemplateFieldCount(); ++i)
            placement.TemplateFields.push_back(fields.GetTemplateFieldName(i));
        if (host.GetNeedReadArchiveText) placement.NeedReadArchive = host.GetNeedReadArchiveText("_needreadarchive_");
        placement.Policy = TPlacementPolicy::StepTwo();
        placement.Report = Report();
        ShowImportProgress(int(lvTags->Model()->Rows.size()));
        ImportAllTagRows(placement, stagingDevice_, lvTags->Model()->Rows);
        lvTags->Refill();
        SetImportProgressText(context_.T("Перенос тегов в дерево сервера"));
        TransferStagingDevice(*host.MainTree, device, stagingDevice_, host.Transfer);
    }
    // The flags are set before accept(), which ends in done() and lets the modal loop return.
    context_.State.WizardFinished = true;
    context_.State.WizardCancelled = false;
    accept();
}

// Both flags false means a return to the previous step. The dialog is accepted here as it is for
// OK, so only the flags tell the two apart.
void TfrmImportFromCSVST2::btnBackClick() {
    context_.State.WizardFinished = false;
    context_.State.WizardCancelled = false;
    accept();
}

void TfrmImportFromCSVST2::btnNoClick() {
    context_.State.WizardCancelled = true;
    context_.State.WizardFinished = false;
    reject();
}

// Does the user's three clicks in turn. Each needs the one before: the selection feeds the move,
// and the move fills the tag rows that OK imports.
void TfrmImportFromCSVST2::AutoImportStep() {
    if (closed_) return;
    btnSelectAllClick();
    btnMoveClick();
    btnOkClick();
}

// Both accept() and reject() end here. closed_ is set first so that a FormShow or AutoImportStep
// still in the queue returns at once, and the records are cleared before the tree whose nodes they
// point into.
void TfrmImportFromCSVST2::done(int result) {
    closed_ = true;
    Timer1.stop();
    stagingRecords_.clear();
    staging_.Clear();
    stagingDevice_ = nullptr;
    context_.State.TemplateFields.FreeTemplateFields();
    RemoveImportProgress();
    QDialog::done(result);
}

void TfrmImportFromCSVST2::ShowImportProgress(int count) {
    if (!automatic_) return;
    const std::string text = ImportProgressCountText(count, context_.Translator());
    SetImportProgressText(text);
}

// Creates the panel on first use, as a child of the host's main form because the dialog itself is
// off screen. The wait cursor is set together with the panel and must be taken back once, in
// RemoveImportProgress. Without a main form the text still goes to ProgressShown.
void TfrmImportFromCSVST2::SetImportProgressText(const std::string& text) {
    if (!automatic_) return;
    if (!panel_ && context_.Host.MainForm) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        panel_ = new QWidget(context_.Host.MainForm);
        panel_->setObjectName("ImportProgressPanel");
        panel_->setAutoFillBackground(true);
        QPalette palette = panel_->palette();
        palette.setColor(QPalette::Window, QColor(169, 211, 198));
        panel_->setPalette(palette);
        QFont font("Arial");
        font.setPointSize(kProgressFontSize);
        panel_->setFont(font);
        panelLabel_ = new QLabel(panel_);
        panelLabel_->setFont(font);
        panelLabel_->setAlignment(Qt::AlignCenter);
        panel_->show();
    }
    if (panel_) {
        const int width = ImportProgressPanelWidth(text);
        panelLabel_->setText(Q(text));
        if (panel_->width() != width || panel_->height() != kProgressPanelHeight) {
            panel_->resize(width, kProgressPanelHeight);
            panel_->move(this->width() / 2 - width / 2, this->height() / 2 - kProgressPanelHeight / 2);
            // The label keeps 20 free on each side: a panel 300 wide gives a label 260 wide.
            panelLabel_->setGeometry(20, 0, width - 40, kProgressPanelHeight);
        }
        panel_->raise();
        // repaint() draws at once, where update() would wait for the event loop that a long import
        // holds up.
        panel_->repaint();
    }
    if (context_.Host.ProgressShown) context_.Host.ProgressShown(text);
    context_.ProcessAppMessages();
}

void TfrmImportFromCSVST2::UpdateImportProgress(const std::string& caption, int total, int current) {
    // With a main form but no panel, a step is dropped, so that a late report can't bring back a
    // removed panel and its wait cursor. Without a main form there is no panel at all, and the
    // step passes through to ProgressShown.
    if (!automatic_ || (!panel_ && context_.Host.MainForm)) return;
    SetImportProgressText(ImportProgressStepText(caption, total, current));
}

void TfrmImportFromCSVST2::RemoveImportProgress() {
    if (!panel_) return;
    // The parent is fetched before the panel is deleted, since it is needed afterwards to repaint
    // the uncovered area.
    QWidget* parent = panel_->parentWidget();
    delete panel_;
    panel_ = nullptr;
    panelLabel_ = nullptr;
    QApplication::restoreOverrideCursor();
    if (parent) parent->update();
}

}  // namespace qrv::import
