/*
 * Turns a flat list of elements with levels into the nested source tree. The builder walks the
 * list once with a stack of open levels, makes one record and one node for each element it keeps,
 * and notes where content was cut off for depth. FillSourceTree runs it, then applies the recorded
 * check marks and filters and saves the result as an undo step. Nodes are added below the existing
 * source root; nothing is cleared here.
 */
#include "SourceTree.h"

#include <vector>

#include "ImportTreeDepth.h"

namespace qrv::siemens {
namespace {

using util::TImportNode;

struct Element {
    int32_t level = 0;
    std::string kind, address, name, hmiVisible, hmiAccess, comment, serverType, s7Type;
};

Element ReadElement(const TElementLists& lists, int32_t i, bool dataBlockSource) {
    std::vector<std::string> pieces = ElementPieces(lists.elements.Text(i));
    // Pads a short element with empty strings, so that the fixed indexes below are valid for any
    // number of pieces.
    pieces.resize(6);
    Element e;
    e.level = lists.elements.items[i]->value;
    e.kind = pieces[0];
    e.address = pieces[1];
    e.name = pieces[3];
    e.hmiVisible = pieces[4];
    e.hmiAccess = pieces[5];
    e.comment = lists.comments.Text(i);
    e.serverType = lists.serverTypes.Text(i);
    // For a data block source the S7 type list is not read at all and the field stays empty.
    if (!dataBlockSource) e.s7Type = lists.s7Types.Text(i);
    return e;
}

// Full paths are joined with ".", so a dot inside a name would look like another level:
// "Motor.Speed" becomes "Motor_Speed".
std::string NodeName(std::string name) {
    for (char& c : name)
        if (c == '.') c = '_';
    return name;
}

// Builds the nodes of one element run after run, as the recursive reading
// of the levels does, with its frames kept on a list of our own. An element
// that would stand deeper than an import tree may is left out with all
// that nests in it.
class TSourceBuilder {
public:
    TSourceBuilder(TSiemensTrees& trees, const TElementLists& lists, bool dataBlockSource)
        : trees_(trees), lists_(lists), dataBlockSource_(dataBlockSource) {}

    void Build() {
        for (index_ = 0; index_ < lists_.Count(); ++index_) Run();
    }

    // The name of the first node whose content was left out; empty when
    // nothing was.
    const std::string& FirstLeftOut() const { return firstLeftOut_; }

private:
    // One open level: the parent its nodes go under, the level number, and the latest node added,
    // which becomes the parent of anything deeper.
    struct Frame {
        TImportNode* parent;
        int32_t level;
        TImportNode* current;
    };

    // Reads from index_ until the list ends or an element lies above the level of the first one.
    // Levels 0, 1, 2, 1 put the last element beside the second, both below the first. Levels may
    // skip numbers, since they are only compared.
    void Run() {
        std::vector<Frame> frames;
        const Element first = ReadElement(lists_, index_, dataBlockSource_);
        frames.push_back({trees_.sourceRoot, first.level, Add(trees_.sourceRoot, first)});
        while (!frames.empty()) {
            if (++index_ >= lists_.Count()) return;
            const Element e = ReadElement(lists_, index_, dataBlockSource_);
            Frame& top = frames.back();
            if (e.level > top.level && util::AtDeepestImportLevel(frames.size())) {
                // The element is not added and `current` stays, so whatever follows at a deeper
                // level is left out too, until an element of this level or above comes.
                LeaveOut(top.current);
            } else if (e.level > top.level) {
                TImportNode* parent = top.current;
                frames.push_back({parent, e.level, Add(parent, e)});
            } else if (e.level < top.level) {
                // Steps back so that the same element is read again against the frame below. If no
                // frame is left, the loop in Build moves on to it and starts a new run under the
                // root.
                --index_;
                frames.pop_back();
            } else {
                // Same level: the node becomes a sibling and takes over as parent for deeper
                // elements.
                top.current = Add(top.parent, e);
            }
        }
    }

    void LeaveOut(const TImportNode* parent) {
        if (firstLeftOut_.empty()) firstLeftOut_ = util::NodeValue(parent, "NameInTree");
    }

    // A record holds its own name only: full paths held by every node of a
    // deep nesting would grow with the square of its depth.
    TImportNode* Add(TImportNode* parent, const Element& e) {
        const std::string name = NodeName(e.name);
        util::ImportNodeRecord* record = nullptr;
        if (e.kind == "Variable") {
            const int32_t image = IsSupportedDataType(e.serverType).second;
            record = trees_.sourceRecords.Add(
                {"Category=Tag", "NameInTree=" + name, "TypeNode=" + e.address, "BrowseName=" + name,
                 "Description=" + e.comment, "DataType=" + e.serverType, "s7DataType=" + e.s7Type,
                 "HmiVisible=" + e.hmiVisible, "HmiAccess=" + e.hmiAccess,
                 "ImageIndex=" + std::to_string(image)},
                image);
        } else {
            // Whatever is not a "Variable" becomes a group, with an image chosen by its kind.
            const int32_t image = SourceGroupImage(e.kind);
            record = trees_.sourceRecords.Add({"Category=Group", "NameInTree=" + name, "TypeNode=" + e.address,
                                               "Description=" + e.comment, "ImageIndex=" + std::to_string(image)},
                                              image);
        }
        TImportNode* node = trees_.source.AddChild(parent, record);
        // Called once the node is in the tree and has its record, because it decides by the
        // category and data type stored there.
        trees_.InitSourceNode(node);
        return node;
    }

    TSiemensTrees& trees_;
    const TElementLists& lists_;
    const bool dataBlockSource_;
    int32_t index_ = 0;
    std::string firstLeftOut_;
};

}  // namespace

std::string SourceFullName(const TImportNode* node) {
    std::vector<std::string> names;
    // Stops at the first node without a grandparent, which keeps the root's name out of the path.
    // The names are gathered from the bottom up and joined in reverse, giving "A.B" for B inside
    // A.
    for (; node && node->Parent() && node->Parent()->Parent(); node = node->Parent())
        names.push_back(util::NodeValue(node, "NameInTree"));
    std::string path;
    for (auto name = names.rbegin(); name != names.rend(); ++name) path += (path.empty() ? "" : ".") + *name;
    return path;
}

int32_t SourceGroupImage(const std::string& kind) {
    static const std::pair<const char*, int32_t> kImages[] = {
        {"Object", kSourceGroupImage}, {"View", 18},          {"Variable", 20},      {"Method", 21},
        {"ObjectType", 22},            {"VariableType", 23},  {"ReferenceType", 24}, {"DataType", 25},
    };
    for (const auto& [name, image] : kImages)
        if (kind == name) return image;
    // A kind not in the table gets the plain export group image.
    return kExportGroupImage;
}

bool FillSourceTree(TSiemensTrees& trees, const TElementLists& lists, bool dataBlockSource) {
    TSourceBuilder builder(trees, lists, dataBlockSource);
    builder.Build();
    // Set before the test for an empty list, so that a name left from an earlier fill does not
    // survive.
    trees.sourceLeftOut = builder.FirstLeftOut();
    if (lists.Count() == 0) return false;
    trees.source.SetExpanded(trees.sourceRoot, true);
    trees.ReapplySourceCheckStates();
    for (int i = 0; i < trees.sourceRoot->ChildCount(); ++i) trees.source.SetHasChildren(trees.sourceRoot->Child(i), true);
    // Comes last, so that the undo step holds the tree with its check marks and filters applied.
    trees.SaveImportUndoSnapshot();
    return true;
}

}  // namespace qrv::siemens
