#pragma once
// The browse tree of the OPC UA import form and the session behind it:
// connecting in a worker thread, walking the address space from the root
// folder (all of it, or level by level when interactive), browsing a node
// the operator clicks, disconnecting. The form is reached through
// IUaImportView; the tree through TImportTree.
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "ImportTree.h"
#include "ImportUndoRing.h"
#include "UaClient.h"
#include "UaSessionAttempt.h"
#include "UtilityContext.h"

namespace qrv::opcuaimport {

enum class TUaControl { Connect, Disconnect, Yes, No, Interactive, BottomPanel, Select0, Select1, Select2 };

struct TUaSessionOptions {
    int groupSize = 100;
    int timeoutSeconds = 30;
    int references = 100;
};

class IUaImportView {
public:
    virtual ~IUaImportView() = default;
    virtual void SetEnabled(TUaControl control, bool enabled) = 0;
    virtual bool IsEnabled(TUaControl control) const = 0;
    virtual std::string ServerText() const = 0;
    virtual void SetServerText(const std::string& text) = 0;
    virtual bool InteractiveChecked() const = 0;
    virtual void SetInteractiveChecked(bool checked) = 0;
    virtual TUaSessionOptions Options() const = 0;
    // The second panel of the status bar.
    virtual void SetStatusText(const std::string& text) = 0;
    // The progress overlay by code: -2 connecting (with the spinner), -1
    // connected, 0 reading tags, n reading tags with the count.
    virtual void ShowUaProgress(int code) = 0;
    virtual void HideUaProgress() = 0;
    virtual void ProcessMessages() = 0;
    // Serves events for up to ms milliseconds (the wait for the worker).
    virtual void Pause(int ms) = 0;
    virtual void SetBusyCursor(bool busy) = 0;
    virtual void SetTimer1Running(bool running) = 0;
    // Expands and focuses the node a moment later.
    virtual void ExpandSoon(util::TImportNode* node) = 0;
    virtual void SetDisconnectHint(const std::string& hint) = 0;
    virtual void SetNodeIdText(const std::string& text) = 0;
};

class TUaBrowseSession {
public:
    TUaBrowseSession(IUaClient& client, const util::TUtilityContext& context, IUaImportView& view);
    ~TUaBrowseSession();

    // The connection texts of the command file.
    void SetConnection(std::string typeConnection, std::string login, std::string password);

    util::TImportTree& Tree() { return tree_; }
    const util::TImportTree& Tree() const { return tree_; }
    util::TImportNode* RootNode() const { return root_; }
    uint32_t Session() const { return session_; }
    bool Interactive() const { return interactive_; }

    void ResetUaTree();
    void btnConnectClick();
    void btnDisconnectClick();
    // A press on a node of the tree (null: none under the mouse).
    void vstDesignTimeMouseDown(util::TImportNode* node, bool rightButton);
    void Timer1Timer();
    // The form is closing: stop waiting for a worker.
    void ReleaseThreadHandle();
    // "Отмена" during the full walk: the walk stops and the session closes.
    void CancelWalk();
    // The waits of the connect routine, in ms (tests shorten it).
    void SetPollInterval(int ms) { pollMs_ = ms; }

    util::TImportNode* AddUaNode(util::TImportNode* parent, const std::string& nodeClass, const std::string& name,
                                 const std::string& nodeId, const std::string& description,
                                 const std::string& parentPath, const std::string& dataType,
                                 const std::string& accessLevel, const std::string& historizing);

private:
    struct Entry;
    // One level of the walk: the node, the lists of its browse, the next
    // entry, and the child whose level is being walked below it.
    struct Level {
        util::TImportNode* node = nullptr;
        std::vector<std::string> references, attributes, descriptions;
        std::string nodeClass, nodeType;
        size_t next = 0;
        util::TImportNode* child = nullptr;
        bool method = false;
        bool variableUnderVariable = false;
    };
    void ConnectUaServer();
    // The library's result; the lists hold what it found.
    int BrowseNode(const std::string& nodeId, int32_t& status);
    Level OpenLevel(util::TImportNode* node) const;
    Entry EntryAt(const Level& level, size_t i) const;
    void BrowseChildren(util::TImportNode* node);
    void FinishLevel(const Level& level);
    // True when the child was browsed and its own level is to be walked.
    bool BrowseChild(util::TImportNode* child, const Entry& entry, bool method, bool variableUnderVariable);
    void FinishLeaf(util::TImportNode* child, bool method, bool variableUnderVariable);
    void FinishUnwalked(util::TImportNode* child);
    // Says once per walk that the tree goes deeper than it holds, below the entry.
    void TellLeftOut(const Entry& entry);
    void FinishBranch(util::TImportNode* child, bool method, bool variableUnderVariable);
    void BrowseOnClick(util::TImportNode* node, bool rightButton);
    bool Tickable(const util::TImportNode* node) const;
    std::string BrowseErrorText(int result, int32_t status, bool atRoot) const;
    std::string T(const char* literal) const { return context_.Translate(literal); }
    void CloseSession();

    IUaClient& client_;
    const util::TUtilityContext& context_;
    IUaImportView& view_;
    util::TImportTree tree_;
    util::TImportRecordList records_;
    util::TImportUndoRing undo_;
    util::TImportNode* root_ = nullptr;
    std::string typeConnection_, login_, password_;
    uint32_t session_ = 0;
    std::shared_ptr<TUaSessionAttempt> attempt_;
    bool threadHandle_ = false;
    bool interactive_ = true;
    bool connecting_ = false;
    bool clickBusy_ = false;
    int nodeCount_ = 0;
    // Counts tree resets: a walk that served events finds its nodes gone
    // when it changed.
    int generation_ = 0;
    int pollMs_ = 20;
    TUaBrowseLists lists_;
    // The node ids from the root to the node the full walk lists, and those
    // whose children it read.
    std::vector<std::string> walkPath_;
    std::unordered_set<std::string> visited_;
    bool walking_ = false;
    // The walk has said that it left out levels below the deepest.
    bool depthTold_ = false;
};

}  // namespace qrv::opcuaimport
