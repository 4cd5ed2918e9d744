/*
 * Connects to an OPC UA server and turns the nodes it browses into a tree with check boxes, either
 * in one full walk or, in interactive mode, node by node as they are clicked. A connect waits for
 * the session attempt, browses the root and fills the tree through BrowseChildren. A browse leaves
 * its result in lists_, which OpenLevel copies before the next browse replaces it. Calls into the
 * view can run other handlers, so the walk compares generation_ afterwards; a reset or a cancel
 * raises that number and so ends it.
 */
#include "UaBrowseSession.h"

#include <algorithm>
#include <utility>

#include "ImportTreeDepth.h"
#include "TPStringList.h"
#include "UaDataTypes.h"
#include "UaStatusNames.h"
#include "core/SplitText.h"

namespace qrv::opcuaimport {

using util::NodeCategory;
using util::NodeValue;
using util::TCheckType;
using util::TImportNode;

namespace {

constexpr const char* kFieldSeparator = "&###&";
constexpr const char* kRootNodeId = "i=84";
constexpr int kUndoSlots = 256;
constexpr int kProgressEvery = 200;
// This code and kReadingTags are not positive, so neither can be mistaken for a node count, which
// goes through the same ShowUaProgress call.
constexpr int kConnecting = -2;
constexpr int kReadingTags = 0;

// The look-alike Latin letters are part of these texts.
constexpr const char* kConnected = "Co" "e" "динение установлено";
constexpr const char* kNotSupported = "Co" "e" "динение не поддерживается";
constexpr const char* kDisconnected = "Co" "e" "динение разорвано";
constexpr const char* kNoConnection = "Нет с" "oe" "динения";

// A missing list is padded with empty texts, so the three lists of a level have the same length
// and one index serves them all.
std::vector<std::string> Texts(const TPStringList* list, int count) {
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) texts.push_back(list ? list->Text(i) : "");
    return texts;
}

// A field past the end reads as empty, so a short line needs no check by the caller.
std::string Field(const std::vector<std::string>& fields, size_t i) { return i < fields.size() ? fields[i] : ""; }

}  // namespace

struct TUaBrowseSession::Entry {
    std::string nodeClass, nodeId, name, description, dataType, accessLevel, historizing;
};

TUaBrowseSession::TUaBrowseSession(IUaClient& client, const util::TUtilityContext& context, IUaImportView& view)
    : client_(client), context_(context), view_(view) {
    undo_.InitImportUndoRing(kUndoSlots);
    // Answers false just for tags that Tickable refuses. The callback captures this, which is why
    // the destructor takes it away again.
    tree_.checking = [this](const TImportNode* node, util::TCheckState) {
        return NodeCategory(node) != "Tag" || Tickable(node);
    };
}

TUaBrowseSession::~TUaBrowseSession() {
    if (attempt_) attempt_->Abandon();
    tree_.checking = nullptr;
}

void TUaBrowseSession::SetConnection(std::string typeConnection, std::string login, std::string password) {
    typeConnection_ = std::move(typeConnection);
    login_ = std::move(login);
    password_ = std::move(password);
}

// The parent's data type and class count as well as the node's own. AddUaNode asks UaTagImage with
// the same four values for the icon, so icon and check box follow one decision.
bool TUaBrowseSession::Tickable(const TImportNode* node) const {
    const TImportNode* parent = node->Parent();
    return UaTagImage(NodeValue(parent, "DataType"), NodeValue(parent, "ClassNode"), NodeValue(node, "ClassNode"),
                      NodeValue(node, "DataType"))
        .tickable;
}

void TUaBrowseSession::ResetUaTree() {
    // Raised before the nodes go, so that a walk further up the call stack sees a new number and
    // returns without using its old node pointers.
    ++generation_;
    tree_.Clear();
    // Emptied after the tree, because the nodes refer to these records.
    records_.Clear();
    root_ = tree_.AddChild(nullptr, records_.Add({"Category=Main", "NameInTree=Root", "TypeNode=i=84", ""}, -1));
    tree_.SetFocused(root_);
    view_.ProcessMessages();
    undo_.InitImportUndoRing(kUndoSlots);
}

