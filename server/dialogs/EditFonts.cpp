#include "dialogs/EditFonts.h"

#include <algorithm>

#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "config/FieldSetters.h"
#include "config/ServerCfgWriter.h"
#include "config/widgets/InterfaceFontOperations.h"

namespace qrv::dialogs {

namespace {

// The designed client area, of the pages alone.
constexpr int kPageWidth = 810;
constexpr int kPageHeight = 421;

// Tabs stacked at the left with their captions laid as on tabs at the top:
// eight captions side by side are wider than the dialog, and cut or
// scrolled tabs hide pages.
class TSideTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    QSize tabSizeHint(int index) const override { return QTabBar::tabSizeHint(index).transposed(); }
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        for (int index = 0; index < count(); ++index) {
            QStyleOptionTab tab;
            initStyleOption(&tab, index);
            painter.drawControl(QStyle::CE_TabBarTabShape, tab);
            tab.shape = QTabBar::RoundedNorth;
            painter.drawControl(QStyle::CE_TabBarTabLabel, tab);
        }
    }
};

class TSideTabs : public QTabWidget {
public:
    explicit TSideTabs(QWidget* parent) : QTabWidget(parent) {
        setTabBar(new TSideTabBar(this));
        setTabPosition(QTabWidget::West);
    }
};

}  // namespace

TFontDialogMemory& TfrmEditFonts::Memory() {
    static TFontDialogMemory memory;
    return memory;
}

TfrmEditFonts::TfrmEditFonts(const TDialogServices& services, TDialogPlacement& placement)
    : TDialogFrame(*services.Host, placement, ""), services_(services), translator_(*services.Host) {
    setObjectName("frmEditFonts");
    QFont font("Verdana");
    font.setPixelSize(13);
    setFont(font);
    SetCaption(this, "Настройка шрифтов");
    auto* layout = new QVBoxLayout(this);
    PageControl1 = new TSideTabs(this);
    PageControl1->setObjectName("PageControl1");
    layout->addWidget(PageControl1);
    const QStringList families = QFontDatabase::families();
    const config::InterfaceFonts& fonts = services.Settings->Fonts;
    for (int page = 0; page < FontPageCount; ++page) {
        auto* sheet = new QWidget(PageControl1);
        auto* row = new QHBoxLayout(sheet);
        Sample[page] = BuildSample(page);
        // The grid and the status bar sit on holders of their own.
        QWidget* parent = Sample[page]->parentWidget();
        row->addWidget(parent != this ? parent : Sample[page], 1);
        auto* column = new QVBoxLayout;
        auto* header = new QLabel(sheet);
        SetCaption(header, "Выбор шрифта");
        FontListBox[page] = new QListWidget(sheet);
        FontListBox[page]->setObjectName(QString("FontListBox%1").arg(page + 1));
        FontListBox[page]->addItems(families);
        auto* sizeLabel = new QLabel(sheet);
        SetCaption(sizeLabel, "Размер шрифта");
        scpeSizeFont[page] = new QSpinBox(sheet);
        scpeSizeFont[page]->setRange(6, 100);
        scpeSizeFont[page]->setValue(10);
        btnFont[page] = new QPushButton(sheet);
        btnFont[page]->setAutoDefault(false);
        SetCaption(btnFont[page], "Применить");
        column->addWidget(header);
        column->addWidget(FontListBox[page], 1);
        column->addWidget(sizeLabel);
        column->addWidget(scpeSizeFont[page]);
        if (page == 3) {
            auto* pitchLabel = new QLabel(sheet);
            SetCaption(pitchLabel, "Ширина символов");
            cbPitch = new QComboBox(sheet);
            cbPitch->setObjectName("cbPitch");
            cbPitch->addItems({"", "", ""});
            cbPitch->setEnabled(false);
            column->addWidget(pitchLabel);
            column->addWidget(cbPitch);
        }
        column->addWidget(btnFont[page]);
        row->addLayout(column);
        PageControl1->addTab(sheet, QString());
        connect(FontListBox[page], &QListWidget::itemClicked, this, [this, page] { FontListClick(page); });
        connect(scpeSizeFont[page], &QSpinBox::valueChanged, this, [this, page] { SizeChange(page); });
        connect(btnFont[page], &QPushButton::clicked, this, [this, page] { btnFontClick(page); });
    }
    cbPitch->setCurrentIndex(PitchItemIndex(fonts.ScriptsFontPitch));
    // The pages keep their width beside the column of tabs, as far as the
    // screen (the frame included) allows.
    for (int page = 0; page < FontPageCount; ++page)
        PageControl1->setTabText(page, QString::fromStdString(T(FontPages()[page].Caption)));
    constexpr int kFrameRoom = 40;
    const int screen = QGuiApplication::primaryScreen()->availableGeometry().width() - kFrameRoom;
    resize(std::min(kPageWidth + PageControl1->tabBar()->sizeHint().width(), screen), kPageHeight);
}

