#include "GetSerAndTag.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWindow>
#include <utility>

#include "GetSizeType.h"
#include "ImportTreeDepth.h"
#include "LowerCase.h"
#include "SiemensHelp.h"
#include "SiemensRows.h"
#include "SourceTree.h"
#include "TagTableReader.h"
#include "win/Folders.h"

namespace qrv::siemens {
namespace {

using util::NodeCategory;
using util::NodeValue;
using util::TImportNode;

constexpr const char* kFilter =
    "All Files (*.xlsx *db *scl);;Excel File (*.xlsx);;SCL File db (*.db);;SCL File scl (*.scl)";
constexpr const char* kColumnKeys[] = {"NameInTree", "DataType", "Description"};

QString Q(const std::string& text) { return QString::fromStdString(text); }

QIcon SiemensImageIcon(int32_t image) {
    QStyle* style = QApplication::style();
    switch (image) {
        case 0: return style->standardIcon(QStyle::SP_ComputerIcon);
        case 2: return style->standardIcon(QStyle::SP_DriveHDIcon);
        case 3: return style->standardIcon(QStyle::SP_DirIcon);
        case kSourceGroupImage: return style->standardIcon(QStyle::SP_DirOpenIcon);
        case kSupportedTagImage: return style->standardIcon(QStyle::SP_FileIcon);
        case kUnsupportedTagImage: return style->standardIcon(QStyle::SP_MessageBoxWarning);
        default: return {};
    }
}

std::string LowerExtension(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return LowerAscii(path.substr(dot));
}

QToolButton* ToolButton(QWidget* parent, QStyle::StandardPixmap icon, bool checkable = false) {
    auto* b = new QToolButton(parent);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setCheckable(checkable);
    return b;
}

}  // namespace

TGetSerAndTag::TGetSerAndTag(const util::TUtilityContext& context, TSiemensRun& run, QWidget* parent)
    : TUtilityForm(parent, Qt::Window), context_(context), run_(run) {
    setObjectName("GetSerAndTag");
    setFont(QFont("Verdana", 10));
    resize(877, 526);
    trees_.reportNameClash = [this] { ReportNameClash(); };
    BuildControls();
    BuildTrees();
    SetDragRules();
    Timer1.setInterval(500);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer2.setInterval(100);
    connect(&Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
    Timer1.start();
    Timer2.start();
}

TGetSerAndTag::~TGetSerAndTag() {
    vstDesignTime->setModel(nullptr);
    vstImport->setModel(nullptr);
}

QString TGetSerAndTag::T(const char* literal) const { return Q(context_.Translate(literal)); }

void TGetSerAndTag::BuildControls() {
    setWindowTitle(T("Импорт PLC S7 тегов"));
    auto* top = new QWidget(this);
    Label1 = new QLabel(T("Файл"), top);
    cbServerName = new QComboBox(top);
    cbServerName->setEditable(true);
    cbServerName->setMinimumWidth(360);
    btnConnect = new QPushButton(T("Открыть"), top);
    btnDisconnect = ToolButton(top, QStyle::SP_DialogDiscardButton);
    btnDisconnect->setToolTip(T("Разорвать соединение и очистить дерево экспорта"));
    btnDisconnect->setEnabled(false);
    lblSelect0 = new QLabel(T("Для загрузки файла нажмите на кнопку") + " \"" + T("Открыть") + "\"", top);
    lblSelect1 = new QLabel(T("Для импорта отметьте галочками нужные теги"), top);
    lblSelect2 = new QLabel(T("Нажатием правой кнопки мыши можно выделить все теги ниже отмеченного"), top);
    lblSelect1->setEnabled(false);
    lblSelect2->setEnabled(false);
    auto* topLayout = new QVBoxLayout(top);
    auto* row = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, cbServerName, btnConnect, btnDisconnect}) row->addWidget(w);
    row->addStretch();
    topLayout->addLayout(row);
    for (QLabel* l : {lblSelect0, lblSelect1, lblSelect2}) topLayout->addWidget(l);

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    pnlVTLeft = BuildLeftPanel();
    pnlVTR = BuildRightPanel();
    Splitter1->addWidget(pnlVTLeft);
    Splitter1->addWidget(pnlVTR);
    Splitter1->setChildrenCollapsible(false);
    pnlVTLeft->setMinimumWidth(40);
    pnlVTR->setMinimumWidth(20);