TImportNode* TUaBrowseSession::AddUaNode(TImportNode* parent, const std::string& nodeClass, const std::string& name,
                                         const std::string& nodeId, const std::string& description,
                                         const std::string& parentPath, const std::string& dataType,
                                         const std::string& accessLevel, const std::string& historizing) {
    // Parent path A and name B give A.B. BrowseChildren passes an empty path, so its nodes get the
    // bare name as FullName.
    const std::string path = parentPath.empty() ? name : parentPath + "." + name;
    std::vector<std::string> lines;
    int image = 0;
    // A variable with a data type other than none becomes a tag; everything else, a variable of
    // type none included, becomes a group.
    if (nodeClass == "Variable" && dataType != "none") {
        image = UaTagImage(NodeValue(parent, "DataType"), NodeValue(parent, "ClassNode"), nodeClass, dataType)
                    .imageIndex;
        lines = {"Category=Tag",
                 "NameInTree=" + name,
                 "ClassNode=" + nodeClass,
                 "TypeNode=" + nodeId,
                 "BrowseName=" + name,
                 "Description=" + description,
                 "DataType=" + dataType,
                 "AccessLevel=" + accessLevel,
                 "Historizing=" + historizing,
                 "FullName=" + path,
                 "ImageIndex=" + std::to_string(image)};
    } else {
        image = UaClassImage(nodeClass);
        lines = {"Category=Group",         "NameInTree=" + name,   "ClassNode=" + nodeClass,
                 "TypeNode=" + nodeId,     "Description=" + description, "FullName=" + path,
                 "DataType=" + dataType,   "ImageIndex=" + std::to_string(image)};
    }
    TImportNode* node = tree_.AddChild(parent, records_.Add(std::move(lines), image));
    ++nodeCount_;
    if (!interactive_ && nodeCount_ % kProgressEvery == 0) view_.ShowUaProgress(nodeCount_);
    return node;
}

void TUaBrowseSession::btnConnectClick() {
    interactive_ = view_.InteractiveChecked();
    // Must come before connecting_ is set. In full mode with connecting_ true, this call would
    // only switch to interactive mode and would leave the old session and tree in place.
    btnDisconnectClick();
    view_.SetEnabled(TUaControl::Connect, false);
    view_.SetEnabled(TUaControl::Interactive, false);
    view_.SetEnabled(TUaControl::No, false);
    connecting_ = true;
    view_.SetEnabled(TUaControl::Disconnect, true);
    ConnectUaServer();
    connecting_ = false;
}

