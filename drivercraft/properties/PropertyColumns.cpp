#include "properties/PropertyColumns.h"

#include "properties/PropertyTypes.h"

namespace qrv::drivercraft {
namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != text.npos; }

}  // namespace

std::string EditColumnText(const ProgramServices& services, bool editable) {
    return services.TranslateText(editable ? "Разрешено" : "Запрещено");
}

std::string ViewColumnText(const ProgramServices& services, int32_t view) {
    if (view == viRegion) return services.TranslateText("В регионе");
    if (view == viAddress) return services.TranslateText("В адресе");
    return services.TranslateText("Не отображать");
}

bool RowIsEditable(const PropertyRow& row, const ProgramServices& services) {
    return Contains(row.At(ColumnEdit), services.TranslateText("Разрешено"));
}

int32_t RowView(const PropertyRow& row, const ProgramServices& services) {
    if (Contains(row.At(ColumnView), services.TranslateText("В регионе"))) return viRegion;
    if (Contains(row.At(ColumnView), services.TranslateText("В адресе"))) return viAddress;
    return viNone;
}

}  // namespace qrv::drivercraft
