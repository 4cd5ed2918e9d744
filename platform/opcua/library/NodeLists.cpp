/*
 * Walks the caller's flat lists in fixed steps and adds an object per folder and a variable per
 * tag to the address space. A parent is looked up among the nodes already present, so a folder has
 * to come before its children and the folder list before the variables that hang below it. Entries
 * that cannot be used are reported as warnings instead of ending the run.
 */
#include "library/NodeLists.h"

#include <charconv>
#include <map>

#include "server/Namespace0.h"

namespace opcua {
namespace {

constexpr size_t kFolderEntries = 5;
constexpr size_t kVariableEntries = 10;
constexpr const char* kTagPrefix = "ns=1;s=";

std::string Text(const USStringList* list, int index) {
    const char* t = static_cast<const char*>(list->Get(index));
    return t ? t : "";
}

// Falls back to read access when the text is empty, not wholly a number or above 255: "3" gives 3,
// "256" and "3x" give kAccessRead.
uint8_t AccessLevel(const std::string& text) {
    unsigned v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v > 255) return kAccessRead;
    return uint8_t(v);
}

// Hangs a node below its parent, or below Objects with a warning when the
// parent is not there.
NodeId Parent(AddressSpace& space, const std::string& text, const std::string& child, NodeListResult& r) {
    NodeId parent;
    if (NodeId::Parse(text, parent) && space.Find(parent)) return parent;
    r.warnings.push_back("parent \"" + text + "\" of \"" + child + "\" not found: placed below Objects");
    return NodeId(0, ids::ObjectsFolder);
}

}  // namespace

uint32_t DataTypeOfName(const std::string& name) {
    static const std::map<std::string, uint32_t> types = {
        {"Boolean", 1}, {"SByte", 2},   {"Byte", 3},     {"Int16", 4},   {"UInt16", 5},
        {"Int32", 6},   {"UInt32", 7},  {"Int64", 8},    {"UInt64", 9},  {"Float", 10},
        {"Double", 11}, {"String", 12}, {"DateTime", 13}, {"ByteString", 15},
    };
    auto it = types.find(name);
    // 6 is the Int32 entry of the table.
    return it == types.end() ? 6 : it->second;
}

NodeListResult AddFolderList(const USStringList* folders, AddressSpace& space) {
    NodeListResult r;
    if (!folders) return r;
    // An incomplete group at the end is left out: 12 entries make two folders, and the last two
    // are ignored.
    for (size_t i = 0; i + kFolderEntries <= size_t(folders->Count); i += kFolderEntries) {
        int at = int(i);
        NodeId id;
        if (!NodeId::Parse(Text(folders, at), id)) {
            r.warnings.push_back("folder with an unreadable node id \"" + Text(folders, at) + "\" skipped");
            continue;
        }
        std::string name = Text(folders, at + 2);
        NodeId parent = Parent(space, Text(folders, at + 1), name, r);
        UaNode& n = AddObject(space, id, name, parent, ids::Organizes, ids::FolderType);
        n.browseName.ns = id.ns;
        n.displayName.text = Text(folders, at + 3);
        n.description.text = Text(folders, at + 4);
        ++r.folders;
    }
    return r;
}

NodeListResult AddVariableList(USStringList* variables, AddressSpace& space) {
    NodeListResult r;
    if (!variables) return r;
    // Handles count from 1 and only for variables that are added. If the second of three is
    // skipped, the caller finds 1, -1 and 2.
    int32_t handle = 0;
    for (size_t i = 0; i + kVariableEntries <= size_t(variables->Count); i += kVariableEntries) {
        int at = int(i);
        std::string idText = Text(variables, at);
        NodeId id;
        // The prefix is checked as well as the parse, because tagName below is cut by the prefix's
        // length.
        if (!idText.starts_with(kTagPrefix) || !NodeId::Parse(idText, id)) {
            r.warnings.push_back("variable with an unreadable node id \"" + idText + "\" skipped");
            variables->Items[at]->Value = -1;
            continue;
        }
        std::string name = Text(variables, at + 2);
        NodeId parent = Parent(space, Text(variables, at + 1), idText, r);
        UaNode& n = AddVariable(space, id, name, parent, ids::HasComponent, DataTypeOfName(Text(variables, at + 5)),
                                Variant());
        n.browseName.ns = id.ns;
        n.displayName.text = Text(variables, at + 3);
        n.description.text = Text(variables, at + 4);
        n.accessLevel = AccessLevel(Text(variables, at + 6));
        n.userAccessLevel = AccessLevel(Text(variables, at + 7));
        // Only the exact text "true" switches this on.
        n.historizing = Text(variables, at + 8) == "true";
        n.value.hasStatus = true;
        // Until a value is written, the node carries a status saying that data is still to come.
        n.value.status = status::BadWaitingForInitialData;
        // "ns=1;s=Tank.Level" gives the tag name "Tank.Level".
        n.tagName = idText.substr(std::string(kTagPrefix).size());
        space.SetHandle(n, ++handle);
        variables->Items[at]->Value = handle;
        ++r.variables;
    }
    return r;
}

}  // namespace opcua