void TUaBrowseSession::ConnectUaServer() {
    std::string server = view_.ServerText();
    // Two leading blanks give a count of 2. A text of blanks alone gives npos, which min cuts to
    // the length, so the text becomes empty.
    server.erase(0, std::min(server.size(), server.find_first_not_of(' ')));
    view_.SetServerText(server);
    view_.SetEnabled(TUaControl::Connect, false);
    view_.SetEnabled(TUaControl::Yes, false);
    view_.SetEnabled(TUaControl::No, false);
    view_.ProcessMessages();
    view_.SetStatusText("");
    view_.ShowUaProgress(kConnecting);
    view_.ProcessMessages();

    const TUaSessionOptions options = view_.Options();
    CloseSession();
    view_.SetEnabled(TUaControl::BottomPanel, false);
    attempt_ = TUaSessionAttempt::Start(
        client_, {typeConnection_, server, options.groupSize, options.timeoutSeconds * 1000, options.references,
                  login_, password_});
    // Serves as the flag that keeps the loop below waiting. Pause lets the Disconnect handler run,
    // and ReleaseThreadHandle clears the flag, so the wait can end before the attempt has
    // finished.
    threadHandle_ = true;
    while (!attempt_->Finished() && threadHandle_) view_.Pause(pollMs_);
    threadHandle_ = false;
    attempt_->Abandon();
    view_.SetEnabled(TUaControl::BottomPanel, true);

    int32_t status = attempt_->Status();
    if (typeConnection_ != "Anonymous" && typeConnection_ != "Password") {
        view_.HideUaProgress();
        view_.SetStatusText(T(kNotSupported) + " (" + typeConnection_ + ")");
        view_.SetEnabled(TUaControl::No, true);
        return;
    }
    session_ = attempt_->Session();
    attempt_.reset();
    if (!session_) {
        view_.HideUaProgress();
        // Status -1 is reported as an unsupported identity token. Other values are cast back to
        // unsigned for the lookup, since OPC UA status codes are unsigned and the bad ones have
        // the top bit set.
        const std::string reason =
            status == -1 ? "UserIdentityToken " + typeConnection_ + " not support" : UaStatusName(uint32_t(status));
        const std::vector<std::string> why = client_.Messages();
        view_.SetStatusText(T(kNoConnection) + " (" + reason + ")" + (why.empty() ? "" : ": " + JoinedMessages(why)));
        view_.SetEnabled(TUaControl::No, true);
        view_.SetEnabled(TUaControl::Connect, true);
        view_.SetEnabled(TUaControl::Interactive, true);
        return;
    }
    // A tree that already has nodes is kept; only the connection is new, and the root is not
    // browsed again.
    if (root_->ChildCount() > 0) {
        view_.SetStatusText(T(kConnected));
        view_.SetEnabled(TUaControl::No, true);
        view_.HideUaProgress();
        return;
    }
    // The result stays in lists_ until BrowseChildren opens the root level below, so no other
    // browse may come between. On failure the tree has not been reset yet.
    const int result = BrowseNode(kRootNodeId, status);
    view_.HideUaProgress();
    if (result != 0) {
        view_.SetStatusText(BrowseErrorText(result, status, true));
        view_.SetEnabled(TUaControl::No, true);
        view_.SetEnabled(TUaControl::Connect, true);
        view_.SetEnabled(TUaControl::Interactive, true);
        CloseSession();
        return;
    }
    view_.SetStatusText(T(kConnected));
    view_.ShowUaProgress(kReadingTags);
    ResetUaTree();
    view_.SetTimer1Running(false);
    nodeCount_ = 0;
    // Read after ResetUaTree has raised it. A different number after the walk means a reset or a
    // cancel, and the rest of this method must then leave the tree and the controls alone.
    const int generation = generation_;
    // The root starts both the path and the set of nodes read, so a full walk skips a reference
    // that leads back to it.
    walkPath_ = {kRootNodeId};
    visited_ = {kRootNodeId};
    depthTold_ = false;
    // "Отмена" ends the walk and the form.
    view_.SetEnabled(TUaControl::No, true);
    // Set just for the length of the walk; CancelWalk acts on nothing else.
    walking_ = true;
    BrowseChildren(root_);
    walking_ = false;
    if (generation != generation_) return;
    if (session_) {
        view_.SetTimer1Running(true);
        view_.SetEnabled(TUaControl::Select0, false);
        view_.SetEnabled(TUaControl::Select1, true);
        view_.SetEnabled(TUaControl::Select2, true);
        tree_.SetExpanded(root_, true);
        if (TImportNode* first = root_->FirstChild()) {
            tree_.SetExpanded(first, true);
            tree_.SetCheckType(first, TCheckType::None);
            tree_.SetCheckType(first, TCheckType::TriState);
        }
        view_.HideUaProgress();
        // Interactive mode keeps the session, because BrowseOnClick reads children through it. A
        // full walk has nothing left to read.
        if (!interactive_) CloseSession();
    }
    view_.SetEnabled(TUaControl::Yes, true);
    view_.SetEnabled(TUaControl::No, true);
}

