#pragma once
// The commands of the property list of the current node: add, edit, delete,
// duplicate, move up and down, and the property clipboard. Every command
// that changes the rows rebuilds the node's Properties text from them, fills
// the rows again from that text and records one undo step.
#include <functional>
#include <string>
#include <vector>

#include "config/PropertyList.h"
#include "model/ProgramServices.h"
#include "properties/PropertyDialogs.h"
#include "properties/PropertyRows.h"

namespace qrv::drivercraft {

class PropertyListCommands {
public:
    // `node` gives the Key=Value list of the node whose rows these are (null:
    // none, and nothing changes); `saveUndo` records one undo step.
    PropertyListCommands(PropertyRowList& rows, PropertyDialogs& dialogs, const ProgramServices& services,
                         std::function<config::TPropertyList*()> node, std::function<void()> saveUndo);

    void Add();
    // The selected row.
    void Edit();
    void Delete();
    void Duplicate();
    // Ctrl+Up and Ctrl+Down: false (and no undo step) on the first or last row
    // or without a selection.
    bool MoveUp();
    bool MoveDown();

    void Copy();
    void CopyPlus();
    void CopyAll();
    void Insert();
    bool CanCopy() const { return rows_.HasSelection(); }
    bool CanCopyAll() const { return !rows_.Rows.empty(); }
    bool CanInsert() const { return !CopiedPropertyRows.empty(); }

    // Empty while a property is added, the row's name while one is edited.
    std::string EditedPropertyName;
    std::vector<PropertyRow> CopiedPropertyRows;

private:
    // Takes a dialog's text into a row by the column rules; false for an empty one.
    bool RowFromText(const std::string& text, PropertyRow& row) const;
    PropertySettings SettingsOf(const PropertyRow& row) const;
    bool MovePropertyRow(int from, int to);
    void StoreAndFill();
    void CommonEnding();

    PropertyRowList& rows_;
    PropertyDialogs& dialogs_;
    const ProgramServices& services_;
    std::function<config::TPropertyList*()> node_;
    std::function<void()> saveUndo_;
};

}  // namespace qrv::drivercraft