TfrmEditFonts::~TfrmEditFonts() = default;

QWidget* TfrmEditFonts::BuildSample(int page) {
    switch (page) {
        case 0: {
            auto* tree = new QTreeWidget(this);
            tree->setObjectName("tv1");
            tree->setHeaderHidden(true);
            auto* server = new QTreeWidgetItem(tree, {"Server"});
            auto* node = new QTreeWidgetItem(server, {"Node1"});
            auto* device = new QTreeWidgetItem(node, {"Device1"});
            auto* group = new QTreeWidgetItem(device, {"Group1"});
            new QTreeWidgetItem(group, {"Tag1"});
            new QTreeWidgetItem(group, {"Tag2"});
            tree->expandAll();
            return tree;
        }
        case 1: {
            auto* list = new QTreeWidget(this);
            list->setObjectName("lv1");
            list->setRootIsDecorated(false);
            list->setHeaderLabels({T("Идентификатор тега").c_str(), T("Aдрес").c_str(), T("Тип").c_str()});
            list->setColumnWidth(0, 180);
            list->setColumnWidth(1, 80);
            new QTreeWidgetItem(list, {"Node1.Device1.Tag1", "100", "int32"});
            new QTreeWidgetItem(list, {"Node1.Device1.Tag2", "102", "float"});
            return list;
        }
        case 2: {
            auto* panel = new QWidget(this);
            panel->setObjectName("pnlVPT");
            auto* inner = new QVBoxLayout(panel);
            inner->setContentsMargins(0, 0, 0, 0);
            SampleGrid = new config::TVirtualPropertyTree(panel, *services_.GridGlobals, translator_);
            SampleGrid->setObjectName("SampleGrid");
            config::TPropertyTreeOptions& options = SampleGrid->PropertyTreeOptions();
            options.SetRangeErrorText(T("Значение  должно быть в диапазоне  %d - %d"));
            options.SetValidityErrorText(T("\"%s\" не правильное значение"));
            options.SetErrorTitle(T("Ошибка"));
            SampleGrid->header()->resizeSection(0, 293);
            inner->addWidget(SampleGrid);
            return SampleGrid;
        }
        case 3: {
            auto* memo = new QLabel("Script Text Example", this);
            memo->setObjectName("pnlExeMemo");
            memo->setAlignment(Qt::AlignCenter);
            memo->setFrameShape(QFrame::Panel);
            return memo;
        }
        case 4:
        case 7: {
            auto* list = new QListWidget(this);
            list->setObjectName(page == 4 ? "lbFont5" : "lbFont6");
            const std::vector<const char*> items =
                page == 4 ? std::vector<const char*>{"Меню 1", "Меню 2", "Меню 3", "--------", "Меню 4", "Меню 5",
                                                     "--------", "Меню 6"}
                          : std::vector<const char*>{"Создать", "Загрузить", "Сохранить", "Сохранить как..."};
            for (const char* item : items) list->addItem(QString::fromStdString(T(item)));
            return list;
        }
        case 5: {
            auto* tabs = new QTabWidget(this);
            tabs->setObjectName("pcNameTab");
            for (const char* name : {"Обьект 1", "Объект 2", "Объект 3"})
                tabs->addTab(new QWidget(tabs), QString::fromStdString(T(name)));
            return tabs;
        }
        default: {
            auto* holder = new QWidget(this);
            auto* inner = new QVBoxLayout(holder);
            auto* header = new QHeaderView(Qt::Horizontal, holder);
            header->setObjectName("Header1");
            auto* model = new QStandardItemModel(0, 1, header);
            model->setHorizontalHeaderLabels({QString::fromStdString(T("Текст заголовка"))});
            header->setModel(model);
            header->setStretchLastSection(true);
            Header1 = header;
            inner->addWidget(header);
            inner->addStretch();
            auto* status = new QStatusBar(holder);
            status->setObjectName("StatusBar1");
            for (const auto& [text, width] : {std::pair{"Текст 1", 80}, {"Текст 2", 80}, {"Текст 3", 50}}) {
                auto* panel = new QLabel(QString::fromStdString(T(text)), status);
                panel->setMinimumWidth(width);
                status->addWidget(panel);
            }
            inner->addWidget(status);
            return status;
        }
    }
}

