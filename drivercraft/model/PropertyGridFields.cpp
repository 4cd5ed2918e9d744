/*
 * Fills entries of a property grid's field list by index, one setter for each kind of field
 * offered here. Every setter first has PrepareField make room and reset the entry, then stores the
 * value in the variant alternative that suits its data type. For a combo the choice text is also
 * split into a list, and the value is an index into it.
 */
#include "model/PropertyGridFields.h"

namespace qrv::drivercraft {
namespace {

TField& PrepareField(TFieldList& fields, size_t index, std::string_view category, std::string_view name,
                     TDataType type) {
    // Entries skipped by the growth stay default fields until they are set. Growing can move the
    // vector's storage, so the returned reference holds only until the list next grows.
    if (fields.size() <= index) fields.resize(index + 1);
    TField& field = fields[index];
    // The whole entry is reset so that limits or choices of an earlier field at this index do not
    // survive.
    field = TField();
    field.Name = std::string(name);
    field.Category = std::string(category);
    field.DataType = type;
    return field;
}

std::vector<std::string> SplitChoiceText(std::string_view choices) {
    std::vector<std::string> result;
    std::string item;
    bool quoted = false;
    auto finish = [&] {
        if (!item.empty()) result.push_back(item);
        item.clear();
    };
    for (size_t i = 0; i < choices.size(); ++i) {
        const char c = choices[i];
        // Must be tested before the single quote, which would otherwise close the part. Example:
        // Off,"1,5 ""x""",On gives three choices: Off, then 1,5 "x", then On.
        if (c == '"' && quoted && i + 1 < choices.size() && choices[i + 1] == '"') {
            item += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == ',' || c == '\r' || c == '\n')) {
            finish();
        } else {
            item += c;
        }
    }
    // The last choice has no separator after it. A quote left open makes the rest of the text part
    // of this one choice.
    finish();
    return result;
}

}  // namespace

void SetTreeStringField(TFieldList& fields, size_t index, std::string_view category,
                        std::string_view name, std::string_view text) {
    PrepareField(fields, index, category, name, dtString).Data = std::string(text);
}

void SetTreeIntegerField(TFieldList& fields, size_t index, std::string_view category,
                         std::string_view name, int32_t minimum, int32_t maximum, int32_t value) {
    TField& field = PrepareField(fields, index, category, name, dtInteger);
    field.MinIntValue = minimum;
    field.MaxIntValue = maximum;
    // The value is stored as given; the limits only travel with it and do not clamp it here.
    field.Data = value;
}

void SetTreeChoiceField(TFieldList& fields, size_t index, std::string_view category,
                        std::string_view name, std::string_view choices, std::string_view current) {
    TField& field = PrepareField(fields, index, category, name, dtCombo);
    field.ComboData = SplitChoiceText(choices);
    int32_t chosen = 0;
    for (size_t i = 0; i < field.ComboData.size(); ++i) {
        // The comparison is exact and runs against the split choices, so `current` must come
        // without the enclosing quotes. For equal choices the first index wins.
        if (field.ComboData[i] == current) {
            chosen = int32_t(i);
            break;
        }
    }
    field.Data = chosen;
}

void SetTreeScriptField(TFieldList& fields, size_t index, std::string_view category,
                        std::string_view name, std::string_view script) {
    PrepareField(fields, index, category, name, dtEditScript).Data = std::string(script);
}

}  // namespace qrv::drivercraft
