#pragma once
// The plug-in description the server reads from a package ("Properties"):
// the devices, subdevices, groups, tags and dynamic tags of the protocol
// tree with their rights, types, access, history settings and extra
// properties, made through the description builders of qrvPlugin so that
// the tool and hand-written plug-ins give the same shape.
#include <memory>
#include <stdexcept>
#include <string>

#include "model/ProtocolTree.h"
#include "qrvPlugin.h"

namespace qrv::drivercraft {

struct PluginObjectDeleter {
    void operator()(qrv_Object* object) const { qrv_DeleteObject(object); }
};
using PluginObjectPtr = std::unique_ptr<qrv_Object, PluginObjectDeleter>;

// A tag whose EditType, DataType or Access is no decimal number.
class DescriptionError : public std::runtime_error {
public:
    DescriptionError(std::string fullName, std::string key)
        : std::runtime_error(fullName + ": " + key), FullName(std::move(fullName)), Key(std::move(key)) {}
    std::string FullName;  // FullNameInTree of the tag
    std::string Key;
};

// Throws DescriptionError; null only when qrvPlugin cannot make the root.
// The Protocol node's own keys are not part of it; a null node gives no devices.
PluginObjectPtr BuildPluginDescription(const TreeNode* protocol);

}  // namespace qrv::drivercraft