    auto* bottom = new QWidget(this);
    btnYes = new QPushButton(T("Готово"), bottom);
    btnNo = new QPushButton(T("Отмена"), bottom);
    btnHelp = new QPushButton(T("Справка"), bottom);
    btnYes->setEnabled(false);
    for (QPushButton* b : {btnYes, btnNo, btnHelp}) b->setAutoDefault(false);
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->addWidget(btnHelp);
    bottomLayout->addStretch();
    bottomLayout->addWidget(btnYes);
    bottomLayout->addWidget(btnNo);

    auto* status = new QWidget(this);
    auto* statusLayout = new QHBoxLayout(status);
    statusLayout->setContentsMargins(2, 0, 2, 0);
    statusLayout->addWidget(new QLabel(T("Строка индикации"), status));
    StatusBar1Text = new QLabel(status);
    statusLayout->addWidget(StatusBar1Text, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addWidget(Splitter1, 1);
    layout->addWidget(bottom);
    layout->addWidget(status);

    pupmAddSubAndGroup = new QMenu(this);
    pupmAddSubAndGroup->setFont(QFont("Verdana", 10));
    pupmiAddGroup = pupmAddSubAndGroup->addAction(T("Добавить группу"));
    pupmiRename = pupmAddSubAndGroup->addAction(T("Переименовать"));
    pupmiDelete = pupmAddSubAndGroup->addAction(T("Удалить"));
    pupmiAddSubdevice = pupmAddSubAndGroup->addAction(QString());

    connect(btnConnect, &QPushButton::clicked, this, [this] { btnConnectClick(); });
    connect(btnDisconnect, &QToolButton::clicked, this, [this] { btnDisconnectClick(); });
    connect(btnYes, &QPushButton::clicked, this, [this] { btnYesClick(); });
    connect(btnNo, &QPushButton::clicked, this, [this] { btnNoClick(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelpClick(); });
    connect(pupmiAddGroup, &QAction::triggered, this, [this] { tbAddGroupClick(); });
    connect(pupmiRename, &QAction::triggered, this, [this] { tbRenameClick(); });
    connect(pupmiDelete, &QAction::triggered, this, [this] { tbDeleteClick(); });
}

QWidget* TGetSerAndTag::BuildLeftPanel() {
    auto* panel = new QWidget(Splitter1);
    Panel3 = new QLabel(T("Теги файла"), panel);
    tbVisibleMovedTags = ToolButton(panel, QStyle::SP_FileDialogContentsView, true);
    tbVisibleMovedTags->setToolTip(T("Показывать теги ,перемещенные в импорт"));
    tbHideUnsupportedTags = ToolButton(panel, QStyle::SP_MessageBoxWarning, true);
    tbHideUnsupportedTags->setToolTip(T("Скрыть не поддерживаемые теги"));
    tbUndo = ToolButton(panel, QStyle::SP_ArrowBack);
    tbUndo->setToolTip(T("Отменить"));
    tbRedo = ToolButton(panel, QStyle::SP_ArrowForward);
    tbRedo->setToolTip(T("Вернуть"));
    btnMoveTB = ToolButton(panel, QStyle::SP_ArrowRight);
    btnMoveTB->setToolTip(T("Переместить в импорт"));
    for (QToolButton* b : {tbUndo, tbRedo, btnMoveTB}) b->setEnabled(false);
    vstDesignTime = new QTreeView(panel);
    auto* bar = new QHBoxLayout;
    for (QToolButton* b : {tbVisibleMovedTags, tbHideUnsupportedTags, tbUndo, tbRedo, btnMoveTB}) bar->addWidget(b);
    bar->addStretch();
    auto* status = new QHBoxLayout;
    status->addWidget(new QLabel(T("Адрес"), panel));
    sbLeftText = new QLabel(panel);
    status->addWidget(sbLeftText, 1);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel3);
    layout->addLayout(bar);
    layout->addWidget(vstDesignTime, 1);
    layout->addLayout(status);
    connect(tbVisibleMovedTags, &QToolButton::clicked, this, [this] { tbVisibleMovedTagsClick(); });
    connect(tbHideUnsupportedTags, &QToolButton::clicked, this, [this] { tbHideUnsupportedTagsClick(); });
    connect(tbUndo, &QToolButton::clicked, this, [this] { tbUndoClick(); });
    connect(tbRedo, &QToolButton::clicked, this, [this] { tbRedoClick(); });
    connect(btnMoveTB, &QToolButton::clicked, this, [this] { btnMoveTBClick(); });
    return panel;
}

QWidget* TGetSerAndTag::BuildRightPanel() {
    auto* panel = new QWidget(Splitter1);
    Panel5 = new QLabel(T("Теги импорта"), panel);
    tbAddGroup = ToolButton(panel, QStyle::SP_FileDialogNewFolder);
    tbAddGroup->setToolTip(T("Добавить группу"));
    tbRename = ToolButton(panel, QStyle::SP_FileDialogDetailedView);
    tbRename->setToolTip(T("Переименовать"));
    tbDelete = ToolButton(panel, QStyle::SP_TrashIcon);
    tbDelete->setToolTip(T("Удалить и вернуть в экспорт теги"));
    for (QToolButton* b : {tbAddGroup, tbRename, tbDelete}) b->setEnabled(false);
    vstImport = new QTreeView(panel);
    auto* bar = new QHBoxLayout;
    for (QToolButton* b : {tbAddGroup, tbRename, tbDelete}) bar->addWidget(b);
    bar->addStretch();
    auto* status = new QHBoxLayout;
    status->addWidget(new QLabel(T("Адрес"), panel));
    sbRightText = new QLabel(panel);
    status->addWidget(sbRightText, 1);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel5);
    layout->addLayout(bar);
    layout->addWidget(vstImport, 1);
    layout->addLayout(status);
    connect(tbAddGroup, &QToolButton::clicked, this, [this] { tbAddGroupClick(); });
    connect(tbRename, &QToolButton::clicked, this, [this] { tbRenameClick(); });
    connect(tbDelete, &QToolButton::clicked, this, [this] { tbDeleteClick(); });
    return panel;
}

