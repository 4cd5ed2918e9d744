/*
 * Pastes copied elements back into the object tree. For each object in list order, PasteNodes
 * settles a free name in the JSON, creates the node at an anchor or under the target, fills in its
 * lines and children, then stamps its levels. The number that makes names unique is kept in
 * PastePosition, so it carries on from one object to the next.
 */
#include "config/SubtreePaste.h"

#include <cstdint>

#include "config/SubtreeJson.h"
#include "config/TextCase.h"
#include "config/TreeEditing.h"
#include "config/TreeLevels.h"

namespace qrv::config {
namespace {

struct Anchors {
    TreeNode* before = nullptr;
    TreeNode* after = nullptr;
};

TreeNode* PlacePastedNode(ObjectTree& tree, TreeNode* target, Anchors& anchors) {
    // Inserting each node directly before the same anchor keeps list order; the after-anchor must
    // move on to the node just made, or the list would come out reversed.
    if (anchors.before) return tree.InsertBefore(anchors.before);
    if (anchors.after) {
        anchors.after = tree.InsertAfter(anchors.after);
        return anchors.after;
    }
    return tree.AddChild(target);
}

void FillPastedNode(ObjectTree& tree, TreeNode* node, cJSON* object, PastePosition& paste) {
    for (cJSON* m = object->child; m; m = m->next) {
        if (cJSON_IsObject(m)) {
            JsonToNode(tree, node, m, paste);
        } else if (m->string && TextEquals(m->string, "AbsoluteIndex")) {
            // The copied index belongs to the old place, so the line is written from the node's
            // present position.
            node->Properties().AddLine("AbsoluteIndex=" + std::to_string(tree.AbsoluteIndex(node)));
        } else {
            node->Properties().AddLine(JsonMemberLine(m));
        }
    }
}

}  // namespace

bool MakePastedNameUnique(const ObjectTree& tree, const TreeNode* target, cJSON* object,
                          PastePosition& paste) {
    const std::string name = JsonStringValue(JsonNameMember(object));
    if (name.empty()) return true;
    long long n = paste.PasteNameCounter >= 0 ? paste.PasteNameCounter : TrailingNumber(name);
    const std::string stem = StripTrailingNumber(name);
    std::string candidate = name;
    // With the counter at 7 and "Valve" taken, "Valve7" is tried; if it is free, the counter
    // becomes 8. A free name stays unchanged.
    while (SiblingNameExists(tree, target, candidate)) {
        candidate = stem + std::to_string(n);
        ++n;
    }
    SetJsonName(object, candidate);
    paste.PasteNameCounter = n > INT32_MAX ? INT32_MAX : int(n);
    return false;
}

void PasteNode(ObjectTree& tree, TreeNode* parent, cJSON* object, PastePosition& paste) {
    JsonToNode(tree, parent, object, paste);
    StampLevels(paste.FirstPastedNode);
}

void PasteNodes(ObjectTree& tree, TreeNode* target, const std::vector<JsonPtr>& list,
                PastePosition& paste, const TextTranslator& translator, MainWindowCalls& window) {
    paste.PasteNameCounter = -1;
    Anchors anchors{paste.PasteBeforeNode, paste.PasteAfterNode};
    // Cleared because JsonToNode reads the same paste position: children must land under their
    // pasted node, not at the anchor.
    paste.PasteBeforeNode = nullptr;
    paste.PasteAfterNode = nullptr;
    for (const JsonPtr& object : list) {
        if (MakePastedNameUnique(tree, target, object.get(), paste)) return;
        TreeNode* node = PlacePastedNode(tree, target, anchors);
        if (!paste.FirstPastedNode) paste.FirstPastedNode = node;
        FillPastedNode(tree, node, object.get(), paste);
        StampLevels(node);
        if (node->IndexInParent() >= kLastChildPosition) {
            window.ShowServerMessage(
                translator.TranslateText("Допустимо не более 10000 обьектов на этом уровне "));
            return;
        }
    }
}

}  // namespace qrv::config
