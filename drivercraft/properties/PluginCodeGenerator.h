#pragma once
// The C source of a plug-in skeleton for the extra properties a protocol
// author defined: the texts for "plugin-common.h", "plugin-init.cpp" and
// "plugin-close.cpp", shown for copying and never written by the tool.
//
// Device code (current node a Device or SubDevice): a structure per device
// and subdevice (two levels below the device's static-tag group), the
// plug-in's PLUGIN_INIT and PLUGIN_CLOSE with a dispatch to each
// subdevice's own init and close. Tag code (any other node): the structure
// my_tagdata and the loops that fill and free it for every tag.
#include <optional>
#include <string>
#include <vector>

#include "model/ProgramServices.h"
#include "model/ProtocolTree.h"
#include "properties/PropertyRows.h"

namespace qrv::drivercraft {

// Each a list of lines.
struct GeneratedCode {
    std::vector<std::string> Common;
    std::vector<std::string> Init;
    std::vector<std::string> Close;
};

// Where the texts are shown (TShowCode).
class CodeViewer {
public:
    virtual ~CodeViewer() = default;
    virtual void ShowGeneratedCode(const std::string& common, const std::string& init,
                                   const std::string& close) = 0;
};

GeneratedCode GenerateTagCode(const PropertyRowList& rows);
// From the Properties texts of the device and its subdevices (each read
// through FillPropertyList).
GeneratedCode GenerateDeviceCode(const TreeNode* device, const ProgramServices& services);

// The parts the device code is made of. `dispatched`: the subdevices whose
// init or close the function calls; null for a function without the
// subdevice loop.
void GenerateDataStructure(const PropertyRowList& rows, std::vector<std::string>& target, bool subdevice,
                           const std::string& id);
void GenerateInitFunction(const std::vector<const TreeNode*>* dispatched, const PropertyRowList& rows,
                          bool subdevice, const std::string& id, std::vector<std::string>& target);
void GenerateCloseFunction(const std::vector<const TreeNode*>* dispatched, const PropertyRowList& rows,
                           bool subdevice, const std::string& id, std::vector<std::string>& target);

// The first name or default that cannot go into the C text (a property
// name, DeviceID or SubDeviceID that is no usable C name, a property name
// repeated in one node, a SubDeviceID repeated anywhere in the device, or a
// numeric default that is no literal of its type), named by the name
// concerned; nothing when all can.
std::optional<std::string> FirstUnusableTagName(const PropertyRowList& rows);
std::optional<std::string> FirstUnusableDeviceName(const TreeNode* device, const ProgramServices& services);

// The lines, each followed by CR LF.
std::string JoinCodeLines(const std::vector<std::string>& lines);

// The command "Генерировать код работы со свойствами" on the current node:
// nothing without rows; device or tag code by the node's Category; the
// message "Имя <<name>> не может быть использовано в коде C" instead of the
// viewer when a name cannot be used, leaving rows and tree as they were.
// After device code the rows are filled again from the node's Properties.
void GeneratePropertyCode(PropertyRowList& rows, const TreeNode* current, const ProgramServices& services,
                          CodeViewer& viewer);

}  // namespace qrv::drivercraft
