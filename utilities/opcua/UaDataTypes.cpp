#include "UaDataTypes.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/SplitText.h"

namespace qrv::opcuaimport {
namespace {

constexpr std::array<const char*, 14> kServerTypes = {"bool",   "byte",  "sbyte",  "int16",      "uint16",
                                                      "int32",  "uint32", "int64", "uint64",     "float",
                                                      "double", "bytestring", "datetime", "string"};

constexpr std::array<const char*, 21> kTickableTypes = {
    "bool",   "byte",       "sbyte",    "int16",  "uint16",        "uint32",        "int32",
    "uint64", "int64",      "float",    "double", "bytestring",    "datetime",      "string",
    "localizedtext", "qualifiedname", "guid", "nodeid", "xmlelement", "expandednodeid", "statuscode"};

template <size_t N>
bool IsOneOf(const std::array<const char*, N>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

struct TypeParts {
    std::string base;
    std::vector<std::string> dimensions;  // "[n" pieces, one per "[n]"
};

TypeParts SplitDataType(const std::string& dataType) {
    const size_t bracket = dataType.find('[');
    if (bracket == std::string::npos) return {dataType, {}};
    return {dataType.substr(0, bracket), SplitTextToList(dataType.substr(bracket), "]")};
}

}  // namespace

TUaDataTypeMap MapUaDataType(const std::string& dataType) {
    TUaDataTypeMap map;
    const TypeParts parts = SplitDataType(dataType);
    if (!parts.dimensions.empty()) {
        map.isArray = true;
        map.sizeText.clear();
        for (size_t i = 0; i < parts.dimensions.size(); ++i)
            map.sizeText += (i ? "," : "") + parts.dimensions[i].substr(std::min<size_t>(1, parts.dimensions[i].size()));
    }
    const bool known = IsOneOf(kServerTypes, parts.base);
    map.dataType = known ? parts.base : "string";
    map.typeInServer = known ? "same" : parts.base;
    return map;
}

TUaTagImage UaTagImage(const std::string& parentDataType, const std::string& parentClass,
                       const std::string& nodeClass, const std::string& dataType) {
    constexpr int kTag = 20, kNotTickable = 27, kUnderVariable = 29;
    const TypeParts parts = SplitDataType(dataType);
    const bool underVariable = parentDataType != "none" && parentClass == "Variable" && nodeClass == "Variable";
    if (parts.dimensions.size() >= 2) return {kNotTickable, false};
    if (IsOneOf(kTickableTypes, parts.base)) return {underVariable ? kUnderVariable : kTag, true};
    if (parts.base == "structure") return {kNotTickable, false};
    if (nodeClass == "Variable" && parts.base == "none") return {kTag, true};
    if (underVariable) return {kUnderVariable, true};
    if (nodeClass == "Variable") return {kTag, true};
    return parts.base != "none" ? TUaTagImage{kUnderVariable, true} : TUaTagImage{kNotTickable, false};
}

int UaClassImage(const std::string& nodeClass) {
    static const std::pair<const char*, int> kImages[] = {
        {"View", 18},         {"Object", kObjectImage}, {"Variable", 20},      {"Method", 21},
        {"ObjectType", 22},   {"VariableType", 23},     {"ReferenceType", 24}, {"DataType", 25}};
    for (const auto& [name, image] : kImages)
        if (nodeClass == name) return image;
    return 3;
}

}  // namespace qrv::opcuaimport
