/*
 * Runs the bulk settings dialog over a tree of working copies. Working holds the items as a flat
 * list, and rows_ holds one tree row for each at the same index, so an index leads from either
 * side to the other. The check boxes live in the tree widget and are copied into Working just
 * before a commit, an apply or an export, while cell texts go the other way through RepaintTree.
 * Edits in the settings grid reach Panel through ReadSettingsPanel, which a timer, the mouse
 * entering a button and the apply step call. Nothing is committed before btnYesClick.
 */
#include "dialogs/AddDelTegsFromWork.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editors/ScriptEditorForm.h"

namespace qrv::dialogs {

namespace {

Qt::CheckState ToQt(TCheckState state) {
    return state == TCheckState::Checked ? Qt::Checked : state == TCheckState::Mixed ? Qt::PartiallyChecked : Qt::Unchecked;
}

TCheckState FromQt(Qt::CheckState state) {
    return state == Qt::Checked ? TCheckState::Checked
                                : state == Qt::PartiallyChecked ? TCheckState::Mixed : TCheckState::Unchecked;
}

// The size is taken in points, as QFont's constructor does.
QFont FontOf(const config::FontSetting& font) { return QFont(QString::fromStdString(font.Name), font.Size); }

}  // namespace

// BuildForm comes first because the later steps fill the panels it creates. A mode that
// BulkModeInfo does not know stops after it: VST and Grid stay null, rows_ stays empty and the
// timer never starts, which is why other methods test these pointers.
TfrmAddDelTegsFromWorkVST::TfrmAddDelTegsFromWorkVST(const TDialogServices& services, TDialogPlacement& placement,
                                                     config::TreeNode& node, int mode)
    : TDialogFrame(*services.Host, placement, BulkHelpTopic(mode)),
      services_(services),
      translator_(*services.Host),
      mode_(mode) {
    setObjectName("frmAddDelTegsFromWorkVST");
    setFont(QFont("Verdana"));
    // Counts as a size of the form's own, so the first opening uses it instead of the size hint; a
    // remembered size replaces it later.
    resize(876, 470);
    BuildForm();
    const TBulkModeInfo* info = BulkModeInfo(mode);
    if (!info) return;
    SetCaption(this, info->Caption);
    btnTopicsExport->setVisible(info->TopicFiles);
    btnTopicsImport->setVisible(info->TopicFiles);
    BuildWorkingTree(node);
    // Modes without the panel have no Grid, and ReadSettingsPanel returns at once for them.
    if (info->SettingsPanel) ShowSettingsPanel();
    Timer1.setInterval(200);
    connect(&Timer1, &QTimer::timeout, this, &TfrmAddDelTegsFromWorkVST::Timer1Timer);
    Timer1.start();
}

TfrmAddDelTegsFromWorkVST::~TfrmAddDelTegsFromWorkVST() = default;

// Creates the widgets for every mode and leaves the mode's parts hidden. The export and import
// buttons sit inside pnlProperties, so they appear only when that panel is shown, whatever their
// own visibility says.
void TfrmAddDelTegsFromWorkVST::BuildForm() {
    auto* layout = new QVBoxLayout(this);
    pnlSplitter = new QSplitter(Qt::Vertical, this);
    pnlSplitter->setObjectName("pnlSplitter");
    layout->addWidget(pnlSplitter, 1);
    pnlMainVST = new QWidget(pnlSplitter);
    pnlMainVST->setObjectName("pnlMainVST");
    // The layout installs itself on its parent widget; BuildWorkingTree reaches it again through
    // layout().
    new QVBoxLayout(pnlMainVST);
    pnlMainVST->layout()->setContentsMargins(0, 0, 0, 0);
    pnlSplitter->addWidget(pnlMainVST);

    pnlProperties = new QWidget(pnlSplitter);
    pnlProperties->setObjectName("pnlProperties");
    pnlProperties->setMinimumHeight(185);
    auto* properties = new QVBoxLayout(pnlProperties);
    properties->setContentsMargins(0, 0, 0, 0);
    pnlPublishBottom = new QWidget(pnlProperties);
    pnlPublishBottom->setObjectName("pnlPublishBottom");
    pnlPublishBottom->setFixedHeight(54);
    auto* publish = new QHBoxLayout(pnlPublishBottom);
    auto* publishSide = new QVBoxLayout;
    auto* publishChecks = new QHBoxLayout;
    cbPublish = new QCheckBox("Publish", pnlPublishBottom);
    cbPublish->setObjectName("cbPublish");
    cbPublishOnChange = new QCheckBox("Publish on change", pnlPublishBottom);
    cbPublishOnChange->setObjectName("cbPublishOnChange");
    btnPublish = new QPushButton("Enter", pnlPublishBottom);
    btnPublish->setObjectName("btnPublish");
    publishChecks->addWidget(cbPublish);
    publishChecks->addWidget(cbPublishOnChange);
    publishChecks->addWidget(btnPublish);
    tePublishTopic = new QLineEdit(pnlPublishBottom);
    tePublishTopic->setObjectName("tePublishTopic");
    publishSide->addLayout(publishChecks);
    publishSide->addWidget(tePublishTopic);
    auto* subscribeSide = new QVBoxLayout;
    auto* subscribeChecks = new QHBoxLayout;
    cbSubscribe = new QCheckBox("Subscribe", pnlPublishBottom);
    cbSubscribe->setObjectName("cbSubscribe");
    btnSubscribe = new QPushButton("Enter", pnlPublishBottom);
    btnSubscribe->setObjectName("btnSubscribe");
    subscribeChecks->addWidget(cbSubscribe);
    subscribeChecks->addWidget(btnSubscribe);
    teSubscribeTopic = new QLineEdit(pnlPublishBottom);
    teSubscribeTopic->setObjectName("teSubscribeTopic");
    subscribeSide->addLayout(subscribeChecks);
    subscribeSide->addWidget(teSubscribeTopic);
    publish->addLayout(publishSide);
    publish->addLayout(subscribeSide);
    properties->addWidget(pnlPublishBottom);
    // Stays hidden until a press on the tree makes the tag editor ask for it.
    pnlPublishBottom->hide();
    pnlPropTop = new QWidget(pnlProperties);
    pnlPropTop->setObjectName("pnlPropTop");
    new QVBoxLayout(pnlPropTop);
    pnlPropTop->layout()->setContentsMargins(0, 0, 0, 0);
    properties->addWidget(pnlPropTop, 1);
    auto* propBottom = new QHBoxLayout;
    btnExec = new QPushButton(pnlProperties);
    btnTopicsExport = new QPushButton("Export", pnlProperties);
    btnTopicsImport = new QPushButton("Import", pnlProperties);
    propBottom->addWidget(btnExec);
    propBottom->addStretch();
    propBottom->addWidget(btnTopicsExport);
    propBottom->addWidget(btnTopicsImport);
    properties->addLayout(propBottom);
    pnlSplitter->addWidget(pnlProperties);
    pnlProperties->hide();

    auto* bottom = new QHBoxLayout;
    btnYes = new QPushButton(this);
    btnNo = new QPushButton(this);
    bottom->addStretch();
    bottom->addWidget(btnYes);
    bottom->addWidget(btnNo);
    layout->addLayout(bottom);
    SetCaption(btnYes, "Да");
    SetCaption(btnNo, "Нет");
    SetCaption(btnExec, "Применить");
    // Push buttons in a dialog are auto-default unless told otherwise. Enter is handled by
    // YesHandler here, so none of these should take the default role on getting focus.
    for (QPushButton* button : {btnExec, btnTopicsExport, btnTopicsImport, btnYes, btnNo, btnPublish, btnSubscribe})
        button->setAutoDefault(false);
    // Lets eventFilter see the mouse arrive over these buttons, so that the grid's values are read
    // before the click.
    for (QPushButton* button : {btnExec, btnTopicsExport, btnTopicsImport}) button->installEventFilter(this);

    connect(btnYes, &QPushButton::clicked, this, &TfrmAddDelTegsFromWorkVST::btnYesClick);
    connect(btnNo, &QPushButton::clicked, this, &TfrmAddDelTegsFromWorkVST::btnNoClick);
    connect(btnExec, &QPushButton::clicked, this, &TfrmAddDelTegsFromWorkVST::ApplyToCheckedTags);
    connect(btnTopicsExport, &QPushButton::clicked, this, &TfrmAddDelTegsFromWorkVST::ExportTopicFile);
    connect(btnTopicsImport, &QPushButton::clicked, this, &TfrmAddDelTegsFromWorkVST::ImportTopicFile);
    connect(btnPublish, &QPushButton::clicked, this, &TfrmAddDelTegsFromWorkVST::btnPublishClick);
    connect(btnSubscribe, &QPushButton::clicked, this, &TfrmAddDelTegsFromWorkVST::btnSubscribeClick);
}

// Relies on Working listing a parent before its children: a row is created under
// rows_[item.Parent], which must already exist. A negative Parent makes a top-level row.
void TfrmAddDelTegsFromWorkVST::BuildWorkingTree(config::TreeNode& node) {
    Working.Build(node, mode_);
    VST = new QTreeWidget(pnlMainVST);
    VST->setObjectName("VST");
    pnlMainVST->layout()->addWidget(VST);
    VST->setSelectionBehavior(QAbstractItemView::SelectRows);
    const QFont treeFont = FontOf(services_.Settings->Fonts.TreeView);
    VST->setFont(treeFont);
    VST->header()->setFont(treeFont);
    VST->header()->setSectionResizeMode(QHeaderView::Interactive);
    const std::vector<TBulkColumn> columns = BulkColumns(mode_);
    QStringList titles;
    for (const TBulkColumn& column : columns) titles << QString::fromStdString(T(column.Title));
    // The fonts and titles must be in place by now, because the section size hints below are
    // measured from them. A column designed 80 wide whose title needs 95 gets 95.
    VST->setHeaderLabels(titles);
    // The designed width, or the title's where that is wider: titles whole.
    for (size_t c = 0; c < columns.size(); ++c)
        VST->setColumnWidth(int(c), std::max(columns[c].Width, VST->header()->sectionSizeHint(int(c))));
    rows_.clear();
    for (size_t i = 0; i < Working.Items.size(); ++i) {
        const TWorkingItem& item = Working.Items[i];
        QTreeWidgetItem* row = item.Parent < 0 ? new QTreeWidgetItem(VST) : new QTreeWidgetItem(rows_[item.Parent]);
        // Kept so that a row found under the mouse leads back to its item; VSTMouseDown reads it.
        row->setData(0, Qt::UserRole, int(i));
        Qt::ItemFlags flags = row->flags() | Qt::ItemIsUserCheckable;
        // Set before the row has any children, so the unchecked state given below cannot spread to
        // them.
        if (item.FollowsChildren) flags |= Qt::ItemIsAutoTristate;
        row->setFlags(flags);
        row->setCheckState(0, Qt::Unchecked);
        // The server tree's pictures by the row's image index.
        const std::vector<QIcon>& images = editors::TFORMProgramsyn::ImageListServer();
        // An index outside the list leaves the row without an icon.
        if (item.ImageIndex >= 0 && item.ImageIndex < int(images.size())) row->setIcon(0, images[item.ImageIndex]);
        rows_.push_back(row);
    }
    // The rows that follow their children take their state from them.
    for (size_t i = rows_.size(); i-- > 0;) {
        const TWorkingItem& item = Working.Items[i];
        // A following row that has children is skipped on purpose: checking or unchecking an
        // auto-tristate row pushes that state onto its children and would overwrite what they were
        // given. One without children has nothing to follow and takes its own state.
        if (!item.FollowsChildren || item.Children.empty()) rows_[i]->setCheckState(0, ToQt(item.State));
    }
    VST->expandAll();
    // The rows carry no text until this call.
    RepaintTree();
    if (TagEditorShown()) VST->viewport()->installEventFilter(this);
}

// The grid is created here rather than in BuildForm, so Grid being null is the sign of a mode
// without settings. The fields are rebuilt last, when the grid has its texts and column width.
void TfrmAddDelTegsFromWorkVST::ShowSettingsPanel() {
    pnlProperties->show();
    Grid = new config::TVirtualPropertyTree(pnlPropTop, *services_.GridGlobals, translator_);
    Grid->setObjectName("SettingsGrid");
    const QFont gridFont = FontOf(services_.Settings->Fonts.Propertys);
    Grid->setFont(gridFont);
    Grid->header()->setFont(gridFont);
    pnlPropTop->layout()->addWidget(Grid);
    TBulkSettingsPanel::SetUpGridTexts(Grid->Fields());
    Grid->SetCaptionColumnWidth(293);
    Panel.RebuildSettingsPanel(Grid->Fields(), mode_);
}

// Refreshes the texts only; check states stay as the user left them. Without a tree the column
// count is 0 and nothing is touched.
void TfrmAddDelTegsFromWorkVST::RepaintTree() {
    const int columns = VST ? VST->columnCount() : 0;
    for (size_t i = 0; i < rows_.size(); ++i)
        for (int c = 0; c < columns; ++c) rows_[i]->setText(c, QString::fromStdString(Working.CellText(i, c)));
}

// Must run before Working is used for anything that depends on the checks, because a click on a
// check box changes only the widget.
void TfrmAddDelTegsFromWorkVST::TakeCheckStates() {
    for (size_t i = 0; i < rows_.size(); ++i) Working.SetState(i, FromQt(rows_[i]->checkState(0)));
}

// Commits what is already in the working copies. Values typed in the settings grid but not yet
// applied to the checked tags are not picked up here.
void TfrmAddDelTegsFromWorkVST::btnYesClick() {
    Timer1.stop();
    TakeCheckStates();
    Working.Commit();
    // Comes after the commit, which needs the items. rows_ is not emptied with it, so neither
    // RepaintTree nor TakeCheckStates may run from here on.
    Working.Clear();
    if (services_.SetModified) services_.SetModified();
    accept();
}

// Drops the working copies without a commit; Escape ends here too, through NoHandler.
void TfrmAddDelTegsFromWorkVST::btnNoClick() {
    Timer1.stop();
    Working.Clear();
    reject();
}

void TfrmAddDelTegsFromWorkVST::YesHandler() {
    // Enter inside the settings grid ends its edit rather than the dialog.
    QWidget* focus = QApplication::focusWidget();
    // The first Enter inside a grid editor moves the focus to btnExec and stops. A second one
    // finds the focus outside the grid and confirms the dialog. Enter in a topic line edit
    // confirms at once.
    if (Grid && focus && Grid->isAncestorOf(focus)) {
        btnExec->setFocus();
        return;
    }
    btnYesClick();
}

// Moving the focus to btnExec takes it from an open cell editor, which ends the edit before the
// fields are read. If the read throws std::out_of_range, the mode's fields are built anew; other
// exceptions pass to the caller.
void TfrmAddDelTegsFromWorkVST::ReadSettingsPanel() {
    if (!Grid) return;
    btnExec->setFocus();
    try {
        Panel.ReadSettingsPanel(Grid->Fields(), mode_);
    } catch (const std::out_of_range&) {
        Panel.RebuildSettingsPanel(Grid->Fields(), mode_);
    }
    // Asked for again, so that the focus ends on the button whatever the read or the rebuild did
    // to it.
    btnExec->setFocus();
}

void TfrmAddDelTegsFromWorkVST::Timer1Timer() {
    config::TPropertyGridGlobals& globals = *services_.GridGlobals;
    if (globals.WasPropertyChange != 1) return;
    // Cleared before the read, so a change flagged during it is caught by the next tick. Several
    // edits within one 200 ms interval lead to a single read.
    globals.WasPropertyChange = 0;
    ReadSettingsPanel();
}

void TfrmAddDelTegsFromWorkVST::ApplyToCheckedTags() {
    // A click by keyboard never passed over the button: read back first.
    ReadSettingsPanel();
    // Follows the read of the grid, so that Panel and Working are both current when the values are
    // applied.
    TakeCheckStates();
    const std::vector<std::string> bad = Panel.ApplyToCheckedTags(Working, mode_);
    // Done before the early return, so the tree shows the state after the apply whether or not
    // some values were refused.
    RepaintTree();
    if (bad.empty()) return;
    std::string values;
    // Two refused values "a" and "b" become "a, b" and share one message.
    for (size_t i = 0; i < bad.size(); ++i) values += (i ? ", " : "") + bad[i];
    Host().ShowServerMessage(config::FormatFieldMessage(T("\"%s\" не правильное значение"), {values}));
}

// The base filter gets the event in every case. It handles Enter, Escape and F1, and it lets mouse
// presses through, so the tree still selects rows and toggles check boxes.
bool TfrmAddDelTegsFromWorkVST::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter &&
        (watched == btnExec || watched == btnTopicsExport || watched == btnTopicsImport))
        ReadSettingsPanel();
    // The frame watches every event of the program: presses reach here in
    // every mode, and only the mode that saves the editor's keys opens it.
    if (TagEditorShown() && VST && watched == VST->viewport() && event->type() == QEvent::MouseButtonPress)
        VSTMouseDown(static_cast<QMouseEvent*>(event)->position().toPoint());
    return TDialogFrame::eventFilter(watched, event);
}