// The old lists are dropped first, so a failed browse cannot leave the previous node's children to
// be taken for this one's. An exception becomes -1, which callers treat like any other nonzero
// result.
int TUaBrowseSession::BrowseNode(const std::string& nodeId, int32_t& status) {
    lists_ = {};
    try {
        return client_.Browse(session_, status, nodeId, lists_);
    } catch (...) {
        return -1;
    }
}

// Results 800 and 900 come with advice on which option to lower. Any other result, the -1 of a
// caught exception included, shows the status in hexadecimal.
std::string TUaBrowseSession::BrowseErrorText(int result, int32_t status, bool atRoot) const {
    if (result == 800)
        return T(atRoot ? "Соединение разорвано.Ошибка запроса Browse. Попробуйте уменьшить количество ссылок"
                        : "Соединение разорвано. Ошибка запроса Browse. Попробуйте уменьшить количество ссылок");
    if (result == 900) return T("Соединение разорвано. Ошибка чтения атрибутов. Попробуйте уменьшить размер группы");
    return T("Соединение разорвано") + " " + "(" + Hex8(uint32_t(status)) + ")";
}

// Copies the texts, because browsing a child replaces lists_ while this level is still being
// worked through. The reference count sets the length of all three copies.
TUaBrowseSession::Level TUaBrowseSession::OpenLevel(TImportNode* node) const {
    Level level;
    level.node = node;
    const int n = lists_.references ? lists_.references->count : 0;
    level.references = Texts(lists_.references, n);
    level.attributes = Texts(lists_.attributes, n);
    level.descriptions = Texts(lists_.descriptions, n);
    level.nodeClass = NodeValue(node, "ClassNode");
    level.nodeType = NodeValue(node, "DataType");
    return level;
}

TUaBrowseSession::Entry TUaBrowseSession::EntryAt(const Level& level, size_t i) const {
    const auto ref = SplitTextToList(level.references[i], kFieldSeparator);
    const auto attr = SplitTextToList(level.attributes[i], kFieldSeparator);
    Entry e{Field(ref, 0), Field(ref, 1), Field(ref, 3), level.descriptions[i],
            Field(attr, 0), Field(attr, 1), Field(attr, 2)};
    // The name is the fourth reference field, then the third, then a fixed placeholder. With
    // "Temp" in the third field and an empty fourth, the node is called Temp.
    if (e.name.empty()) e.name = Field(ref, 2);
    if (e.name.empty()) e.name = "<Empty>";
    // The class is changed along with the type, so AddUaNode makes a group of it: tags come from
    // class Variable only.
    if (e.dataType == "extensionobject") {
        e.dataType = "structure";
        e.nodeClass = "Object";
    }
    if (e.nodeClass == "Object") e.accessLevel = e.historizing = "";
    return e;
}

// The children of the node from the last browse and, in full mode, the
// nodes below them, level by level on a stack of our own.
void TUaBrowseSession::BrowseChildren(TImportNode* node) {
    const int generation = generation_;
    std::vector<Level> levels;
    levels.push_back(OpenLevel(node));
    while (!levels.empty()) {
        // This reference goes stale when push_back moves the vector. The fields of the level are
        // therefore set first, and the push is the last step of the loop.
        Level& level = levels.back();
        // The child was stored when its level was pushed, so finding it here means that its whole
        // branch is done. Its id leaves the path, and the two flags kept with it complete its
        // check box and expander.
        if (level.child) {  // back from the level of the child walked last
            TImportNode* child = std::exchange(level.child, nullptr);
            walkPath_.pop_back();
            FinishBranch(child, level.method, level.variableUnderVariable);
            continue;
        }
        if (level.next == level.references.size()) {
            FinishLevel(level);
            levels.pop_back();
            continue;
        }
        // The index moves on before any continue below; otherwise a skipped entry would come up
        // again for ever.
        const Entry e = EntryAt(level, level.next++);
        // A reference back to a node of the walk's own path (legal in a
        // server's address space) would list it for ever.
        if (!interactive_ && std::find(walkPath_.begin(), walkPath_.end(), e.nodeId) != walkPath_.end()) continue;
        const bool method = e.nodeClass == "Method";
        // A parent of data type none is listed as a group, so variables below it do not count as
        // nested and are read like others.
        const bool variableUnderVariable =
            level.nodeClass == "Variable" && e.nodeClass == "Variable" && level.nodeType != "none";
        TImportNode* child = AddUaNode(level.node, e.nodeClass, e.name, e.nodeId, e.description, "", e.dataType,
                                       e.accessLevel, e.historizing);
        if (generation != generation_) return;
        if (!session_) continue;
        const bool descend = BrowseChild(child, e, method, variableUnderVariable);
        // BrowseChild lets messages run. If a cancel or a reset was handled there, the node
        // pointers may be dead and the walk stops at once.
        if (generation != generation_) return;
        if (!descend) continue;
        tree_.SetCheckType(child, TCheckType::TriState);
        level.child = child;
        level.method = method;
        level.variableUnderVariable = variableUnderVariable;
        walkPath_.push_back(e.nodeId);
        levels.push_back(OpenLevel(child));
    }
}

