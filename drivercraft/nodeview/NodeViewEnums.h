#pragma once
// The enumerations the nodeview shows as drop-down lists and sets, by
// member index, and the conversions between the callers' bit masks and the
// nodeview's indexes and member sets (a member set holds bit i for member i).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qrv::drivercraft {

// Type names of the enumerations and sets the nodeview knows.
inline constexpr std::string_view TypeNode = "TMyTypeNode";
inline constexpr std::string_view TypeNodeSet = "TMyTypeNodeSet";
inline constexpr std::string_view TypeEdit = "TMyTypeEdit";
inline constexpr std::string_view TypeEditSet = "TMyTypeEditSet";
inline constexpr std::string_view TypeAccess = "TMyTypeAccess";
inline constexpr std::string_view TypeAccessSet = "TMyTypeAccessSet";
inline constexpr std::string_view TypeData = "TMyTypeData";
inline constexpr std::string_view TypeDataSet = "TMyTypeDataSet";
inline constexpr std::string_view TypePropData = "TMyPropTypeData";
inline constexpr std::string_view TypeView = "TMyTypeView";
inline constexpr std::string_view TypeBool = "TMyBool";
inline constexpr std::string_view TypeComSpeed = "TMyTypeComSpeed";
inline constexpr std::string_view TypeComData = "TMyTypeComData";
inline constexpr std::string_view TypeComStop = "TMyTypeComStop";
inline constexpr std::string_view TypeComPar = "TMyTypeComPar";

// The member names of an enumeration or of a set's enumeration; empty for
// any other type name.
const std::vector<std::string>& EnumMembers(std::string_view typeName);

// Node kinds: tnPROGRAM 0x1, tnCOM 0x2, tnTCPIP 0x4, tnCOMSLAVE 0x20,
// tnTCPIPSLAVE 0x40, tnUDP 0x8, tnUDPSLAVE 0x80.
uint32_t NodeKindMembers(uint32_t mask);
uint32_t NodeKindMask(uint32_t members);
// Edit rights 0x1 to 0x8 in member order; other bits ignored.
uint32_t EditMembers(uint32_t mask);
uint32_t EditMask(uint32_t members);
// Access 0x1, 0x2, 0x4 in member order.
uint32_t AccessMembers(uint32_t mask);
uint32_t AccessMask(uint32_t members);
// Tag data types by the mask table (0x40 has no member).
uint32_t DataTypeMembers(uint32_t mask);
uint32_t DataTypeMask(uint32_t members);

// The single index a tag shows: the last set bit in the table's test order
// wins, tdBool and taRead when none is set.
int32_t DataTypeIndex(uint32_t mask);
int32_t AccessIndex(uint32_t mask);
// The one bit of an index.
uint32_t DataTypeBit(int32_t index);
uint32_t AccessBit(int32_t index);

}  // namespace qrv::drivercraft
