#pragma once
// Adding a communication node for a catalogued protocol and node kind in
// one step: its complete property list with the protocol's default
// connection texts, a free name, the insert and its selection.
#include <string>

#include "config/ObjectTree.h"
#include "dialogs/core/DialogsContext.h"
#include "dialogs/core/NewElementLists.h"

namespace qrv::dialogs {

inline constexpr const char* kTooManyNodesMessage = "Допустимо не более 10000 узлов";

// Translated name of a parity index; unknown indexes are "Не используется".
std::string ParityNameByIndex(const TDialogsContext& context, int index);

// Appends the 43 lines of a node of that kind ("PROGRAM", "COM", "TCPIP",
// "COMSLAVE", "TCPIPSLAVE", "UDP", "UDPSLAVE") for the protocol.
void BuildProtocolNodeList(const TDialogsContext& context, config::TPropertyList& list,
                           const std::string& name, const std::string& kind, const std::string& protocol);

// A copy of the working list as the parent's last child, with its Level.
config::TreeNode* InsertCommNode(TDialogsContext& context, config::ObjectTree& tree, config::TreeNode* parent,
                                 const std::string& name);

// True when the node was inserted; a parent already holding 10000
// children refuses with its message.
bool AddCommNodeForProtocol(TDialogsContext& context, config::ObjectTree& tree, config::TreeNode* parent,
                            const std::string& kind, const std::string& protocol);

}  // namespace qrv::dialogs