void TGetSerAndTag::BuildTrees() {
    const auto text = [](const TImportNode* node, int column) {
        return Q(NodeValue(node, column < 3 ? kColumnKeys[column] : ""));
    };
    sourceModel_ = std::make_unique<util::TImportTreeItemModel>(
        trees_.source, QStringList{T("Экспортируемые теги"), T("Тип данных"), T("Комментарий")}, text,
        SiemensImageIcon);
    exportModel_ = std::make_unique<util::TImportTreeItemModel>(
        trees_.exportTree, QStringList{T("Импортируемые теги"), T("Тип данных"), T("Комментарий")}, text,
        SiemensImageIcon);
    WireView(vstDesignTime, trees_.source, *sourceModel_, [this](TImportNode* node, const QMouseEvent& press) {
        vstDesignTimeMouseDown(node, press.button() == Qt::RightButton);
    });
    WireView(vstImport, trees_.exportTree, *exportModel_, [this](TImportNode* node, const QMouseEvent& press) {
        vstImportMouseDown(node, press.button() == Qt::RightButton, press.globalPosition().toPoint());
    });
    vstDesignTime->setDragEnabled(true);
    vstDesignTime->setDragDropMode(QAbstractItemView::DragOnly);
    vstImport->setAcceptDrops(true);
    vstImport->setDragDropMode(QAbstractItemView::DropOnly);
    vstImport->setDropIndicatorShown(true);
}

void TGetSerAndTag::WireView(QTreeView* view, util::TImportTree& tree, util::TImportTreeItemModel& model,
                             TTreePress press) {
    ShowImportTree(*view, tree, model, std::move(press));
    view->setFont(QFont("Verdana", 10));
    view->header()->setFont(QFont("Verdana", 10));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setColumnWidth(0, 200);
    view->setColumnWidth(1, 100);
    // Hidden nodes are hidden rows of the view.
    const auto syncHidden = [view, &model](const TImportNode* node) {
        if (node && node->Parent()) view->setRowHidden(node->Index(), model.IndexOf(node->Parent()), node->Hidden());
    };
    connect(&model, &QAbstractItemModel::dataChanged, view,
            [syncHidden, &model](const QModelIndex& first) { syncHidden(model.NodeOf(first)); });
}

