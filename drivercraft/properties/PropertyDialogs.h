#pragma once
// The add and edit loops of a node's extra property: each runs the
// property type chooser on the program's dialog fields until the name is
// free or the author cancels, and hands the property back as a
// PropertyRowText.
#include <cstdint>
#include <string>

#include "model/ProgramServices.h"
#include "properties/PropertyRows.h"

namespace qrv::drivercraft {

// What the chooser edits in place.
struct PropertySettings {
    std::string Name;
    std::string Comment;
    int32_t Editable = 0;
    int32_t View = 0;
    int32_t Type = 0;
    std::string Value = "0";
    std::string Minimum = "0";
    std::string Maximum = "100";
};

// Kept for the program run and shared by adding and editing.
struct PropertyDialogFields {
    PropertySettings Settings;
    // The last name entered or generated.
    std::string LastName;
};

// The type chooser dialog ("Выбор типа свойства") with its nodeview page.
class PropertyTypeChooser {
public:
    virtual ~PropertyTypeChooser() = default;
    // 1 adding ("Готово" starts enabled), 0 editing.
    virtual void SetPropertyDialogMode(uint8_t mode) = 0;
    // True when confirmed; the settings hold the page's values either way.
    virtual bool ChoosePropertyType(PropertySettings& settings) = 0;
    // The choice and synchronisation strings as last edited in the chooser.
    virtual std::string GetComboItemText() const = 0;
    virtual std::string GetComboDataItemText() const = 0;
};

class PropertyDialogs {
public:
    PropertyDialogs(PropertyTypeChooser& chooser, const ProgramServices& services)
        : chooser_(chooser), services_(services) {}

    // The new property's text, or empty when cancelled.
    std::string RunAddPropertyDialog(const PropertyRowList& rows);
    // The row `index` edited, starting every pass from `row`; empty when cancelled.
    std::string RunEditPropertyDialog(const PropertyRowList& rows, int index, const PropertySettings& row);

    PropertyTypeChooser& Chooser() { return chooser_; }

    PropertyDialogFields Fields;

private:
    std::string RunDialog(const PropertyRowList& rows, int except, const PropertySettings* start);
    // For an empty name: "Property1" at first, else the last name's base with
    // the first number from its own on that no row (but `except`) has.
    std::string GeneratedName(const PropertyRowList& rows, int except) const;

    PropertyTypeChooser& chooser_;
    const ProgramServices& services_;
};

}  // namespace qrv::drivercraft