void TfrmAddDelTegsFromWorkVST::VSTMouseDown(const QPoint& point) {
    QTreeWidgetItem* row = VST->itemAt(point);
    // A press below the last row hits no item and is passed on as -1.
    TagEditor.Press(Working, row ? row->data(0, Qt::UserRole).toInt() : -1);
    pnlPublishBottom->setVisible(TagEditor.PanelVisible);
    if (!TagEditor.PanelVisible) return;
    // Loads the controls from the tag editor, replacing anything typed there but not entered with
    // its button.
    cbPublish->setChecked(TagEditor.Publish);
    cbPublishOnChange->setChecked(TagEditor.PublishOnChange);
    cbSubscribe->setChecked(TagEditor.Subscribe);
    tePublishTopic->setText(QString::fromStdString(TagEditor.PublishTopic));
    teSubscribeTopic->setText(QString::fromStdString(TagEditor.SubscribeTopic));
}

// Takes over only the publish half; text waiting in the subscribe half is left alone. The tree is
// repainted only when EnterPublish reports true.
void TfrmAddDelTegsFromWorkVST::btnPublishClick() {
    TagEditor.Publish = cbPublish->isChecked();
    TagEditor.PublishOnChange = cbPublishOnChange->isChecked();
    TagEditor.PublishTopic = tePublishTopic->text().toStdString();
    if (TagEditor.EnterPublish(Working)) RepaintTree();
}