void TGetSerAndTag::SetDragRules() {
    util::TImportTreeItemModel::TDragRules source;
    source.canDrag = [this](const TImportNode* node) { return fileLoaded_ && trees_.SourceDragAllowed(node); };
    sourceModel_->SetDragRules(std::move(source));
    util::TImportTreeItemModel::TDragRules target;
    const auto dragged = [this](const util::TImportTree* from, int position) {
        return from == &trees_.source ? util::GetNodeByAbsoluteIndex(trees_.source, position) : nullptr;
    };
    // The node dragged over is selected while it accepts the drop.
    target.canDrop = [this, dragged](const util::TImportTree* from, int position, TImportNode* node) {
        if (!fileLoaded_ || !trees_.DropAccepted(dragged(from, position), node)) return false;
        trees_.exportTree.SetFocused(node);
        return true;
    };
    target.drop = [this, dragged](const util::TImportTree* from, int position, TImportNode* node) {
        return fileLoaded_ && trees_.DropOnExport(dragged(from, position), node);
    };
    exportModel_->SetDragRules(std::move(target));
}

void TGetSerAndTag::showEvent(QShowEvent* event) {
    TUtilityForm::showEvent(event);
    if (shown_) return;
    shown_ = true;
    trees_.ResetImportForm();
    trees_.SaveImportUndoSnapshot();
    trees_.exportTree.SetFocused(trees_.exportRoot);
    trees_.SetCurrentExportNode(trees_.exportRoot);
}

void TGetSerAndTag::resizeEvent(QResizeEvent* event) {
    TUtilityForm::resizeEvent(event);
    const int left = vstDesignTime->header()->sectionPosition(2);
    vstDesignTime->setColumnWidth(2, std::max(vstDesignTime->width() - left, 50));
}

void TGetSerAndTag::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        btnHelpClick();
        return;
    }
    TUtilityForm::keyPressEvent(event);
}

bool TGetSerAndTag::eventFilter(QObject* watched, QEvent* event) {
    const bool view = watched == vstDesignTime->viewport() || watched == vstImport->viewport();
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                       type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
    // Before a file is loaded the trees take no mouse.
    if (view && mouse && !fileLoaded_) return true;
    return TUtilityForm::eventFilter(watched, event);
}

void TGetSerAndTag::vstDesignTimeMouseDown(TImportNode* node, bool right) {
    if (!fileLoaded_ || mouseBusy_ || !node) return;
    mouseBusy_ = true;
    trees_.source.SetFocused(node);
    mouseBusy_ = false;
    trees_.UpdateImportUndoFocus();
    if (right && NodeCategory(node) == "Tag") trees_.source.CheckFollowingSiblings(node);
}

void TGetSerAndTag::vstImportMouseDown(TImportNode* node, bool right, const QPoint& at) {
    if (!fileLoaded_) return;
    trees_.exportTree.SetFocused(node);
    if (!node) {
        vstImport->clearSelection();
        trees_.SetCurrentExportNode(nullptr);
        return;
    }
    trees_.UpdateImportUndoFocus();
    trees_.SetCurrentExportNode(node);
    if (!right) return;
    const std::string category = trees_.currentCategory;
    for (QAction* a : pupmAddSubAndGroup->actions()) a->setVisible(false);
    pupmiRename->setVisible(category == "Tag" || category == "Group");
    pupmiAddGroup->setVisible(category == "Device" || category == "Group");
    pupmAddSubAndGroup->popup(at);
}

void TGetSerAndTag::SetStatus(const char* literal) { StatusBar1Text->setText(*literal ? T(literal) : QString()); }

void TGetSerAndTag::Hold(const char* literal) {
    panels_.ShowOverlay(T(literal));
    util::PauseWithEvents(run_.pauseMs);
}

void TGetSerAndTag::LoadFailed() {
    SetStatus("Файл не загружен");
    panels_.HideOverlay();
    btnConnect->setEnabled(true);
    btnNo->setEnabled(true);
    busyCursor_.Set(false);
}

bool TGetSerAndTag::ReadChosenFile(const std::string& path) {
    const std::string ext = LowerExtension(path);
    if (ext == ".xlsx") {
        run_.dataBlockSource = false;
        panels_.ShowOverlay(T("Подключение к EXCEL"));
        const bool read = ReadTagTable(path, run_.lists, {[this](const std::string& t) { ShowMessage(t); },
                                                           [this](const std::string& t) { return Translate(t); }});
        Hold("Отключение от EXCEL");
        return read;
    }
    if (ext == ".db" || ext == ".scl") {
        run_.dataBlockSource = true;
        panels_.HideOverlay();
        Readscl parser(run_.parse, run_.sizes, *this);
        return parser.ReadDataBlockSource(path, run_.lists);
    }
    return false;
}