void TfrmEditFonts::SetSampleFont(int page, const QFont& font) {
    Sample[page]->setFont(font);
    if (page == 2) {
        SampleGrid->header()->setFont(font);
        SampleGrid->HideFields();
        SampleGrid->FieldList().clear();
        AddSampleFields();
    }
    if (page == 5) {
        QFont own = PageControl1->font();
        own.setFamily(font.family());
        own.setPointSize(scpeSizeFont[5]->value());
        PageControl1->setFont(own);
    }
    if (page == 6) Header1->setFont(font);
}

void TfrmEditFonts::AddSampleFields() {
    config::FieldSet& grid = SampleGrid->Fields();
    config::SetStringField(grid, 0, "Options", "Comment", "A1b2C3d4E5f6G7h8");
    config::SetIntegerField(grid, 1, "Options", "Integer number from 10 till  100", 10, 100, 10);
    grid.RefreshFields();
}

void TfrmEditFonts::showEvent(QShowEvent* event) {
    const config::InterfaceFonts& fonts = services_.Settings->Fonts;
    cbPitch->clear();
    for (const char* item : {"По умолчанию", "Переменная", "Фиксированная"}) cbPitch->addItem(T(item).c_str());
    cbPitch->setCurrentIndex(PitchItemIndex(fonts.ScriptsFontPitch));
    for (int page = 0; page < FontPageCount; ++page) {
        PageControl1->setTabText(page, QString::fromStdString(T(FontPages()[page].Caption)));
        const config::FontSetting& setting = fonts.*FontPages()[page].Setting;
        const QSignalBlocker blocker(scpeSizeFont[page]);
        scpeSizeFont[page]->setValue(setting.Size);
        QFont sample = Sample[page]->font();
        sample.setPointSize(setting.Size);
        const QList<QListWidgetItem*> found =
            FontListBox[page]->findItems(QString::fromStdString(setting.Name), Qt::MatchExactly);
        FontListBox[page]->setCurrentItem(found.isEmpty() ? nullptr : found.front());
        if (found.isEmpty()) FontListBox[page]->clearSelection();
        else sample.setFamily(found.front()->text());
        SetSampleFont(page, sample);
    }
    PageControl1->setCurrentIndex(Memory().Page >= 0 ? Memory().Page : 0);
    TDialogFrame::showEvent(event);
}

void TfrmEditFonts::hideEvent(QHideEvent* event) {
    Memory().Page = PageControl1->currentIndex();
    TDialogFrame::hideEvent(event);
}

void TfrmEditFonts::FontListClick(int page) {
    QListWidgetItem* item = FontListBox[page]->currentItem();
    if (!item || !item->isSelected()) return;
    QFont font = Sample[page]->font();
    font.setFamily(item->text());
    SetSampleFont(page, font);
}

void TfrmEditFonts::SizeChange(int page) {
    QFont font = Sample[page]->font();
    font.setPointSize(scpeSizeFont[page]->value());
    SetSampleFont(page, font);
}

void TfrmEditFonts::btnFontClick(int page) {
    const TFontPage& info = FontPages()[page];
    config::InterfaceFonts& fonts = services_.Settings->Fonts;
    const QFont font = Sample[page]->font();
    const config::FontSetting setting{font.family().toStdString(), font.pointSize()};
    QWidget* window = services_.MainWindow;
    switch (info.Store) {
        case TFontStore::ApplyTreeViewFont:
            if (window) config::ApplyTreeViewFont(fonts, *window, font);
            break;
        case TFontStore::ApplyListViewFont:
            if (window) config::ApplyListViewFont(fonts, *window, font);
            break;
        case TFontStore::SetPropertyTreeFont:
            if (services_.SetPropertyTreeFont) services_.SetPropertyTreeFont(setting);
            break;
        case TFontStore::StoreScriptsFont:
            config::StoreScriptsFont(fonts, font);
            break;
        case TFontStore::StoreContextMenuFont:
            config::StoreContextMenuFont(fonts, font);
            break;
        case TFontStore::ApplyTabSheetFont:
            if (window) config::ApplyTabSheetFont(fonts, *window, font);
            break;
        case TFontStore::ApplyStatusBarFont:
            if (window) config::ApplyStatusBarFont(fonts, *window, font);
            break;
        case TFontStore::ApplyRibbonMenuFont:
            if (window) config::ApplyRibbonMenuFont(fonts, *window, font);
            break;
    }
    // The setting is the page's font even where no window takes it.
    fonts.*info.Setting = setting;
    if (info.NudgeMainWindow && services_.NudgeMainFormWidth) services_.NudgeMainFormWidth();
    config::SaveServerCfg(services_.DataFolder + "/SERVERCFG/server.cfg", *services_.Settings);
}

std::string RunEditFontsDialog(const TDialogServices& services, const std::string& text) {
    static TDialogPlacement placement;
    TfrmEditFonts form(services, placement);
    form.Run();
    return text;
}

}  // namespace qrv::dialogs
