/*
 * Translates property types and edit codes between the numbers and the words or pairs they stand
 * for, using two constant tables. Both directions of a translation read the same table, so a
 * changed entry stays consistent between them.
 */
#include "properties/PropertyTypes.h"

#include <array>

namespace qrv::drivercraft {
namespace {

// The position is the TMyPropTypeData value, so the order must follow that enumeration.
constexpr std::array<std::string_view, kPropertyTypeCount> kTypeWords = {
    "bool", "int32", "uint32", "float", "double", "string", "combo", "combodata", "password"};

struct EditCodeEntry {
    int32_t code;
    int32_t editable;
    int32_t view;
};
constexpr std::array<EditCodeEntry, 6> kEditCodes = {{
    {1, 1, viNone},
    {2, 0, viNone},
    {3, 1, viRegion},
    {4, 0, viRegion},
    {8, 1, viAddress},
    {16, 0, viAddress},
}};

}  // namespace

std::string_view PropertyTypeWord(int32_t index) {
    return index >= 0 && index < kPropertyTypeCount ? kTypeWords[size_t(index)] : kTypeWords[tdpInt32];
}

int32_t GetPropertyTypeIndex(std::string_view word) {
    for (size_t i = 0; i < kTypeWords.size(); ++i)
        if (kTypeWords[i] == word) return int32_t(i);
    return tdpInt32;
}

// An editable property shown in the region, (1, viRegion), gives 3; the locked one, (0, viRegion),
// gives 4.
int32_t MakeEditCode(int32_t editable, int32_t view) {
    for (const EditCodeEntry& entry : kEditCodes)
        if (entry.editable == editable && entry.view == view) return entry.code;
    return 0;
}

// Callers must give both outputs a value beforehand, since an unknown code such as 5 assigns
// neither.
void SplitEditCode(int32_t code, int32_t& editable, int32_t& view) {
    for (const EditCodeEntry& entry : kEditCodes) {
        if (entry.code != code) continue;
        editable = entry.editable;
        view = entry.view;
        return;
    }
}

}  // namespace qrv::drivercraft