void TGetSerAndTag::btnConnectClick() {
    busyCursor_.Set(true);
    const QString typed = cbServerName->currentText();
    qsizetype blanks = 0;
    while (blanks < typed.size() && typed[blanks] == ' ') ++blanks;
    cbServerName->setEditText(typed.mid(blanks));
    for (QPushButton* b : {btnConnect, btnYes, btnNo}) b->setEnabled(false);
    SetStatus("");
    panels_.ShowOverlay(T("Попытка загрузки файла"));
    QCoreApplication::processEvents();
    fileLoaded_ = false;
    if (initialFolder_.empty()) initialFolder_ = run_.commonAppData + "/Kavro/Plurex Tandil Server/SERVEREXPORT";
    panels_.HideOverlay();
    QFileDialog odImportFile(this, QString(), Q(initialFolder_), kFilter);
    odImportFile.setObjectName("odImportFile");
    odImportFile.setOption(QFileDialog::DontUseNativeDialog);
    odImportFile.setFileMode(QFileDialog::ExistingFile);
    if (odImportFile.exec() != QDialog::Accepted || odImportFile.selectedFiles().isEmpty()) return LoadFailed();
    const std::string path = odImportFile.selectedFiles().front().toStdString();
    if (!ReadChosenFile(path)) return LoadFailed();
    fileLoaded_ = true;
    cbServerName->setEditText(Q(path));
    SetStatus("Файл загружен");
    Hold("Обработка файла завершена");
    busyCursor_.Set(false);
    btnNo->setEnabled(true);
    btnConnect->setEnabled(true);
    SetStatus("Файл загружен");
    Hold("Инициализация дерева");
    trees_.ResetImportForm();
    Hold("Добавление элементов");
    if (FillSourceTree(trees_, run_.lists, run_.dataBlockSource)) {
        btnYes->setEnabled(true);
        SetStatus("Файл загружен");
        btnNo->setEnabled(true);
    }
    if (!trees_.sourceLeftOut.empty())
        ShowMessage(util::ImportTreeDepthMessage(context_, trees_.sourceLeftOut));
    lblSelect0->setEnabled(false);
    lblSelect1->setEnabled(true);
    lblSelect2->setEnabled(true);
    Hold("Дерево тегов сформировано");
    panels_.HideOverlay();
    btnConnect->setEnabled(true);
    busyCursor_.Set(false);
}

void TGetSerAndTag::btnYesClick() {
    auto tags = CollectExportTags(trees_.exportRoot);
    if (tags.empty()) {
        trees_.MoveCheckedTagsToExport();
        tags = CollectExportTags(trees_.exportRoot);
    }
    if (tags.empty()) {
        ShowMessage(Translate("Не выбраны теги"));
        return;
    }
    busyCursor_.Set(true);
    btnYes->setEnabled(false);
    btnNo->setEnabled(false);
    const bool loaded = std::exchange(fileLoaded_, false);
    const auto rows = SiemensRows(tags, run_.dataBlockSource, run_.parse.dbNumber);
    busyCursor_.Set(false);
    const auto written = util::WriteImportResultFile(
        csvFile_, rows, SiemensResultFilePolicy(Translate("Не определен файл для сохранения")),
        [this](const std::string& t) { ShowMessage(t); });
    // A file that could not be written keeps the form and its trees.
    if (written == util::TResultWrite::NotWritten) {
        fileLoaded_ = loaded;
        btnYes->setEnabled(true);
        btnNo->setEnabled(true);
        return;
    }
    accept();
}

void TGetSerAndTag::btnDisconnectClick() {
    fileLoaded_ = false;
    SetStatus("Файл не загружен");
    if (trees_.sourceRoot->ChildCount() > 0) trees_.ResetImportForm();
    lblSelect0->setEnabled(true);
    lblSelect1->setEnabled(false);
    lblSelect2->setEnabled(false);
}

void TGetSerAndTag::btnMoveTBClick() {
    btnMoveTB->setEnabled(false);
    trees_.MoveCheckedTagsToExport();
}

void TGetSerAndTag::tbVisibleMovedTagsClick() {
    trees_.showMoved = !trees_.showMoved;
    tbVisibleMovedTags->setChecked(trees_.showMoved);
    trees_.ApplyMovedFilter(trees_.showMoved);
}

void TGetSerAndTag::tbHideUnsupportedTagsClick() {
    trees_.hideUnsupported = !trees_.hideUnsupported;
    tbHideUnsupportedTags->setChecked(trees_.hideUnsupported);
    trees_.ApplyUnsupportedFilter(trees_.hideUnsupported);
}