void TfrmAddDelTegsFromWorkVST::btnSubscribeClick() {
    TagEditor.Subscribe = cbSubscribe->isChecked();
    TagEditor.SubscribeTopic = teSubscribeTopic->text().toStdString();
    if (TagEditor.EnterSubscribe(Working)) RepaintTree();
}

// False for an unknown mode as well, so a press on the tree is never routed to the editor there.
bool TfrmAddDelTegsFromWorkVST::TagEditorShown() const {
    const TBulkModeInfo* info = BulkModeInfo(mode_);
    return info && info->TagEditor;
}

QString TfrmAddDelTegsFromWorkVST::TopicFolder() const {
    return QString::fromStdString(services_.DataFolder + "/SERVEREXPORT/");
}

void TfrmAddDelTegsFromWorkVST::ExportTopicFile() {
    if (!services_.ChooseFile) return;
    // The second argument is true here and false in ImportTopicFile. An empty result means no file
    // was chosen, and nothing happens.
    const QString file = services_.ChooseFile(this, true, TopicFolder(), "CSV Files (*.tps)", "tps");
    if (file.isEmpty() || Working.Items.empty()) return;
    TakeCheckStates();
    // The qualifier is needed: inside the class the plain name finds this member function, not the
    // namespace function that takes the tree and the path.
    if (!dialogs::ExportTopicFile(Working, file.toStdString())) Host().ShowServerMessage(T("File is beasy"));
    RepaintTree();
}

void TfrmAddDelTegsFromWorkVST::ImportTopicFile() {
    if (!services_.ChooseFile) return;
    const QString file = services_.ChooseFile(this, false, TopicFolder(), "CSV Files (*.tps)", "tps");
    if (file.isEmpty()) return;
    const TTopicImportResult result = dialogs::ImportTopicFile(Working, file.toStdString());
    // The two reports are independent, so one import can show both. The tree is repainted after
    // either, since Working may have changed all the same.
    if (!result.Message.empty()) Host().ShowServerMessage(T(result.Message));
    if (!result.ShortLines.empty()) Host().ShowServerMessage(ShortLinesMessage(T("Column count != 6"), result.ShortLines));
    RepaintTree();
}

// One placement serves every mode. The result is that of exec: QDialog::Accepted after
// btnYesClick, QDialog::Rejected after btnNoClick.
int ShowAddDelTegsFromWork(const TDialogServices& services, config::TreeNode& node, int mode) {
    static TDialogPlacement placement;
    TfrmAddDelTegsFromWorkVST form(services, placement, node, mode);
    return form.Run();
}

}  // namespace qrv::dialogs