// Tests the references, not the child count: a node whose references were all skipped as loops
// still takes the first branch and keeps its expander here.
void TUaBrowseSession::FinishLevel(const Level& level) {
    TImportNode* node = level.node;
    if (!level.references.empty()) {
        tree_.SetExpanded(node, false);
        if (NodeCategory(node) == "Tag") tree_.SetCheckType(node, TCheckType::TriState);
        if (level.nodeClass == "Method")
            for (int i = 0; i < node->ChildCount(); ++i) tree_.SetCheckType(node->Child(i), TCheckType::None);
    } else {
        tree_.SetHasChildren(node, false);
        if (NodeCategory(node) != "Tag") tree_.SetCheckType(node, TCheckType::None);
    }
}

// True makes BrowseChildren open a level for the child from lists_, so it is returned only after
// this child itself was browsed. False means that nothing is walked below it.
bool TUaBrowseSession::BrowseChild(TImportNode* child, const Entry& entry, bool method, bool variableUnderVariable) {
    int result = 0;
    int32_t status = 0;
    // A node reached along another path was read there: its children are
    // not read a second time.
    const bool seen = !interactive_ && visited_.count(entry.nodeId) > 0;
    // A child at the deepest level an import tree holds is read to learn
    // whether it holds more, but not walked; it is not marked as read, so
    // that the walk still lists its children where it meets it higher up.
    const bool deepest = util::AtDeepestImportLevel(walkPath_.size());
    const bool browses = !interactive_ && !method && !variableUnderVariable && !seen;
    if (!interactive_) {
        view_.SetBusyCursor(true);
        if (browses) {
            if (!deepest) visited_.insert(entry.nodeId);
            result = BrowseNode(entry.nodeId, status);
        }
        // Lets the buttons work during a long walk. A press can change interactive_, session_ or
        // generation_ before the next line, and a switch to interactive mode turns this child into
        // a leaf below.
        view_.ProcessMessages();
    }
    if (result != 0) {
        view_.SetStatusText(BrowseErrorText(result, status, false));
        btnDisconnectClick();
        return false;
    }
    if (seen) {
        FinishUnwalked(child);
        return false;
    }
    // If nothing was browsed, lists_ still belongs to an earlier node. The value therefore counts
    // only together with browses, or where leaf is already true for another reason.
    const bool hasChildren = lists_.references && lists_.references->count > 0;
    if (browses && deepest && hasChildren) {
        TellLeftOut(entry);
        FinishUnwalked(child);
        return false;
    }
    const bool leaf = !hasChildren || interactive_ || method || variableUnderVariable;
    if (leaf) FinishLeaf(child, method, variableUnderVariable);
    return !leaf;
}

