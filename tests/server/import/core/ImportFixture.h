#pragma once
// Pieces the import tests and benchmarks share: a translator that gives
// every literal back, a plug-in property description, a tree of one device
// and the children of a tree node as "Category:NameInTree".
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigHooks.h"
#include "config/ObjectTree.h"
#include "config/PropertyList.h"

struct TPlainTranslator : qrv::config::TextTranslator {
    std::string TranslateText(std::string_view literal) const override { return std::string(literal); }
};

// The description of one plug-in property of the given type and initial value.
inline std::string Def(const std::string& type, const std::string& inival) {
    return R"({"type":")" + type + R"(","inival":")" + inival +
           R"(","minval":"0","maxval":"0","comboval":"0","description":"d","visible":"true","visibleintable":"true"})";
}

// A server "Server" and a node "Node" with the device of the given lines
// below them; the device is returned.
inline qrv::config::TreeNode* AddDeviceTree(qrv::config::ObjectTree& tree, std::vector<std::string> device) {
    auto* server = tree.AddChild(nullptr);
    server->Properties() = qrv::config::TPropertyList({"Category=Main", "NameInTree=Server"});
    auto* bus = tree.AddChild(server);
    bus->Properties() = qrv::config::TPropertyList({"Category=Bus", "NameInTree=Node"});
    auto* node = tree.AddChild(bus);
    node->Properties() = qrv::config::TPropertyList(std::move(device));
    return node;
}

inline std::vector<std::string> Children(const qrv::config::TreeNode* node) {
    std::vector<std::string> names;
    for (size_t i = 0; i < node->ChildCount(); ++i)
        names.push_back(node->Child(i)->Properties().Value("Category") + ":" +
                        node->Child(i)->Properties().Value("NameInTree"));
    return names;
}
