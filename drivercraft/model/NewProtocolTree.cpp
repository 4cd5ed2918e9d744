#include "model/NewProtocolTree.h"

#include "model/NodeDefaults.h"
#include "model/NodeKinds.h"

namespace qrv::drivercraft {
namespace {

void BuildProtocolValues(TPropertyList& list, const ProgramServices& services) {
    for (const std::string& line : {std::string("Category=Protocol"),
                                    "NameInTree=" + services.TranslateText("NewProtocol"),
                                    std::string("Version=1.0"), std::string("Name=NewProtocol"),
                                    std::string("NodeType=PROGRAM"), std::string("Help="),
                                    std::string("LongHelp="), std::string("Author=")})
        list.AddLine(line);
}

void ExpandAll(config::ObjectTree& tree) {
    for (TreeNode* node = tree.GetFirst(); node; node = tree.GetNext(node)) tree.SetExpanded(node, true);
}

}  // namespace

void BuildNewProtocolTree(ProtocolTree& tree, const ProgramServices& services) {
    ResetTreeToMain(tree);
    TreeNode* protocol = AppendNodeWithRecord(tree, tree.Tree.GetFirst());
    BuildProtocolValues(protocol->Properties(), services);
    TreeNode* device = AppendNodeWithRecord(tree, protocol);
    BuildDeviceValues(device->Properties(), "NewDevice", "", "NewDevice");
    BuildDynamicGroupValues(AppendNodeWithRecord(tree, device)->Properties(), "DynamicGroup",
                            DynamicGroupHelp(services));
    BuildStaticGroupValues(AppendNodeWithRecord(tree, device)->Properties(), "StaticGroup",
                           StaticGroupHelp(services));
    tree.Tree.SetFocusedNode(protocol);
    tree.CurrentNode = protocol;
    RefreshNodeImages(tree);
    ExpandAll(tree.Tree);
}

}  // namespace qrv::drivercraft
