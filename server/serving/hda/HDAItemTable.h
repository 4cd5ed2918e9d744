#pragma once
// The OPC HDA items of the server, one per historized tag, parallel by
// index: the tags' full names, HDA type names and descriptions (as the
// history access lists them), the names as defined with the library, the
// handle the library gave each (ending in 0) and the VARIANT type of each
// (ending in 65000). Not locked: THDAServing guards it.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "KavroHDAsvr.h"

namespace qrv::serving {

// The VARIANT type of an HDA type name; VT_R4 for a name without one.
uint16_t HDAVariantType(const std::string& typeName);

class THDAItemTable {
public:
    static constexpr HDAItemHandle kHandlesEnd = 0;
    static constexpr uint16_t kDataTypesEnd = 65000;

    // Lists the tags' names, type names and descriptions.
    std::vector<std::string>& Names() { return names_; }
    std::vector<std::string>& TypeNames() { return typeNames_; }
    std::vector<std::string>& Descriptions() { return descriptions_; }
    const std::vector<std::string>& DefinedNames() const { return definedNames_; }
    // Handles and data types, each with its end mark; empty before the
    // first item.
    const std::vector<HDAItemHandle>& Handles() const { return handles_; }
    const std::vector<uint16_t>& DataTypes() const { return dataTypes_; }

    // The next name, as defined, with the handle the library gave it.
    void AddDefinedItem(HDAItemHandle handle);
    // Handles and data types end with their marks once there are items.
    void CloseArrays();

    // The index of the first item of the handle; -1 when none.
    int FindHDAItemIndex(HDAItemHandle handle) const;
    // -1 for an unknown handle.
    int GetHDAItemDataType(HDAItemHandle handle) const;
    // "UNKNOWN Item" for an unknown handle.
    std::string GetHDAItemName(HDAItemHandle handle) const { return ItemName(handle); }
    const std::string& ItemName(HDAItemHandle handle) const;
    // Empty for an unknown handle.
    std::string GetHDAItemDescription(HDAItemHandle handle) const;

private:
    std::vector<std::string> names_;
    std::vector<std::string> typeNames_;
    std::vector<std::string> descriptions_;
    std::vector<std::string> definedNames_;
    std::vector<HDAItemHandle> handles_;
    std::vector<uint16_t> dataTypes_;
    // The first index of every handle.
    std::unordered_map<HDAItemHandle, size_t> firstIndex_;
};

}  // namespace qrv::serving
