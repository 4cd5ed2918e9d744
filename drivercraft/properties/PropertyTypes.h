#pragma once
// The kinds of a node's extra properties and the edit code that packs a
// property's edit permission and run-time view into one number.
#include <cstdint>
#include <string>
#include <string_view>

namespace qrv::drivercraft {

enum TMyPropTypeData : int32_t {
    tdpBool = 0,
    tdpInt32 = 1,
    tdpUint32 = 2,
    tdpFloat = 3,
    tdpDouble = 4,
    tdpString = 5,
    tdpCombo = 6,
    tdpComboData = 7,
    tdpPassword = 8,
};
inline constexpr int32_t kPropertyTypeCount = 9;

enum TMyTypeView : int32_t {
    viNone = 0,
    viRegion = 1,
    viAddress = 2,
};

// "bool", "int32", ... "password"; "int32" for an index out of range.
std::string_view PropertyTypeWord(int32_t index);
// The index of a type word (exact); 1 for any other word.
int32_t GetPropertyTypeIndex(std::string_view word);

// 1 editable, 2 locked, each without view; 3 and 4 in the region, 8 and 16
// in the address; 0 for any other pair.
int32_t MakeEditCode(int32_t editable, int32_t view);
// Leaves both outputs as they were for a code not in that table.
void SplitEditCode(int32_t code, int32_t& editable, int32_t& view);

}  // namespace qrv::drivercraft
