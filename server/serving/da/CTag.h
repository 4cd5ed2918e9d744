#pragma once
// The OPC DA side of one served tag, made from the builder's item.
#include <cstdint>
#include <string>

namespace qrv::serving {

struct CTag {
    std::u16string ItemName;  // full dotted name: the item ID
    std::u16string Text2;
    std::u16string Text3;
    std::u16string OwnName;
    std::u16string Description;  // served as item property 101
    float InitialValue = 0;
    int32_t VarType = 0;
    int32_t Number = 0;
    int32_t AccessRights = 3;  // OPC readable bit 1, writable bit 2
};

}  // namespace qrv::serving
