#pragma once
// The entries of a property grid's field list and the setters the tool's
// dialogs fill them with; the grid shows them once its fields are refreshed.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qrv::drivercraft {

enum TDataType {
    dtInteger = 0,
    dtString = 1,
    dtCombo = 2,
    dtColor = 3,
    dtExtended = 4,
    dtEditScript = 5,
    dtGetBytes = 6,
    dtEditFonts = 7,
    dtChangePassword = 8,
    dtCalcScale = 9,
};

struct TField {
    std::string Name;
    std::string Category;
    // A text, an integer (the value, the chosen index of a combo, or a
    // colour with red in the low byte) or the number of an extended field.
    std::variant<std::monostate, std::string, int32_t, long double> Data;
    TDataType DataType = dtInteger;
    std::vector<std::string> ComboData;
    int32_t MinIntValue = 0;
    int32_t MaxIntValue = 0;
    long double MinExtValue = 0;
    long double MaxExtValue = 0;
};

using TFieldList = std::vector<TField>;

// Each setter makes the list at least index + 1 long and overwrites entry
// index (a previous value is released).
void SetTreeStringField(TFieldList& fields, size_t index, std::string_view category,
                        std::string_view name, std::string_view text);
void SetTreeIntegerField(TFieldList& fields, size_t index, std::string_view category,
                         std::string_view name, int32_t minimum, int32_t maximum, int32_t value);
// The choices are cut at commas and line breaks, empty ones dropped; a part
// in double quotes keeps its commas (a doubled quote inside stands for one).
// The chosen index is that of the first choice equal to `current`, else 0.
void SetTreeChoiceField(TFieldList& fields, size_t index, std::string_view category,
                        std::string_view name, std::string_view choices, std::string_view current);
void SetTreeScriptField(TFieldList& fields, size_t index, std::string_view category,
                        std::string_view name, std::string_view script);

}  // namespace qrv::drivercraft
