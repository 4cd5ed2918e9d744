#pragma once
// What decides in the OPC DA import form Topcclientfrmteg, without its
// window: the own connection, the browse (full walk or tree-wise, again
// after a reconnect request), the lazy expansion of groups, the ticks and
// the result rows of the ticked tags. The window is reached through
// IOpcDaImportView.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ImportResultFile.h"
#include "ImportTree.h"
#include "OpcDaBrowse.h"
#include "UtilityContext.h"

namespace qrv::opcclient {

enum class TDaControl { Connect, Yes, No, AddAll, DelAll, Select0, Select1, Select2 };

class IOpcDaImportView {
public:
    virtual ~IOpcDaImportView() = default;
    virtual void SetEnabled(TDaControl control, bool enabled) = 0;
    virtual std::string ServerText() const = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    virtual void SetConnectCaption(const std::string& text) = 0;
    virtual void ShowProgressText(const std::string& text) = 0;
    virtual void HideProgress() = 0;
    // The panel of a connect or disconnect, apart from the progress panel,
    // which a tree reset during the connect shows and frees over it.
    virtual void ShowConnectPanel(const std::string& text) = 0;
    virtual void HideConnectPanel() = 0;
    virtual void ProcessMessages() = 0;
    virtual void Wait(int ms) = 0;
    virtual void SetBusyCursor(bool busy) = 0;
    // The message list shown in place of the tree, and its lines.
    virtual void ShowMessageList(bool shown) = 0;
    virtual void ClearMessageList() = 0;
    virtual void AddMessageLine(const std::string& text) = 0;
};

// The name value with every double quote, comma, ampersand, full stop and
// semicolon as "_".
std::string SanitizedNodeValue(const util::TImportNode* node, const std::string& key);
// Ancestors from the top down (below the root record, below a group named
// Server in any case or "Сервер"), each followed by ".", then the name.
std::string TagPathName(const util::TImportTree& tree, const util::TImportNode* node);

struct TDaImportRows {
    std::vector<util::TImportRow> rows;
    // Tags whose item ID Windows-1251 cannot hold (it would name another
    // item): listed, no row.
    std::vector<std::string> leftOut;
};
// The rows of the ticked tags in tree order.
TDaImportRows BuildOpcDaImportRows(const util::TImportTree& tree);
// The rows under "Name;DataType;Access;Comment;NameOpcTag"; no rows delete
// an old file; no message for a missing path.
util::TResultWrite WriteOpcDaImportCsv(const std::string& path, const std::vector<util::TImportRow>& rows,
                                       const util::TUtilityContext& context);

class TOpcDaImport {
public:
    TOpcDaImport(const util::TUtilityContext& context, IOpcDaImportView& view, TBrowseShared& shared);
    ~TOpcDaImport();

    util::TImportTree& Tree() { return tree_; }
    util::TImportNode* RootNode() const { return root_; }
    bool Connected() const { return connected_; }
    bool Interactive = true;
    bool Validate = true;
    TBrowseOptions Options;
    std::function<void(TBrowseHost&)> AdjustHost;  // tests change the clock

    // Every line of the connection and the browse (log and message list).
    std::function<void(const std::string&)> AddMessage;

    void ResetSourceTree();
    void btnConnectClick();
    void DisconnectServer();
    void MouseDown(util::TImportNode* node, bool rightButton);
    void CheckAllTags(bool checked);
    // False when nothing was written for want of ticked tags or for a file
    // that could not be written (the form stays open).
    bool btnYesClick(const std::string& csvFile);
    std::string LastServerText() const { return serverText_; }

private:
    bool ConnectServer();
    void BrowseServer();
    // Tells the operator that the content of the named branch lies deeper
    // than an import tree holds.
    void TellLeftOut(const std::string& name);
    TBrowseHost Host();
    std::string T(const char* literal) const { return context_.Translate(literal); }
    void Progress(const char* literal, int count);

    const util::TUtilityContext& context_;
    IOpcDaImportView& view_;
    TBrowseShared& shared_;
    util::TImportTree tree_;
    util::TImportRecordList records_;
    util::TImportNode* root_ = nullptr;
    std::string serverText_;
    com::TComPtr<com::IOPCServer> server_;
    com::TComPtr<com::IOPCBrowseServerAddressSpace> browse_;
    com::TComPtr<com::IUnknown> group_;
    com::TComPtr<com::IOPCItemMgt> items_;
    com::TComPtr<com::IOPCSyncIO> sync_;
    com::TComPtr<com::IOPCAsyncIO2> async_;
    com::OPCHANDLE groupHandle_ = 0;
    bool connected_ = false;
    bool browsedTreeWise_ = false;
    bool expanding_ = false;
    std::unique_ptr<TINTOPCBrowser> treeBrowser_;
    std::vector<std::unique_ptr<TOPCBrowser>> fullBrowsers_;
};

}  // namespace qrv::opcclient
