#pragma once
// Data types, pictures and tickability of OPC UA nodes in the import tree
// and in the result rows.
#include <string>

namespace qrv::opcuaimport {

struct TUaDataTypeMap {
    std::string dataType;      // one of the server's type names, else "string"
    std::string typeInServer;  // "same", or the OPC UA base type
    bool isArray = false;
    std::string sizeText = "0";  // "10", or "2,3" for two dimensions
};

// int32[10] gives int32, same, an array of 10; localizedtext gives string
// and localizedtext.
TUaDataTypeMap MapUaDataType(const std::string& dataType);

struct TUaTagImage {
    int imageIndex;
    bool tickable;
};

// A tag's picture and whether it can be ticked, from its parent's data type
// and node class and its own.
TUaTagImage UaTagImage(const std::string& parentDataType, const std::string& parentClass,
                       const std::string& nodeClass, const std::string& dataType);

// A folder's picture by node class.
int UaClassImage(const std::string& nodeClass);

// The picture of an Object whose browse did not descend or found nothing.
constexpr int kObjectImage = 26;
constexpr int kEmptyObjectImage = 28;

}  // namespace qrv::opcuaimport
