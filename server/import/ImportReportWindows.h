#pragma once
// The import's report windows: the check list of the rows that do not
// convert, and the rows a move could not convert ("Error Conversion List");
// and the delegate that draws the cells of the CSV list.
#include <QDialog>
#include <QStyledItemDelegate>
#include <string>
#include <vector>

#include "config/ConfigHooks.h"
#include "import/core/RowConversion.h"

class QPushButton;
class QTreeWidget;

namespace qrv::import {

// "Список ошибок конвертации CSV файла": one row per entry.
class TImportCheckListForm : public QDialog {
    Q_OBJECT

public:
    TImportCheckListForm(QWidget* owner, const std::vector<TImportCheckEntry>& entries,
                         const config::TextTranslator& translator);
    QTreeWidget* List() const { return list_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* ClipboardButton() const { return clipboard_; }

private:
    std::vector<TImportCheckEntry> entries_;
    QTreeWidget* list_;
    QPushButton* ok_;
    QPushButton* clipboard_;
};
void ShowCheckErrors(QWidget* owner, const std::vector<TImportCheckEntry>& entries,
                     const config::TextTranslator& translator);

// "Error Conversion List": the columns of the CSV list and a copy of each
// failed row.
class TConversionFailuresForm : public QDialog {
    Q_OBJECT

public:
    TConversionFailuresForm(QWidget* owner, const std::vector<std::string>& captions, const TImportRows& rows);
    QTreeWidget* List() const { return list_; }
    QPushButton* OkButton() const { return ok_; }

private:
    QTreeWidget* list_;
    QPushButton* ok_;
};
void ShowConversionFailures(QWidget* owner, const std::vector<std::string>& captions, const TImportRows& rows);

// Draws a cell of the CSV list (column = rule): red for a cell in error,
// "###" for an empty cell that does not convert; the text 3 pixels from the
// left and 2 from the top of the cell.
class TImportCsvCellDelegate : public QStyledItemDelegate {
public:
    TImportCsvCellDelegate(TRowConverter& converter, QObject* parent = nullptr)
        : QStyledItemDelegate(parent), converter_(converter) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TRowConverter& converter_;
};

}  // namespace qrv::import
