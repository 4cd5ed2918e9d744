/*
 * Builds a device or subdevice, names it, hands it to its owner's list and only then calls
 * SetupPlugin, so the setup finds the names and the place in the tree already there.
 */
#include "ModelBuilders.h"

#include <memory>

#include "core/CommNode.h"
#include "win/TextCodec.h"

namespace qrv::test {

TDevice& AddTestDevice(TDeviceContext& devices, TCommNode& node, const std::string& name,
                       bool plugin) {
    auto device = plugin ? std::make_unique<TDevice>(devices, &node, nullptr, "", nullptr)
                         : std::make_unique<TDevice>(devices, &node, nullptr);
    // The reference is taken before the pointer is moved; the object itself stays where it is on
    // the heap.
    TDevice& added = *device;
    added.Name = win::Utf8ToUtf16(name);
    added.FullName = win::Utf8ToUtf16(node.NameInTree + "." + name);
    node.Devices.push_back(std::move(device));
    added.SetupPlugin("", nullptr);
    return added;
}

TSubDevice& AddTestSubDevice(TDeviceContext& devices, TCommNode& node, TDevice& parent,
                             const std::string& name) {
    // A subdevice below a subdevice belongs to the top-level device, which
    // owns its tag records, and hangs below that subdevice.
    auto* owner = dynamic_cast<TSubDevice*>(&parent);
    TDevice& top = owner ? *owner->ParentDevice : parent;
    auto sub = std::make_unique<TSubDevice>(devices, &node, &top, "", nullptr);
    TSubDevice& added = *sub;
    added.ParentSubDevice = owner;
    added.Name = win::Utf8ToUtf16(name);
    // The name is built from the top-level device, not from the direct parent: S2 below S1 of
    // N1.D1 becomes N1.D1.S2.
    added.FullName = top.FullName + u"." + added.Name;
    parent.SubDevices.push_back(std::move(sub));
    added.SetupPlugin("", nullptr);
    return added;
}

}  // namespace qrv::test
