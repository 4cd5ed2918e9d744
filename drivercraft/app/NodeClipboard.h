#pragma once
// The node clipboard of the protocol tree: one copied node or several, as
// node JSON, with the kind they were copied as; where a paste is offered,
// and the paste itself with its placement among the target's children and
// the identifiers of every pasted node numbered free.
#include <string>
#include <vector>

#include "config/JsonDocument.h"
#include "model/ProgramServices.h"
#include "model/ProtocolTree.h"

namespace qrv::drivercraft {

class NodeClipboard {
public:
    // The copied nodes go; the copied kind stays for the paste item.
    void ClearNodes();
    // Nodes and kind.
    void Reset();
    void CopyNode(const TreeNode* node);
    // `category`: the kind the paste item is offered for.
    void CopyNodes(const std::vector<TreeNode*>& nodes, const std::string& category);
    // After the group operation the single copy may hold what it changed.
    void ForgetSingleNode() { single_.reset(); }

    bool OffersPasteOn(const TreeNode* target) const;
    // Empty when every copied node fits where the server would place it
    // as a child of the target; otherwise the server's refusal of the first
    // that does not, with its name.
    std::string LevelRefusalOn(const TreeNode* target, const ProgramServices& services) const;
    // Each copied node as a new child of the target; false when nothing
    // was there to paste.
    bool PasteInto(ProtocolTree& tree, TreeNode* target);

private:
    void PasteOne(ProtocolTree& tree, TreeNode* target, cJSON* object);
    static void FreeIdentifiers(TreeNode* pasted);
    static void FreeIdentifier(TreeNode* node);

    config::JsonPtr single_;
    std::vector<config::JsonPtr> several_;
    std::string category_;
};

}  // namespace qrv::drivercraft
