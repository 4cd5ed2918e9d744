/*
 * Builds an item table in which names, types, descriptions and library handles share one index.
 * The lists are filled first, AddDefinedItem then runs once per name in list order, and
 * CloseArrays adds the end marks. Lookups go from handle to index through a hash map.
 */
#include "serving/hda/HDAItemTable.h"

#include <utility>

namespace qrv::serving {

using namespace com;

uint16_t HDAVariantType(const std::string& typeName) {
    static const std::pair<const char*, VARTYPE> kTypes[] = {
        {"DOUBLE", VT_R8},       {"FLOAT", VT_R4},        {"BOOLEAN", VT_BOOL},    {"BYTE", VT_UI1},
        {"SBYTE", VT_I1},        {"INTEGER16", VT_I2},    {"UINTEGER16", VT_UI2},  {"INTEGER32", VT_I4},
        {"UINTEGER32", VT_UI4},  {"INTEGER64", VT_I8},    {"UINTEGER64", VT_UI8},  {"STRING", VT_BSTR},
        {"QRVDATETIME", VT_DATE}, {"BYTESTRING", VT_BSTR},
    };
    // The comparison is exact, case included: "FLOAT" matches, while "float" falls through to the
    // default.
    for (const auto& [name, type] : kTypes)
        if (typeName == name) return type;
    return VT_R4;
}

void THDAItemTable::AddDefinedItem(HDAItemHandle handle) {
    // The number of handles so far is the position of the name being defined. A call therefore
    // needs an unused entry in names_ and typeNames_, and must come before CloseArrays, whose end
    // mark would shift the position by one.
    const size_t j = handles_.size();
    definedNames_.push_back(names_[j]);
    handles_.push_back(handle);
    dataTypes_.push_back(HDAVariantType(typeNames_[j]));
    // emplace leaves an existing entry alone: handles 7, 9, 7 map 7 to index 0.
    firstIndex_.emplace(handle, handles_.size() - 1);
}

void THDAItemTable::CloseArrays() {
    if (handles_.empty()) return;
    handles_.push_back(kHandlesEnd);
    dataTypes_.push_back(kDataTypesEnd);
}

int THDAItemTable::FindHDAItemIndex(HDAItemHandle handle) const {
    // A library handle of 0 would be in the map too, so the end mark is ruled out first.
    if (handle == kHandlesEnd) return -1;
    const auto found = firstIndex_.find(handle);
    return found == firstIndex_.end() ? -1 : int(found->second);
}

int THDAItemTable::GetHDAItemDataType(HDAItemHandle handle) const {
    const int index = FindHDAItemIndex(handle);
    return index < 0 ? -1 : dataTypes_[size_t(index)];
}

const std::string& THDAItemTable::ItemName(HDAItemHandle handle) const {
    static const std::string kUnknown = "UNKNOWN Item";
    const int index = FindHDAItemIndex(handle);
    return index >= 0 && size_t(index) < definedNames_.size() ? definedNames_[size_t(index)] : kUnknown;
}

std::string THDAItemTable::GetHDAItemDescription(HDAItemHandle handle) const {
    const int index = FindHDAItemIndex(handle);
    return index >= 0 && size_t(index) < descriptions_.size() ? descriptions_[size_t(index)] : std::string();
}

}  // namespace qrv::serving
