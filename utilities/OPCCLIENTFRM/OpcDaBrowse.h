#pragma once
// The OPC DA browsers of the tag import: TOPCBrowser walks the whole
// address space once, TINTOPCBrowser lists one level at a time. Both make
// node records into the form's record list and nodes into its tree, and
// move their browse position only after their watchdog made the same move
// within 2001 ms. Errors of server calls are thrown (TBrowseError).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "ImportTree.h"
#include "OpcDaWatchdog.h"
#include "com/OpcDa.h"
#include "com/Unknown.h"

namespace qrv::opcclient {

struct TBrowseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Process-wide state of both browsers and the form.
struct TBrowseShared {
    std::vector<std::string> BadGroups;
    std::optional<std::vector<std::string>> UseGroups;
    uint32_t Counter = 0;
    int32_t Reinit = 0;
    int ValidateMode = 0;  // 0 ValidateItems, 1 AddItems, 2 none
    std::unique_ptr<TTHROPCBrowser> FullWatchdog, TreeWatchdog;
};

// What the browsers need of the form; the clock and the pause are
// injectable, the rest may be empty.
struct TBrowseHost {
    std::function<void(const std::string&)> AddMessage;
    std::function<void(uint32_t)> ShowReadProgress;
    std::function<void()> ProcessMessages;
    std::function<uint64_t()> Ticks;      // milliseconds; steady clock when empty
    std::function<void(int)> Sleep;       // milliseconds; a real sleep when empty
    std::function<std::string()> ServerText;  // the form's current server text
    uint32_t GuardMs = 2001;
};

struct TBrowseOptions {
    bool Limit = false;
    uint32_t Count = 1000;
    uint32_t First = 1;  // one-based
    bool UseGroups = false;
};

class TOpcBrowserBase {
public:
    virtual ~TOpcBrowserBase();

    void ListBranches(std::vector<std::string>& list);
    void ListLeaves(std::vector<std::string>& list);
    void ListFlatItems(std::vector<std::string>& list);
    std::string GetFullItemId(const std::string& name);
    bool ValidateItemBatch(std::vector<std::string>& ids, std::vector<com::VARTYPE>& types,
                           std::vector<std::string>& names, std::vector<std::string>& access,
                           std::vector<std::string>& comments);
    // The comment and canonical type (-1 when not read) of an item.
    void ReadItemProperties(const std::string& id, std::string& comment, int& canonical);
    bool IsBadGroup(const std::string& name) const;
    // Without children, and not left unwalked for its depth.
    bool IsEmptyGroup(const util::TImportNode* group) const;
    bool IsUsedGroup(const std::string& name) const;
    bool MoveUpGuarded(const std::string& name);
    int Depth() const { return depth_; }
    // The name of the first branch whose content the walk left out for the
    // import tree's depth; empty when it left out nothing.
    const std::string& LeftOut() const { return leftOut_; }

protected:
    TOpcBrowserBase(util::TImportRecordList& records, util::TImportTree& tree, TBrowseShared& shared,
                    TBrowseHost host, TBrowseOptions options, com::IOPCServer* server, bool syncIo);
    // The request to the watchdog and the wait; true when it was done in time.
    bool Guard(int command, const std::string& name);
    void Log(const std::string& text) const;
    void Progress(uint32_t n) const;
    void Browse(const char* call) const;
    util::TImportNode* AddGroupNode(util::TImportNode* parent, std::vector<std::string> lines);
    // Steps 5 and 6 of a level: the tag nodes of the leaves.
    void AddLeaves(util::TImportNode* node, const std::vector<std::string>& leaves);
    std::unique_ptr<TTHROPCBrowser>& Slot() const {
        return syncIo_ ? shared_.TreeWatchdog : shared_.FullWatchdog;
    }
    std::vector<std::string> Path() const { return path_; }

    util::TImportRecordList& records_;
    util::TImportTree& tree_;
    TBrowseShared& shared_;
    TBrowseHost host_;
    bool limit_;
    uint32_t count_, first_;
    bool useGroups_;
    int depth_ = 0;
    bool syncIo_;
    com::TComPtr<com::IOPCServer> server_;
    com::TComPtr<com::IOPCBrowseServerAddressSpace> browse_;
    com::TComPtr<com::IUnknown> group_;
    com::TComPtr<com::IOPCItemMgt> items_;
    com::TComPtr<com::IOPCSyncIO> sync_;
    com::TComPtr<com::IOPCItemProperties> properties_;
    com::OPCHANDLE groupHandle_ = 0;
    com::DWORD revisedRate_ = 0;
    // The browse names entered so far (the watchdog replacement's path).
    std::vector<std::string> path_;
    std::string leftOut_;
    // Groups at the deepest level, whose content was not walked.
    std::unordered_set<const util::TImportNode*> unwalked_;

private:
    void List(com::OPCBROWSETYPE type, std::vector<std::string>& list, bool window);
    bool AddTemporaryGroup(com::TComPtr<com::IUnknown>& group, com::TComPtr<com::IOPCItemMgt>& items,
                           com::OPCHANDLE& handle);
};

class TOPCBrowser : public TOpcBrowserBase {
public:
    TOPCBrowser(util::TImportRecordList& records, util::TImportTree& tree, TBrowseShared& shared, TBrowseHost host,
                TBrowseOptions options, com::IOPCServer* server);
    void BrowseServerTree(util::TImportNode* parent);
    void BrowseBranchLevel(util::TImportNode* node);
    // The leaves of a level, or, without any, the level's last group when it
    // stayed empty is taken away.
    void AddLevelLeaves(util::TImportNode* node, util::TImportNode* lastGroup);
    bool MoveDownGuarded(const std::string& name);
    bool ValidateOneItem(const std::string& id, com::VARTYPE& type, std::string& name, std::string& access,
                         std::string& comment);
};

class TINTOPCBrowser : public TOpcBrowserBase {
public:
    TINTOPCBrowser(util::TImportRecordList& records, util::TImportTree& tree, TBrowseShared& shared,
                   TBrowseHost host, TBrowseOptions options, com::IOPCServer* server);
    void BrowseNodeLevel(const std::string& path, util::TImportNode* node);
    size_t EnterPath(const std::string& path, std::vector<std::string>& list);
    bool MoveDownGuarded(const std::string& name);
    int StopIndex() const { return stopIndex_; }

private:
    std::vector<std::string> parts_;
    int stopIndex_ = -1;
};

// The lines of a tag record.
std::vector<std::string> TagRecordLines(const std::string& name, size_t index, const std::string& id,
                                        const std::string& type, const std::string& access,
                                        const std::string& comment);

}  // namespace qrv::opcclient
