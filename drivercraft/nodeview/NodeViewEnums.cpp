/*
 * Translates between callers' bit masks, whose bits follow no regular order, and dense member
 * indexes that are also positions in the name lists. A bit table and the name list of its
 * enumeration are parallel: index i must mean the same member in both, so they have to be changed
 * together. The public conversions are thin wrappers that pair one table with a shared template,
 * while the name lookup serves enumerations and sets from the same lists.
 */
#include "nodeview/NodeViewEnums.h"

#include <array>
#include <map>

namespace qrv::drivercraft {
namespace {

// Member index i stands for the mask bit at position i.
constexpr std::array<uint32_t, 7> kNodeKindBits = {0x1, 0x2, 0x4, 0x20, 0x40, 0x8, 0x80};
constexpr std::array<uint32_t, 4> kEditBits = {0x1, 0x2, 0x4, 0x8};
constexpr std::array<uint32_t, 3> kAccessBits = {0x1, 0x2, 0x4};
// 0x2000 and 0x4000 come before 0x800 and 0x1000 because the name list has tdInt16 and tdUInt16 at
// indexes 10 and 11.
constexpr std::array<uint32_t, 14> kDataTypeBits = {0x1,  0x2,   0x4,   0x8,    0x10,   0x20,   0x80,
                                                    0x100, 0x200, 0x400, 0x2000, 0x4000, 0x800, 0x1000};
// tdBool, tdInt16, tdUInt16, tdInt32, ... tdByteString: the order a tag's index is tested in.
constexpr std::array<int32_t, 14> kDataTypeTestOrder = {0, 10, 11, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13};

// Mask bits without a table entry are dropped. With the node kind table, mask 0x9 has 0x1 at index
// 0 and 0x8 at index 5, which gives members 0x21.
template <size_t N>
uint32_t MembersOf(uint32_t mask, const std::array<uint32_t, N>& bits) {
    uint32_t members = 0;
    for (size_t i = 0; i < N; ++i)
        if (mask & bits[i]) members |= 1u << i;
    return members;
}

// Reverses MembersOf for bits in the table only: data type mask 0x41 comes back from a round trip
// as 0x1.
template <size_t N>
uint32_t MaskOf(uint32_t members, const std::array<uint32_t, N>& bits) {
    uint32_t mask = 0;
    for (size_t i = 0; i < N; ++i)
        if (members & (1u << i)) mask |= bits[i];
    return mask;
}

// An index outside the table, negative included, gives 0, so it adds no bit to a mask.
template <size_t N>
uint32_t BitOf(int32_t index, const std::array<uint32_t, N>& bits) {
    return index >= 0 && size_t(index) < N ? bits[size_t(index)] : 0;
}

const std::map<std::string_view, std::vector<std::string>>& Enumerations() {
    // Built on the first call and kept until the program ends, so references to the lists stay
    // valid.
    static const std::map<std::string_view, std::vector<std::string>> enumerations = {
        {TypeNode, {"tnPROGRAM", "tnCOM", "tnTCPIP", "tnCOMSLAVE", "tnTCPIPSLAVE", "tnUDP", "tnUDPSLAVE"}},
        {TypeEdit, {"enDelete", "enCopy", "enRename", "enMove"}},
        {TypeAccess, {"taReadWrite", "taRead", "taWrite"}},
        {TypeData,
         {"tdBool", "tdInt32", "tdUint32", "tdFloat", "tdDouble", "tdString", "tdInt64", "tdUInt64", "tdByte",
          "tdSByte", "tdInt16", "tdUInt16", "tdDateTime", "tdByteString"}},
        {TypePropData,
         {"tdpBool", "tdpInt32", "tdpUint32", "tdpFloat", "tdpDouble", "tdpString", "tdpCombo", "tdpComboData",
          "tdpPassword"}},
        {TypeView, {"viNone", "viRegion", "viAddress"}},
        {TypeBool, {"False", "True"}},
        {TypeComSpeed,
         {"Speed1200", "Speed1800", "Speed2400", "Speed4800", "Speed9600", "Speed19200", "Speed38400",
          "Speed57600", "Speed115200"}},
        {TypeComData, {"Data5", "Data6", "Data7", "Data8"}},
        {TypeComStop, {"StopBit1", "StopBit1_5", "StopBit2"}},
        {TypeComPar, {"None", "Odd", "EVEN", "MARK", "SPACE"}},
    };
    return enumerations;
}

}  // namespace

const std::vector<std::string>& EnumMembers(std::string_view typeName) {
    // Static because a reference to it is returned for unknown type names.
    static const std::vector<std::string> none;
    static const std::map<std::string_view, std::string_view> sets = {
        {TypeNodeSet, TypeNode}, {TypeEditSet, TypeEdit}, {TypeAccessSet, TypeAccess}, {TypeDataSet, TypeData}};
    const auto set = sets.find(typeName);
    const auto found = Enumerations().find(set != sets.end() ? set->second : typeName);
    return found != Enumerations().end() ? found->second : none;
}

uint32_t NodeKindMembers(uint32_t mask) { return MembersOf(mask, kNodeKindBits); }
uint32_t NodeKindMask(uint32_t members) { return MaskOf(members, kNodeKindBits); }
uint32_t EditMembers(uint32_t mask) { return MembersOf(mask, kEditBits); }
uint32_t EditMask(uint32_t members) { return MaskOf(members, kEditBits); }
uint32_t AccessMembers(uint32_t mask) { return MembersOf(mask, kAccessBits); }
uint32_t AccessMask(uint32_t members) { return MaskOf(members, kAccessBits); }
uint32_t DataTypeMembers(uint32_t mask) { return MembersOf(mask, kDataTypeBits); }
uint32_t DataTypeMask(uint32_t members) { return MaskOf(members, kDataTypeBits); }

// A later hit overwrites an earlier one, so the test order is the priority: 0x2002 gives 1
// (tdInt32), because index 10 (tdInt16) is tested before it.
int32_t DataTypeIndex(uint32_t mask) {
    int32_t index = 0;
    for (int32_t member : kDataTypeTestOrder)
        if (mask & kDataTypeBits[size_t(member)]) index = member;
    return index;
}

// Mask 0x5 gives 2, as index 2 is tested after index 0; the start value 1 survives only when no
// bit matches.
int32_t AccessIndex(uint32_t mask) {
    int32_t index = 1;
    for (int32_t member = 0; member < 3; ++member)
        if (mask & kAccessBits[size_t(member)]) index = member;
    return index;
}

uint32_t DataTypeBit(int32_t index) { return BitOf(index, kDataTypeBits); }
uint32_t AccessBit(int32_t index) { return BitOf(index, kAccessBits); }

}  // namespace qrv::drivercraft