// The node's children are not listed here (they are where the walk met it
// first, or lie deeper than the tree holds), and the session ends with the
// walk: it has no expander.
void TUaBrowseSession::FinishUnwalked(TImportNode* child) {
    if (NodeCategory(child) != "Tag")
        tree_.SetCheckType(child, TCheckType::None);
    else
        tree_.SetCheckType(child, Tickable(child) ? TCheckType::CheckBox : TCheckType::None);
    tree_.SetHasChildren(child, false);
}

void TUaBrowseSession::TellLeftOut(const Entry& entry) {
    // exchange returns the old flag, so just the first node left out is named. ConnectUaServer
    // clears the flag before it walks.
    if (std::exchange(depthTold_, true)) return;
    view_.SetStatusText(util::ImportTreeDepthMessage(context_, entry.name + " (" + entry.nodeId + ")"));
}

// The nodes listed so far stay. The new generation alone stops the loop in BrowseChildren and the
// steps that follow the walk in ConnectUaServer.
void TUaBrowseSession::CancelWalk() {
    if (!walking_) return;
    ++generation_;
    CloseSession();
}

void TUaBrowseSession::FinishLeaf(TImportNode* child, bool method, bool variableUnderVariable) {
    util::ImportNodeRecord* record = child->Record();
    // The icon is stored twice, as a number and as the text ImageIndex. Both change together
    // before NodeChanged is called.
    if (record->imageIndex == kObjectImage) {
        record->imageIndex = kEmptyObjectImage;
        record->SetValue("ImageIndex", std::to_string(kEmptyObjectImage));
        tree_.NodeChanged(child);
    }
    if (NodeCategory(child) != "Tag")
        tree_.SetCheckType(child, interactive_ ? TCheckType::TriState : TCheckType::None);
    else
        tree_.SetCheckType(child, Tickable(child) ? TCheckType::CheckBox : TCheckType::None);
    // An expander is given although no children are listed yet. A click on the childless node
    // takes it off, and BrowseOnClick puts it back once children were read.
    tree_.SetHasChildren(child, !method && !variableUnderVariable);
    // Comes last to override the TriState that a group gets above in interactive mode.
    if (method) tree_.SetCheckType(child, TCheckType::None);
}

// Runs after FinishLevel for the same node and corrects it: a tag with references was set to
// TriState there and goes to None here if it cannot be ticked.
void TUaBrowseSession::FinishBranch(TImportNode* child, bool method, bool variableUnderVariable) {
    if (NodeCategory(child) == "Tag") tree_.SetCheckType(child, Tickable(child) ? TCheckType::TriState : TCheckType::None);
    if (NodeValue(child, "ClassNode") == "Method") tree_.SetCheckType(child, TCheckType::None);
    tree_.SetHasChildren(child, !method && !variableUnderVariable);
}

void TUaBrowseSession::ReleaseThreadHandle() { threadHandle_ = false; }

// Zero stands for no session, so callers need not check first and a second call does nothing.
void TUaBrowseSession::CloseSession() {
    if (!session_) return;
    client_.CloseSession(session_);
    session_ = 0;
}

void TUaBrowseSession::btnDisconnectClick() {
    // In a full connect or walk the first press does not disconnect. It ends the wait or, during a
    // walk, leaves the session open while the remaining entries of the open levels are added
    // unread, to be opened by clicks. A further press finds interactive_ set and takes the path
    // below.
    if (connecting_ && !interactive_) {
        interactive_ = true;
        view_.SetInteractiveChecked(true);
        ReleaseThreadHandle();
        return;
    }
    ReleaseThreadHandle();
    CloseSession();
    view_.SetEnabled(TUaControl::Interactive, true);
    view_.SetEnabled(TUaControl::Connect, true);
    view_.SetStatusText(T(kDisconnected));
    // Follows CloseSession because the reset lets messages run, and a click handled then must find
    // no session to browse with.
    ResetUaTree();
    view_.SetEnabled(TUaControl::Select0, true);
    view_.SetEnabled(TUaControl::Select1, false);
    view_.SetEnabled(TUaControl::Select2, false);
    view_.HideUaProgress();
}

