#pragma once
// A configuration of two nodes with devices, a subdevice, groups and tags.
#include <string>
#include <vector>

#include "config/ObjectTree.h"

namespace qrv::dialogs::testing {

struct TBulkFixture {
    config::ObjectTree Tree;
    config::TreeNode* Server = nullptr;
    config::TreeNode* Node1 = nullptr;
    config::TreeNode* Node2 = nullptr;
    config::TreeNode* Device1 = nullptr;
    config::TreeNode* Group1 = nullptr;
    config::TreeNode* Group2 = nullptr;
    // T1, T2 in Group1, T3 in the subdevice, T4 to T6 in Group2.
    std::vector<config::TreeNode*> Tags;

    config::TreeNode* Add(config::TreeNode* parent, const std::string& category, const std::string& name,
                          std::vector<std::string> extra = {}) {
        config::TreeNode* node = Tree.AddChild(parent);
        node->Properties().AddLine("Category=" + category);
        node->Properties().AddLine("NameInTree=" + name);
        for (std::string& line : extra) node->Properties().AddLine(std::move(line));
        return node;
    }

    TBulkFixture() {
        Server = Add(nullptr, "Main", "Server");
        Node1 = Add(Server, "Bus", "Node1", {"TypeNode=COM", "Enabled=true"});
        Node2 = Add(Server, "Bus", "Node2", {"TypeNode=TCPIP", "Enabled=true"});
        Device1 = Add(Node1, "Device", "Device1", {"Enabled=true"});
        Group1 = Add(Device1, "Group", "Group1");
        config::TreeNode* sub = Add(Device1, "SubDevice", "Sub1");
        config::TreeNode* device2 = Add(Node2, "Device", "Device2", {"Enabled=false"});
        Group2 = Add(device2, "Group", "Group2");
        Tags.push_back(Add(Group1, "Teg", "T1", {"Access=ReadWrite"}));
        Tags.push_back(Add(Group1, "Teg", "T2", {"Access=ReadOnly"}));
        Tags.push_back(Add(sub, "Teg", "T3"));
        for (const char* name : {"T4", "T5", "T6"}) Tags.push_back(Add(Group2, "Teg", name));
    }
};

}  // namespace qrv::dialogs::testing
