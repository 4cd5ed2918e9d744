#include "properties/PropertyDialogs.h"

#include "model/TextTrim.h"
#include "properties/PropertyTypes.h"

namespace qrv::drivercraft {
namespace {

void DefaultIfEmpty(std::string& text, const char* fallback) {
    if (text.empty()) text = fallback;
}

}  // namespace

std::string PropertyDialogs::RunAddPropertyDialog(const PropertyRowList& rows) {
    return RunDialog(rows, -1, nullptr);
}

std::string PropertyDialogs::RunEditPropertyDialog(const PropertyRowList& rows, int index,
                                                   const PropertySettings& row) {
    return RunDialog(rows, index, &row);
}

std::string PropertyDialogs::RunDialog(const PropertyRowList& rows, int except, const PropertySettings* start) {
    const bool adding = start == nullptr;
    PropertySettings& fields = Fields.Settings;
    // A new property starts with an empty name, which gives a free one: the
    // last one left there would be typed into. After a refused name the
    // chooser shows what was entered.
    if (adding) fields.Name.clear();
    for (;;) {
        chooser_.SetPropertyDialogMode(adding ? 1 : 0);
        if (adding) {
            DefaultIfEmpty(fields.Maximum, "100");
            DefaultIfEmpty(fields.Minimum, "0");
            DefaultIfEmpty(fields.Value, "0");
        } else {
            fields = *start;
        }
        if (!chooser_.ChoosePropertyType(fields) || fields.Type < 0) return {};
        PropertyRowText text;
        text.EditCode = MakeEditCode(fields.Editable, fields.View);
        text.Name = TrimmedText(fields.Name);
        if (text.Name.empty()) text.Name = GeneratedName(rows, except);
        Fields.LastName = text.Name;
        if (rows.PropertyNameExists(text.Name, except)) {
            services_.ShowProgramMessage(services_.TranslateText("Такое имя свойства уже есть"));
            continue;
        }
        text.Comment = TrimmedText(fields.Comment);
        DefaultIfEmpty(text.Comment, "NO");
        text.TypeWord = std::string(PropertyTypeWord(fields.Type));
        text.Value = fields.Value;
        text.Minimum = fields.Minimum;
        text.Maximum = fields.Maximum;
        if (adding) {
            for (std::string* part : {&text.Value, &text.Maximum, &text.Minimum}) DefaultIfEmpty(*part, " ");
        }
        return text.Join();
    }
}

std::string PropertyDialogs::GeneratedName(const PropertyRowList& rows, int except) const {
    if (Fields.LastName.empty()) return "Property1";
    int number = 1;
    bool digits = false;
    const std::string base = SplitTrailingNumber(Fields.LastName, number, digits);
    std::string name = digits ? base + std::to_string(number) : base;
    while (rows.PropertyNameExists(name, except)) name = base + std::to_string(++number);
    return name;
}

}  // namespace qrv::drivercraft
