/*
 * Builds small project trees from property lines, writes one to disk and brings up the main window
 * controller on it, so tests can run tree commands and compare the tree before and after. The
 * builder functions nest into one TElement, which Loaded saves before it constructs the controller
 * and attaches the recording dialogs. After that, the fixture's helpers find elements by name in
 * the controller's live tree, and selecting, copying and pasting go through the controller itself.
 * Loaded has to come first, since the helpers work on the window it sets up.
 */
#pragma once
// A project for the tree's commands, a recording stand-in for the tree
// dialogs, and a fixture that loads the project into the controller.
#include <gtest/gtest.h>

#include <set>

#include "ProjectFixture.h"
#include "WindowFakes.h"
#include "config/SubtreeJson.h"
#include "config/TreeAccess.h"

namespace qrv::app::testing {

inline constexpr const char* WithSingleTag = R"({"name":"Generic","singletags":{"tag":{"type":"int16"}}})";

// Lines are "Key=value" properties in the order given; children keep their order too, which the
// paste and move tests depend on.
inline TElement E(std::vector<std::string> lines, std::vector<TElement> children = {}) {
    return {std::move(lines), std::move(children)};
}
// The extra lines follow the three standard ones; nothing here removes a key given twice.
inline TElement Tag(const std::string& name, std::vector<std::string> more = {}) {
    std::vector<std::string> lines = {"Category=Teg", "NameInTree=" + name, "en_del=true"};
    lines.insert(lines.end(), more.begin(), more.end());
    return E(lines);
}
inline TElement Group(const std::string& name, std::vector<TElement> children = {}) {
    return E({"Category=Group", "NameInTree=" + name, "en_del=true"}, std::move(children));
}
inline TElement Device(const std::string& name, const std::string& protocol, std::vector<TElement> children) {
    return E({"Category=Device", "NameInTree=" + name, "TypeDevice=PLUGIN", "SubTypeDevice=" + protocol,
              "NameDevice=Generic"},
             std::move(children));
}
// An empty protocol leaves the TypePlugin line out altogether instead of writing an empty value.
// N3 is built this way, and pasting a device there is refused because the target has no protocol.
inline TElement Bus(const std::string& name, const std::string& protocol, std::vector<TElement> children,
             const std::string& kind = "TCPIP") {
    std::vector<std::string> lines = {"Category=Bus", "NameInTree=" + name, "TypeNode=" + kind};
    if (!protocol.empty()) lines.push_back("TypePlugin=" + protocol);
    return E(lines, std::move(children));
}

// Two protocols, groups ending with tags or not, a subdevice place, a
// node without protocol.
inline TElement EditProject() {
    const TElement sub = E({"Category=SubDevice", "NameInTree=S1", "TypeDevice=PLUGIN", "SubTypeDevice=MODBUS",
                            "NameDevice=Generic", "en_del=true"});
    // The order of children decides where a paste lands. A group goes to index 0 in G1, which
    // starts with a tag, to index 1 in G2, before T3 and T4, and to the end of G3. A copy of S1
    // goes right after S1, before GT and T6.
    const TElement d1 =
        Device("D1", "MODBUS",
               {Group("G1", {Tag("T1"), Group("G1a"), Tag("T2")}), Group("G2", {Group("G2a"), Tag("T3"), Tag("T4")}),
                Group("G3", {Group("G3a")}), sub, Group("GT", {Tag("T5")}), Tag("T6")});
    const TElement d2 = Device("D2", "IEC", {Group("H1", {Tag("U1")})});
    return ServerElement({Bus("N1", "MODBUS", {d1}), Bus("N2", "IEC", {d2}), Bus("N3", "", {}, "COM")});
}

// Tests compare the recorded lines exactly, so their wording and spacing are part of the contract.
class FakeTreeDialogs : public ITreeDialogs {
public:
    bool RenameTreeNode(const std::string& category, config::ObjectTree&, config::TreeNode* node) override {
        calls.push_back("rename " + category + " " + config::GetNodeName(node));
        return false;
    }
    bool AddGroupNode(config::ObjectTree&, config::TreeNode*, config::TreeNode*) override {
        calls.push_back("group");
        return false;
    }
    void DuplicateTagNode(config::ObjectTree&, config::TreeNode*) override {
        calls.push_back("duplicate");
        // Runs while the command is still inside the dialog call, so a test can look at the state
        // at that moment or throw from here. The call is already recorded by then.
        if (onDuplicate) onDuplicate();
    }
    std::function<void()> onDuplicate;
    void ShowAddDelTegsFromWork(config::ObjectTree&, config::TreeNode* node, int mode) override {
        calls.push_back("bulk " + std::to_string(mode) + " " + config::GetNodeName(node));
    }
    void EditExtPropertys(config::ObjectTree&, config::TreeNode* node) override {
        calls.push_back("ext " + config::GetNodeName(node));
    }
    // Returns the offered nodes whose names are in choose, in the order offered. With G1, G2, G3
    // and GT offered in mode 1 and choose holding G1 and G3, it records "many 1 G1 G2 G3 GT" and
    // returns two nodes. The clipboard is left alone, so a test that pastes afterwards fills it
    // itself.
    std::vector<config::TreeNode*> ShowCopyMany(config::ObjectTree&,
                                                const std::vector<std::pair<std::string, config::TreeNode*>>& names,
                                                const std::vector<std::string>&, int mode) override {
        std::string line = "many " + std::to_string(mode);
        for (const auto& [name, node] : names) line += " " + name;
        calls.push_back(line);
        std::vector<config::TreeNode*> chosen;
        for (const auto& [name, node] : names)
            if (choose.count(name)) chosen.push_back(node);
        return chosen;
    }
    std::optional<std::string> AskUnlockPassword() override {
        calls.push_back("password");
        return password;
    }
    // Unset by default, so the question is answered with no password at all, which differs from an
    // empty one.
    std::optional<std::string> password;
    void ShowAbout() override { calls.push_back("about"); }
    void ShowTextInHtmlEditor(const std::string& text) override { calls.push_back("text " + text); }
    void ShowAddNodeAndProtocol(const std::string& preset) override { calls.push_back("node and protocol " + preset); }
    void ShowAddProtocolTeg(const cJSON* singleTags) override {
        // Only the first tag's key is recorded: {"a":{},"b":{}} gives "protocol tags a". A null or
        // empty object leaves just the prefix with its trailing blank.
        calls.push_back(std::string("protocol tags ") + (singleTags && singleTags->child ? singleTags->child->string : ""));
    }
    std::set<std::string> choose;
    std::vector<std::string> calls;
};

class TreeEdit : public WindowTest {
protected:
    TMainWindowController& Loaded(const TElement& root = EditProject()) {
        plugins.Add("MODBUS", "Generic", WithSingleTag);
        plugins.Add("IEC", "Generic", WithSingleTag);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(WriteProject(Cfg("plant.qxp"), root));
        WritePointer("plant.qxp");
        TMainWindowController& w = Constructed();
        // The same recorder serves every window a test loads, and its calls are not cleared here.
        w.Ports.TreeDialogs = &treeDialogs;
        return w;
    }
    config::ObjectTree& Tree() { return window->Config.MainTree; }
    // Returns the first match in tree order, so with duplicate names later elements are out of
    // reach. A missing name fails the test but does not stop it, and the caller gets null.
    config::TreeNode* Find(const std::string& name) {
        for (config::TreeNode* n = Tree().GetFirst(); n; n = Tree().GetNext(n))
            if (config::GetNodeName(n) == name) return n;
        ADD_FAILURE() << "no element " << name;
        return nullptr;
    }
    void Select(const std::string& name) { window->ShowTreeNode(Find(name)); }
    // The tree's shape: every element's depth, Category and name in order
    // (the pages add their default keys to an element when it is shown).
    std::string Json() {
        // Other properties are left out, so a changed value does not show here and has to be
        // compared separately.
        std::string shape;
        for (config::TreeNode* n = Tree().GetFirst(); n; n = Tree().GetNext(n))
            shape += std::to_string(n->Level()) + ":" + config::GetNodeCategory(n) + ":" + config::GetNodeName(n) + " ";
        return shape;
    }
    std::vector<std::string> Children(const std::string& name) {
        std::vector<std::string> names;
        config::TreeNode* parent = Find(name);
        for (size_t i = 0; parent && i < parent->ChildCount(); ++i)
            names.push_back(config::GetNodeName(parent->Child(i)));
        return names;
    }
    void CopyOf(const std::string& name) {
        Select(name);
        // A disabled Copy ends only this helper; the calling test runs on with the clipboard as it
        // was.
        ASSERT_TRUE(window->Actions.acCopy.Enabled()) << name;
        window->acCopyExecute();
    }
    void PasteOn(const std::string& name) {
        Select(name);
        // Called directly without looking at acPaste, so the refusals inside the paste are reached
        // whatever the command's state. The clipboard stays usable: pasting G3a twice on G3 gives
        // G3a1 and then G3a2.
        window->acPasteExecute();
    }
    // Adds plain children below the node, directly in the tree.
    void AddChildren(const std::string& parent, const std::string& category, int count) {
        // Bypasses the paste command and its limits, which lets a test start just below one: 996
        // nodes beside N1 to N3 make 999, so one paste fits and the next is refused. Names restart
        // at X0 on each call.
        config::TreeNode* p = Find(parent);
        for (int i = 0; i < count; ++i) {
            config::TreeNode* n = Tree().AddChild(p);
            n->Properties().AddLine("Category=" + category);
            n->Properties().AddLine("NameInTree=X" + std::to_string(i));
        }
    }

    FakeTreeDialogs treeDialogs;
};

}  // namespace qrv::app::testing
