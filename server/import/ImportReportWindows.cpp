#include "import/ImportReportWindows.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

namespace qrv::import {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

void SetUpReportWindow(QDialog& dialog, const QString& caption) {
    dialog.setWindowTitle(caption);
    dialog.setFixedSize(600, 400);
    dialog.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    dialog.setAutoFillBackground(true);
    QPalette palette = dialog.palette();
    palette.setColor(QPalette::Window, Qt::white);
    dialog.setPalette(palette);
}

QTreeWidget* MakeReportList(QWidget* parent, const QStringList& columns, int height) {
    auto* list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setColumnCount(int(columns.size()));
    list->setHeaderLabels(columns);
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list->setGeometry(0, 0, 600, height);
    return list;
}

QPushButton* MakeOkButton(QDialog& dialog) {
    auto* ok = new QPushButton("OK", &dialog);
    ok->setGeometry(530, 380, 70, 20);
    ok->raise();
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    return ok;
}

void CentreOnScreen(QDialog& dialog) {
    if (const QScreen* screen = dialog.screen())
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
}

}  // namespace

TImportCheckListForm::TImportCheckListForm(QWidget* owner, const std::vector<TImportCheckEntry>& entries,
                                           const config::TextTranslator& translator)
    : QDialog(owner), entries_(entries) {
    SetUpReportWindow(*this, Q(translator.TranslateText("Список ошибок конвертации CSV файла")));
    setFont(QFont("Verdana", 10));
    list_ = MakeReportList(this,
                           {Q(translator.TranslateText("Номер строки")),
                            Q(translator.TranslateText("Ошибки Столбец-Текст"))},
                           370);
    for (const auto& entry : entries_)
        new QTreeWidgetItem(list_, {QString::number(entry.Line), Q(entry.Text)});
    clipboard_ = new QPushButton("To Clipboard", this);
    clipboard_->setGeometry(0, 370, 600, 30);
    connect(clipboard_, &QPushButton::clicked,
            [this] { QApplication::clipboard()->setText(Q(CopyCheckErrors(entries_))); });
    ok_ = MakeOkButton(*this);
    CentreOnScreen(*this);
}

void ShowCheckErrors(QWidget* owner, const std::vector<TImportCheckEntry>& entries,
                     const config::TextTranslator& translator) {
    TImportCheckListForm form(owner, entries, translator);
    form.exec();
}

TConversionFailuresForm::TConversionFailuresForm(QWidget* owner, const std::vector<std::string>& captions,
                                                 const TImportRows& rows)
    : QDialog(owner) {
    SetUpReportWindow(*this, "Error Conversion List");
    QStringList columns;
    for (const auto& caption : captions) columns << Q(caption);
    list_ = MakeReportList(this, columns, 380);
    for (const auto& row : rows) {
        QStringList cells;
        for (const auto& cell : row.Cells) cells << Q(cell);
        new QTreeWidgetItem(list_, cells);
    }
    ok_ = MakeOkButton(*this);
    CentreOnScreen(*this);
}

void ShowConversionFailures(QWidget* owner, const std::vector<std::string>& captions, const TImportRows& rows) {
    TConversionFailuresForm form(owner, captions, rows);
    form.exec();
}

void TImportCsvCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    const TCsvCellLook look =
        CsvCellLook(converter_, size_t(index.column()), index.data(Qt::DisplayRole).toString().toStdString());
    painter->save();
    QRect cell = option.rect;
    cell.setWidth(cell.width() - 1);
    painter->fillRect(option.rect, selected ? option.palette.highlight() : QBrush(Qt::white));
    painter->setClipRect(cell);
    painter->setFont(option.font);
    painter->setPen(look.Red ? QColor(Qt::red)
                             : selected ? option.palette.color(QPalette::HighlightedText) : QColor(Qt::black));
    const QRect textRect = cell.adjusted(3, 2, 0, 0);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Q(look.Text));
    painter->restore();
}

}  // namespace qrv::import
