/*
 * Builds object trees from nested values and reads them back as plain strings for comparison. The
 * factory functions return an Element with the property lines of one category, and AddElement
 * turns it and its children into nodes. Dump and ChildNames then flatten the result, so a test can
 * compare whole lists at once.
 */
#pragma once
// Small trees for the tests, written as nested element descriptions.
#include <initializer_list>
#include <string>
#include <vector>

#include "config/ObjectTree.h"

namespace qrv::config::testing {

struct Element {
    std::vector<std::string> lines;
    std::vector<Element> children;
};

// Recursive and in order: lines are added as written, duplicates included, and children follow the
// order of the vector. A null parent makes a top-level element. The returned node belongs to the
// tree.
inline TreeNode* AddElement(ObjectTree& tree, TreeNode* parent, const Element& element) {
    TreeNode* node = tree.AddChild(parent);
    for (const std::string& line : element.lines) node->Properties().AddLine(line);
    for (const Element& child : element.children) AddElement(tree, node, child);
    return node;
}

inline Element Tag(const std::string& name, const std::string& access = "ReadWrite") {
    return {{"Category=Teg", "NameInTree=" + name, "Access=" + access}, {}};
}

inline Element Group(const std::string& name, std::vector<Element> children = {}) {
    return {{"Category=Group", "NameInTree=" + name}, std::move(children)};
}

// The protocol is fixed; a test that needs another one has to write out its own Element.
inline Element Device(const std::string& name, std::vector<Element> children = {}) {
    return {{"Category=Device", "NameInTree=" + name, "SubTypeDevice=MODBUS"}, std::move(children)};
}

inline Element SubDevice(const std::string& name, std::vector<Element> children = {}) {
    return {{"Category=SubDevice", "NameInTree=" + name}, std::move(children)};
}

// The category text of a node is Bus. As the type is the last parameter, a caller that sets it
// must pass the children too.
inline Element Node(const std::string& name, std::vector<Element> children = {},
                    const std::string& type = "COM") {
    return {{"Category=Bus", "NameInTree=" + name, "TypeNode=" + type}, std::move(children)};
}

inline Element Server(std::vector<Element> nodes = {}) {
    return {{"Category=Main", "NameInTree=Server"}, std::move(nodes)};
}

// Every node's lines in pre-order, one text per node, for comparing trees.
inline std::vector<std::string> Dump(const ObjectTree& tree) {
    std::vector<std::string> out;
    for (TreeNode* n = tree.GetFirst(); n; n = tree.GetNext(n)) {
        // The level in front tells apart trees with equal lines but different nesting. A server at
        // the top gives "0:Category=Main|NameInTree=Server|".
        std::string text = std::to_string(n->Level()) + ":";
        for (const std::string& line : n->Properties().Lines()) text += line + "|";
        out.push_back(text);
    }
    return out;
}

// Names of the children of a node (null: the top level).
inline std::vector<std::string> ChildNames(const ObjectTree& tree, const TreeNode* parent) {
    // Reads the NameInTree line directly, so a child without one adds an empty string and the
    // count still matches.
    std::vector<std::string> names;
    const size_t count = parent ? parent->ChildCount() : tree.TopLevelCount();
    for (size_t i = 0; i < count; ++i) {
        const TreeNode* child = parent ? parent->Child(i) : tree.TopLevel(i);
        names.push_back(child->Properties().Value("NameInTree"));
    }
    return names;
}

}  // namespace qrv::config::testing
