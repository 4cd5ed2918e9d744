#pragma once
// The setters that fill a property grid field by field, and the readers
// with which the stores take the values back. A setter writes the entry at
// `index`, growing Fields when the index lies at or past its end; members
// it does not write keep what they held. Item lists are comma-separated:
// empty items are dropped, blanks stay, a part in double or single quotes
// may hold commas and keeps its quotes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/FieldSet.h"
#include "config/PropertyList.h"

namespace qrv::config {

std::vector<std::string> SplitComboItems(std::string_view items);

void SetStringField(FieldSet& grid, size_t index, std::string_view category, std::string_view name,
                    std::string_view value);
inline void SetTextField(FieldSet& grid, size_t index, std::string_view category,
                         std::string_view name, std::string_view value) {
    SetStringField(grid, index, category, name, value);
}
// Edits that are no dotted IPv4 address are refused.
void SetIPAddressField(FieldSet& grid, size_t index, std::string_view category, std::string_view name,
                       std::string_view value);
void SetIntegerField(FieldSet& grid, size_t index, std::string_view category, std::string_view name,
                     int64_t minimum, int64_t maximum, int64_t value);
void SetExtendedField(FieldSet& grid, size_t index, std::string_view category,
                      std::string_view name, long double minimum, long double maximum,
                      long double value);
// Selects the first item equal to the value (letter case counts), else 0.
void SetBoolField(FieldSet& grid, size_t index, std::string_view category, std::string_view name,
                  std::string_view items, std::string_view value);
// The key's value in the list; an empty one is first set to the first item.
void SetListComboField(FieldSet& grid, size_t index, std::string_view category,
                       std::string_view name, std::string_view items, TPropertyList& list,
                       std::string_view key);
// As SetBoolField on the value after its first "}".
void SetBracedBoolField(FieldSet& grid, size_t index, std::string_view category,
                        std::string_view name, std::string_view items, std::string_view value);
void SetEditScriptField(FieldSet& grid, size_t index, std::string_view category,
                        std::string_view name, std::string_view script);
void SetChangePasswordField(FieldSet& grid, size_t index, std::string_view category,
                            std::string_view name, std::string_view value);
inline void SetPluginPasswordField(FieldSet& grid, size_t index, std::string_view category,
                                   std::string_view name, std::string_view value) {
    SetChangePasswordField(grid, index, category, name, value);
}
// Shown masked; its button asks for the text twice.
void SetPasswordField(FieldSet& grid, size_t index, std::string_view category, std::string_view name,
                      std::string_view value);
void SetCalcScaleField(FieldSet& grid, size_t index, std::string_view category,
                       std::string_view name, std::string_view scale);
// Param1 to Param4 take the first four texts (missing ones are empty).
void SetGetStringField(FieldSet& grid, size_t index, std::string_view category,
                       std::string_view name, std::string_view value,
                       const std::vector<std::string>& params);

// The element's log switch (bit 0 of its CreateLogFile), only while the
// server's own file log is on; both move the running index past the field.
void SetLogFileField(size_t& index, TPropertyList& list, FieldSet& grid, bool serverLogOn);
void StoreLogFileField(size_t& index, TPropertyList& list, const FieldSet& grid, bool serverLogOn);

// The value of the field at `index`; std::out_of_range when there is no
// such field or it holds another kind of value, which a store's guard
// catches.
const std::string& FieldText(const FieldSet& grid, size_t index);
int64_t FieldInteger(const FieldSet& grid, size_t index);
long double FieldExtended(const FieldSet& grid, size_t index);
// The selected item of a dtCombo field.
const std::string& FieldItem(const FieldSet& grid, size_t index);

}  // namespace qrv::config
