#include "ModelBuilders.h"

#include <memory>

#include "core/CommNode.h"
#include "win/TextCodec.h"

namespace qrv::test {

TDevice& AddTestDevice(TDeviceContext& devices, TCommNode& node, const std::string& name,
                       bool plugin) {
    auto device = plugin ? std::make_unique<TDevice>(devices, &node, nullptr, "", nullptr)
                         : std::make_unique<TDevice>(devices, &node, nullptr);
    TDevice& added = *device;
    added.Name = win::Utf8ToUtf16(name);
    added.FullName = win::Utf8ToUtf16(node.NameInTree + "." + name);
    node.Devices.push_back(std::move(device));
    added.SetupPlugin("", nullptr);
    return added;
}

TSubDevice& AddTestSubDevice(TDeviceContext& devices, TCommNode& node, TDevice& parent,
                             const std::string& name) {
    auto sub = std::make_unique<TSubDevice>(devices, &node, &parent, "", nullptr);
    TSubDevice& added = *sub;
    added.Name = win::Utf8ToUtf16(name);
    added.FullName = parent.FullName + u"." + added.Name;
    parent.SubDevices.push_back(std::move(sub));
    added.SetupPlugin("", nullptr);
    return added;
}

}  // namespace qrv::test