void TGetSerAndTag::tbAddGroupClick() { trees_.AddGroupCommand(*this); }

void TGetSerAndTag::tbRenameClick() { trees_.RenameCommand(*this); }

void TGetSerAndTag::tbDeleteClick() {
    tbDelete->setEnabled(false);
    trees_.DeleteCommand();
    tbDelete->setEnabled(trees_.currentCategory == "Tag");
}

void TGetSerAndTag::RestoreStep(bool redo) {
    QToolButton* button = redo ? tbRedo : tbUndo;
    busyCursor_.Set(true);
    button->setEnabled(false);
    trees_.Restore(redo);
    button->setEnabled(true);
    busyCursor_.Set(false);
}

void TGetSerAndTag::btnHelpClick() {
    QProcess query;
    query.start("xdg-mime", {"query", "default", "application/vnd.ms-htmlhelp"});
    const bool answered = query.waitForFinished(5000);
    const std::string viewer = answered ? query.readAllStandardOutput().toStdString() : std::string();
    if (!OpenSiemensHelp(SiemensHelpFile(context_.programFolder), viewer))
        ShowMessage(Translate("Невозможно отобразить файл помощи (HHCTRL.OCX)"));
}

void TGetSerAndTag::Timer1Timer() {
    const TCommandStates s = trees_.CommandStates(fileLoaded_);
    tbUndo->setEnabled(s.undo);
    tbRedo->setEnabled(s.redo);
    tbAddGroup->setEnabled(s.addGroup);
    tbRename->setEnabled(s.rename);
    tbDelete->setEnabled(s.remove);
    btnMoveTB->setEnabled(s.move);
    btnDisconnect->setEnabled(s.disconnect);
    btnDisconnect->setToolTip(*s.disconnectHint ? T(s.disconnectHint) : QString());
    sbLeftText->setText(Q(NodeValue(trees_.source.Focused(), "TypeNode")));
    sbRightText->setText(Q(NodeValue(trees_.exportTree.Focused(), "TypeNode")));
}

void TGetSerAndTag::Timer2Timer() {
    const QList<int> sizes = Splitter1->sizes();
    if (sizes.size() != 2) return;
    const int total = sizes[0] + sizes[1];
    if (sizes[1] < 20 || sizes[0] < total / 3 || sizes[0] > total - total / 3) Splitter1->setSizes({total / 2, total - total / 2});
}

void TGetSerAndTag::ReportNameClash() {
    if (QWindow* window = windowHandle()) window->setFlags(window->flags() & ~Qt::WindowStaysOnTopHint);
    ShowMessage(Translate("Такое имя уже есть"));
    if (QWindow* window = windowHandle()) window->setFlags(window->flags() | Qt::WindowStaysOnTopHint);
}

std::optional<std::string> TGetSerAndTag::AskTypeSize(const std::string& typeName, const std::string& initial) {
    auto answer = siemens::AskTypeSize(typeName, initial, context_);
    repaint();
    return answer;
}

bool TGetSerAndTag::ShowInfoDialog(const std::string& text) { return siemens::ShowInfoDialog(text, context_); }

std::optional<std::string> TGetSerAndTag::AskDBNumber(const std::string& dbName, const std::string& current) {
    auto answer = siemens::AskDBNumber(dbName, current, context_);
    repaint();
    return answer;
}

void TGetSerAndTag::ShowMessage(const std::string& text) { context_.showMessage(text); }

std::optional<std::pair<std::string, std::string>> TGetSerAndTag::RunAddGroupDialog(const std::string& proposal) {
    return siemens::RunAddGroupDialog(proposal, context_, run_.groupDialog);
}

std::optional<std::pair<std::string, std::string>> TGetSerAndTag::RunRenameGroupDialog(const std::string& name,
                                                                                        const std::string& comment) {
    return siemens::RunRenameGroupDialog(name, comment, context_, run_.groupDialog);
}

void RunImportTagsForm(const std::string& csvFile, const util::TUtilityContext& context, TSiemensRun& run) {
    run.sizes.LoadTypeSizeTable();
    {
        TGetSerAndTag form(context, run);
        form.SetCsvFile(csvFile);
        form.exec();
    }
    run.sizes.SaveTypeSizeTable();
}

}  // namespace qrv::siemens
