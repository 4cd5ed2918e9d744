#include "core/Modbus.h"

#include "core/BaseDevice.h"
#include "core/CommNode.h"
#include "core/SubDevice.h"
#include "win/TextCodec.h"

namespace qrv {

namespace {

bool HasFullName(const TBaseDevice& device, std::string_view fullName) {
    return win::Utf16ToUtf8(device.FullName) == fullName;
}

TBaseDevice* FindBelow(const TBaseDevice& device, std::string_view fullName) {
    for (const auto& subdevice : device.SubDevices)
        if (HasFullName(*subdevice, fullName)) return subdevice.get();
    for (const auto& subdevice : device.SubDevices)
        if (TBaseDevice* found = FindBelow(*subdevice, fullName)) return found;
    return nullptr;
}

}  // namespace

TCommNode* FindNodeByName(const TModbus* model, std::string_view name) {
    if (!model) return nullptr;
    for (const auto& node : model->Nodes)
        if (node->NameInTree == name) return node.get();
    return nullptr;
}

TBaseDevice* FindDeviceByName(const TModbus* model, std::string_view fullName) {
    if (!model) return nullptr;
    for (const auto& node : model->Nodes)
        for (const auto& entry : node->Devices) {
            auto* device = dynamic_cast<TBaseDevice*>(entry.get());
            if (device && HasFullName(*device, fullName)) return device;
        }
    return nullptr;
}

TBaseDevice* FindSubDeviceByName(const TModbus* model, std::string_view fullName) {
    if (!model) return nullptr;
    for (const auto& node : model->Nodes)
        for (const auto& entry : node->Devices) {
            auto* device = dynamic_cast<TBaseDevice*>(entry.get());
            if (!device) continue;
            if (TBaseDevice* found = FindBelow(*device, fullName)) return found;
        }
    return nullptr;
}

}  // namespace qrv