void TUaBrowseSession::vstDesignTimeMouseDown(TImportNode* node, bool rightButton) {
    // Drops a click that arrives while another is being handled, since both would work on the same
    // lists_.
    if (clickBusy_ || !node) return;
    clickBusy_ = true;
    tree_.SetFocused(node);
    if (node->ChildCount() == 0) tree_.SetHasChildren(node, false);
    if (node != root_ && NodeCategory(node) != "Main") BrowseOnClick(node, rightButton);
    // Done here once for all the early returns of BrowseOnClick, some of which leave the busy
    // cursor on.
    view_.SetBusyCursor(false);
    clickBusy_ = false;
}

void TUaBrowseSession::BrowseOnClick(TImportNode* node, bool rightButton) {
    util::ImportNodeRecord* record = node->Record();
    // A marked node is not read again, even if it had no children. A right click reaches
    // CheckFollowingSiblings only on this path, so on an unmarked tag it is handled as a read.
    if (record->Has("WasBrowse")) {
        if (node->ChildCount() == 0) {
            tree_.SetHasChildren(node, false);
            if (NodeCategory(node) != "Tag") tree_.SetCheckType(node, TCheckType::None);
        }
        if (rightButton && NodeCategory(node) == "Tag") tree_.CheckFollowingSiblings(node);
        return;
    }
    if (!session_) return;
    if (util::AtDeepestImportLevel(node)) {
        // Its children would stand deeper than an import tree holds.
        record->SetValue("WasBrowse", "True");
        tree_.SetHasChildren(node, false);
        view_.SetStatusText(util::ImportTreeDepthMessage(context_, NodeValue(node, "NameInTree") + " (" +
                                                             NodeValue(node, "TypeNode") + ")"));
        return;
    }
    view_.SetBusyCursor(true);
    const std::string nodeClass = NodeValue(node, "ClassNode");
    const TImportNode* parent = node->Parent();
    if (nodeClass == "Method" || (nodeClass == "Variable" && NodeValue(parent, "ClassNode") == "Variable")) {
        tree_.SetHasChildren(node, false);
        record->SetValue("WasBrowse", "True");
        if (nodeClass == "Method") tree_.SetCheckType(node, TCheckType::None);
        // With a parent of data type none the read goes on, in line with BrowseChildren, which
        // does not count such variables as nested.
        if (NodeValue(parent, "DataType") != "none") return;
    }
    int32_t status = 0;
    // A failed browse sets no mark here, so unless the branch above has set one, the next click
    // tries again.
    if (BrowseNode(NodeValue(node, "TypeNode"), status) != 0) return;
    record->SetValue("WasBrowse", "True");
    if (!lists_.references || lists_.references->count == 0) return;
    const int generation = generation_;
    BrowseChildren(node);
    if (generation != generation_) return;
    tree_.SetHasChildren(node, true);
    view_.ExpandSoon(node);
}

void TUaBrowseSession::Timer1Timer() {
    view_.SetNodeIdText(NodeValue(tree_.Focused(), "TypeNode"));
    const bool rootHasChildren = root_ && root_->ChildCount() > 0;
    // Either one is enough: after a full walk the session is closed, but there is still a tree to
    // clear.
    if (session_ || rootHasChildren) {
        view_.SetEnabled(TUaControl::Disconnect, true);
        view_.SetDisconnectHint(T(session_ && rootHasChildren ? "Разорвать соединение и очистить дерево экспорта"
                                  : session_                  ? "Разорвать соединение"
                                                              : "Очистить дерево экспорта"));
        return;
    }
    // With no session and an empty tree, Disconnect is the opposite of Connect. That keeps it
    // enabled during a connect, when a press ends the wait.
    view_.SetEnabled(TUaControl::Disconnect, !view_.IsEnabled(TUaControl::Connect));
}

}  // namespace qrv::opcuaimport
