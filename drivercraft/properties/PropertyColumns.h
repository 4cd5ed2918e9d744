#pragma once
// The translated texts of the edit and view columns of a property row, and
// their reading back: a row is editable when its edit column contains the
// shown "Разрешено", and in the region or address when its view column
// contains the shown "В регионе" or "В адресе".
#include <cstdint>
#include <string>

#include "model/ProgramServices.h"
#include "properties/PropertyRows.h"

namespace qrv::drivercraft {

std::string EditColumnText(const ProgramServices& services, bool editable);
// viRegion, viAddress, anything else: not shown.
std::string ViewColumnText(const ProgramServices& services, int32_t view);

bool RowIsEditable(const PropertyRow& row, const ProgramServices& services);
int32_t RowView(const PropertyRow& row, const ProgramServices& services);

}  // namespace qrv::drivercraft
