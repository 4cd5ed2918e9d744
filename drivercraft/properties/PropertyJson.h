#pragma once
// The Properties text of a node (its extra properties as JSON) and the rows
// of the property list: rebuilding the text from all rows (StorePropertyList)
// and filling the rows from a text (FillPropertyList).
//
// {"properties": {"<name>": {"type", "inival", "minval", "maxval",
//   "comboval", "description", "visible", "_visr_", "_visar_"}, ...}}
// Every value is a string; "visible" carries the edit permission.
#include <string>
#include <string_view>

#include "config/JsonDocument.h"
#include "config/PropertyList.h"
#include "model/ProgramServices.h"
#include "model/XmlNode.h"
#include "properties/PropertyRows.h"

namespace qrv::drivercraft {

// One description as the two readings take it, with their defaults.
struct PropertyItem {
    std::string Name;
    std::string Description;
    std::string Type = "double";
    std::string Value = "0";
    double Minimum = 0;
    double Maximum = 0;
    std::string MinimumText = "0";
    std::string MaximumText = "0";
    std::string Choice = "0";
    bool Editable = true;
    bool InRegion = false;
    bool InAddress = false;
};

// Read in key order; a missing "type", "inival", "comboval" or
// "description" stops the reading with the message "В свойствах
// обнаружена ошибка" and false, keeping what was read up to there. The
// limits are read as numbers for all but string, combo, combodata, password
// and bool (exact words); a limit that is missing or no number gives 0.
bool ReadPropertyItem(const ProgramServices& services, const cJSON* member, PropertyItem& item);
// The same with the limits as texts for every type; a missing "minval" or
// "maxval" is a missing key too.
bool ReadPropertyItemTexts(const ProgramServices& services, const cJSON* member, PropertyItem& item);

// Append one row: the numeric limits printed in the general form, or the
// limit texts, placed by the type word (letter case ignored).
void AddNumericPropertyRow(PropertyRowList& rows, const ProgramServices& services, const PropertyItem& item);
void AddTextPropertyRow(PropertyRowList& rows, const ProgramServices& services, const PropertyItem& item);

// An empty text leaves the rows as they were; any other empties them and
// adds a row per description of a known type, in document order. A text
// that is no JSON or has no "properties" leaves them empty.
void FillPropertyList(PropertyRowList& rows, const ProgramServices& services, std::string_view text);

// Rebuilds the node's Properties value from all rows (a row of an unknown
// type word left out) and returns the value as it then stands. Texts keep
// only what Windows-1251 holds, as the package will.
std::string StorePropertyList(const PropertyRowList& rows, config::TPropertyList& node,
                              const ProgramServices& services);

// The whole text as a number with "." as decimal point, exponent included;
// "True" 1, "False" 0, anything else that is no number 0.
double ParseDecimalText(std::string_view text);

// One "devprop" child with the attribute "name" per description of one of
// the nine type words, in document order.
void AddDevicePropertyNodes(const ProgramServices& services, std::string_view text, DK::XML_N& parent);

}  // namespace qrv::drivercraft
