#pragma once
// Turns the caller's folder list (5 entries per folder) and variable list
// (10 entries per variable) into nodes below "Data", and writes each
// variable's handle into the object value of its first entry.
#include <string>
#include <vector>

#include "USStringList.h"
#include "server/AddressSpace.h"

namespace opcua {

struct NodeListResult {
    size_t folders = 0;
    size_t variables = 0;
    std::vector<std::string> warnings;
};

NodeListResult AddFolderList(const USStringList* folders, AddressSpace& space);
NodeListResult AddVariableList(USStringList* variables, AddressSpace& space);

// Data type node of a data-type name of the variable list ("Boolean",
// "Int32", ... "DateTime"); Int32 for a name it does not know.
uint32_t DataTypeOfName(const std::string& name);

}  // namespace opcua
