/*
 * Drives the import from connection to result file and reports each stage through the view.
 * btnConnectClick resets the tree, connects, and lets BrowseServer fill the tree, either
 * completely or one level at a time, with MouseDown listing further groups on demand. btnYesClick
 * then turns the ticked tags into rows and writes them. The tree, its records and the COM pointers
 * belong to the import object, while the browse state in shared_ comes from the caller and carries
 * over from one walk to the next. Many steps process window messages, so buttons are switched off
 * around them and a flag blocks nested expansion.
 */
#include "OpcDaImport.h"

#include <algorithm>

#include "ImportTreeDepth.h"
#include "OpcDaConnect.h"
#include "ServerNotFound.h"
#include "com/Guid.h"
#include "win/TextCodec.h"

namespace qrv::opcclient {

using namespace com;
using util::NodeCategory;
using util::NodeValue;
using util::TImportNode;

namespace {

constexpr int kPauseMs = 1000;

// Only the Latin name is matched in any case; the Cyrillic one must match exactly, as tolower
// works on single bytes and its letters take two in UTF-8.
bool IsServerName(const std::string& name) {
    if (name == "Сервер") return true;
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower == "server";
}

}  // namespace

// The full stop must go because TagPathName uses it to join levels, and the semicolon because it
// separates the columns of the file. For example, Pump.1;A becomes Pump_1_A.
std::string SanitizedNodeValue(const TImportNode* node, const std::string& key) {
    std::string value = NodeValue(node, key);
    for (char& c : value)
        if (c == '"' || c == ',' || c == '&' || c == '.' || c == ';') c = '_';
    return value;
}

// Climbs from the parent and puts each level in front of the path, stopping at the first top-level
// node or a server group. With root, Server, Area.1 and Pump the result is "Area_1.Pump". The
// node's own name is not tested, so a tag called Server keeps its name.
std::string TagPathName(const util::TImportTree& tree, const TImportNode* node) {
    std::string path;
    for (const TImportNode* a = node->Parent(); a; a = a->Parent()) {
        if (a == tree.FirstTopLevel() || IsServerName(NodeValue(a, "NameInTree"))) break;
        path = SanitizedNodeValue(a, "NameInTree") + "." + path;
    }
    return path + SanitizedNodeValue(node, "NameInTree");
}

TDaImportRows BuildOpcDaImportRows(const util::TImportTree& tree) {
    TDaImportRows result;
    tree.ForEach([&](TImportNode* node) {
        if (NodeCategory(node) != "Tag" || node->CheckType() != util::TCheckType::CheckBox ||
            node->CheckState() != util::TCheckState::Checked)
            return;
        const std::string id = NodeValue(node, "FullNameTag"), name = TagPathName(tree, node);
        // The ID is converted to Windows-1251 and back; any difference means a character was lost.
        // Only the ID is tested, because it has to address the same item later.
        if (win::Windows1251ToUtf8(win::Utf8ToWindows1251(id)) != id) {
            result.leftOut.push_back(name);
            return;
        }
        result.rows.push_back({name, NodeValue(node, "STypeTag"), NodeValue(node, "SDataAccess"),
                               NodeValue(node, "Comment"), id});
    });
    return result;
}

util::TResultWrite WriteOpcDaImportCsv(const std::string& path, const std::vector<util::TImportRow>& rows,
                                       const util::TUtilityContext& context) {
    const util::TResultFilePolicy policy{
        {"Name", "DataType", "Access", "Comment", "NameOpcTag"}, false, true, "", "Не удвлось сохранить в"};
    return util::WriteImportResultFile(path, rows, policy, context.showMessage);
}

// Context, view and shared state are held by reference and must outlive this object.
TOpcDaImport::TOpcDaImport(const util::TUtilityContext& context, IOpcDaImportView& view, TBrowseShared& shared)
    : context_(context), view_(view), shared_(shared) {
    // The view may not be built yet: the root alone, no view calls.
    root_ = tree_.AddChild(nullptr, records_.Add({"Category=Main", "NameInTree=" + T("Импортируемые теги")}, 0));
}

// Works during destruction of the form because DisconnectServer makes no view calls.
TOpcDaImport::~TOpcDaImport() { DisconnectServer(); }

// A count of 0 is left out of the text: 12 gives "Чтение тегов 12", 0 gives "Чтение тегов".
// Messages are processed here, so clicks can arrive inside any caller.
void TOpcDaImport::Progress(const char* literal, int count) {
    view_.ShowProgressText(T(literal) + (count > 0 ? " " + std::to_string(count) : ""));
    view_.ProcessMessages();
}

void TOpcDaImport::ResetSourceTree() {
    view_.SetEnabled(TDaControl::Connect, false);
    view_.SetEnabled(TDaControl::Yes, false);
    view_.SetEnabled(TDaControl::No, false);
    Progress("Очистка дерева тегов", 0);
    // Taken before the clearing, for the closing progress text.
    const int count = int(records_.Size());
    // The tree goes before the records because its nodes refer to them.
    tree_.Clear();
    records_.Clear();
    view_.SetEnabled(TDaControl::Connect, true);
    view_.SetEnabled(TDaControl::Yes, true);
    view_.SetEnabled(TDaControl::No, true);
    Progress("Очистка дерева тегов", count);
    // Clearing the tree ended the old root, so root_ must be set again before a browse hangs nodes
    // under it.
    root_ = tree_.AddChild(nullptr, records_.Add({"Category=Main", "NameInTree=" + T("Импортируемые теги")}, 0));
    tree_.SetFocused(root_);
    tree_.SetHasChildren(root_, false);
    view_.HideProgress();
}

// The callbacks capture this object, so a browser holding them must not outlive it; both kinds of
// browser are members here. AdjustHost runs last and can therefore replace any callback.
TBrowseHost TOpcDaImport::Host() {
    TBrowseHost host;
    host.AddMessage = [this](const std::string& text) {
        if (AddMessage) AddMessage(text);
        view_.AddMessageLine(text);
        view_.ProcessMessages();
    };
    host.ShowReadProgress = [this](uint32_t n) { Progress("Чтение тегов", int(n)); };
    host.ProcessMessages = [this] { view_.ProcessMessages(); };
    // Gives the text stored at connect time, not what the edit field holds now.
    host.ServerText = [this] { return serverText_; };
    if (AdjustHost) AdjustHost(host);
    return host;
}

// A false result can leave some interfaces already set; the caller has to run DisconnectServer. A
// CLSID that cannot be parsed throws instead, which skips the server-not-found handling in
// btnConnectClick.
bool TOpcDaImport::ConnectServer() {
    auto log = [this](const std::string& text) {
        if (AddMessage) AddMessage(text);
        view_.AddMessageLine(text);
    };
    if (!ParseServerText(serverText_)) throw TBrowseError("CLSIDFromString");
    if (!ConnectOpcServer(serverText_, server_, log)) return false;
    log("QueryInterface(IID_IOPCBrowseServerAddressSpace)");
    if (FAILED(server_->QueryInterface(IOPCBrowseServerAddressSpace::Iid, browse_.OutVoid())) || !browse_) {
        log("Error QueryInterface(IID_IOPCBrowseServerAddressSpace)");
        return false;
    }
    float deadband = 0;
    DWORD revised = 0;
    // The group is named after the server's CLSID. One given in the text saves a second lookup,
    // and if neither source yields one the name is made from the zero CLSID.
    CLSID clsid{};
    if (auto parsed = ParseServerText(serverText_); parsed && parsed->Clsid) clsid = *parsed->Clsid;
    else if (auto found = LookupServerClassId(parsed ? parsed->Host : "", parsed ? parsed->ProgId : "")) clsid = *found;
    const std::u16string name = win::Utf8ToUtf16(GuidToRegistryText(clsid));
    // Asks for an active group with an update rate of 100 ms and a client handle of 0. Without
    // item management the connection counts as failed.
    if (FAILED(server_->AddGroup(name.c_str(), TRUE, 100, 0, nullptr, &deadband, 0, &groupHandle_, &revised,
                                 IUnknown::Iid, group_.Out())) ||
        !group_ || FAILED(group_->QueryInterface(IOPCItemMgt::Iid, items_.OutVoid())) || !items_)
        return false;
    log("QueryInterface(IID_IOPCSyncIO)");
    // The synchronous and asynchronous interfaces are optional: their results are not checked, so
    // sync_ and async_ may be empty after a successful connect.
    group_->QueryInterface(IOPCSyncIO::Iid, sync_.OutVoid());
    log("QueryInterface(IID_IOPCAsyncIO2)");
    group_->QueryInterface(IOPCAsyncIO2::Iid, async_.OutVoid());
    return true;
}

// The group's interfaces are released before RemoveGroup, because without force a server keeps a
// group that is still referenced. The server pointer goes last since RemoveGroup needs it. A
// second call finds empty pointers and does nothing.
void TOpcDaImport::DisconnectServer() {
    if (group_) {
        items_.Reset();
        sync_.Reset();
        async_.Reset();
        group_.Reset();
        if (server_) server_->RemoveGroup(groupHandle_, FALSE);
        groupHandle_ = 0;
    }
    browse_.Reset();
    server_.Reset();
}

void TOpcDaImport::BrowseServer() {
    shared_.UseGroups.reset();
    // Cleared before the walk so that btnConnectClick sees only a reconnect request made by this
    // walk.
    shared_.Reinit = 0;
    // Validation switched off gives 2. Switched on, a 1 from earlier is kept and any other value
    // becomes 0, so 2 turns into 0 when the box is ticked again.
    shared_.ValidateMode = Validate ? (shared_.ValidateMode == 1 ? 1 : 0) : 2;
    try {
        if (Interactive) {
            treeBrowser_ = std::make_unique<TINTOPCBrowser>(records_, tree_, shared_, Host(), Options, server_.Get());
            browsedTreeWise_ = true;
            // Lists only the level below the root; MouseDown fetches the rest through the same
            // browser.
            treeBrowser_->BrowseNodeLevel("", root_);
            shared_.Counter = 0;
        } else {
            browsedTreeWise_ = false;
            fullBrowsers_.push_back(
                std::make_unique<TOPCBrowser>(records_, tree_, shared_, Host(), Options, server_.Get()));
            shared_.Counter = 0;
            fullBrowsers_.back()->BrowseServerTree(root_);
            if (const std::string& leftOut = fullBrowsers_.back()->LeftOut(); !leftOut.empty())
                TellLeftOut(leftOut);
        }
    } catch (const TBrowseError&) {
        // The nodes made so far stay; the log shows the last step.
    }
    view_.ClearMessageList();
    view_.ShowMessageList(false);
}

// One button both connects and disconnects, chosen by connected_. The loop runs again only after a
// reconnect request, and since connected_ is still false then, the next pass connects rather than
// disconnects.
void TOpcDaImport::btnConnectClick() {
    for (;;) {
        view_.SetBusyCursor(true);
        if (connected_) view_.SetStatusText("");
        view_.ShowConnectPanel(T(connected_ ? "Разрыв соединения" : "Попытка установления соединения"));
        ResetSourceTree();
        if (connected_) {
            DisconnectServer();
            view_.HideConnectPanel();
            connected_ = false;
            view_.SetConnectCaption(T("Соединить"));
            view_.SetEnabled(TDaControl::Select0, true);
            for (auto c : {TDaControl::Select1, TDaControl::Select2, TDaControl::AddAll, TDaControl::DelAll})
                view_.SetEnabled(c, false);
            view_.SetBusyCursor(false);
            return;
        }
        try {
            view_.SetEnabled(TDaControl::Yes, true);
            serverText_ = view_.ServerText();
            if (!ConnectServer()) {
                DisconnectServer();
                view_.SetBusyCursor(false);
                view_.HideConnectPanel();
                view_.SetConnectCaption(T("Соединить"));
                // Connect and No stay enabled from ResetSourceTree, so the operator can correct
                // the server text and try again or leave.
                view_.SetStatusText(ServerNotFoundText(context_));
                for (auto c : {TDaControl::Yes, TDaControl::AddAll, TDaControl::DelAll, TDaControl::Select1,
                               TDaControl::Select2})
                    view_.SetEnabled(c, false);
                view_.SetEnabled(TDaControl::Select0, true);
                return;
            }
            view_.SetStatusText(T("Соединение с сервером") + " " + serverText_ + " " + T("установлено"));
            view_.Wait(kPauseMs);
            view_.ShowConnectPanel(T("Соединение установлено") + ". " + T("Чтение тегов"));
            view_.Wait(kPauseMs);
            view_.HideConnectPanel();
            // The walk processes messages, so a click could otherwise start a second connect or
            // write a half-filled tree. The form also refuses to close while No is off.
            for (auto c : {TDaControl::Connect, TDaControl::Yes, TDaControl::No}) view_.SetEnabled(c, false);
            Progress("Чтение тегов", 0);
            BrowseServer();
            if (shared_.Reinit) {
                // A group turned bad: a new connection and a new walk that
                // skips it.
                DisconnectServer();
                ResetSourceTree();
                continue;
            }
            for (auto c : {TDaControl::Connect, TDaControl::Yes, TDaControl::No}) view_.SetEnabled(c, true);
            view_.Wait(kPauseMs);
            view_.HideProgress();
            for (auto c : {TDaControl::AddAll, TDaControl::DelAll, TDaControl::Select1, TDaControl::Select2})
                view_.SetEnabled(c, true);
            view_.SetEnabled(TDaControl::Select0, false);
            connected_ = true;
            view_.SetConnectCaption(T("Разорвать"));
            view_.SetBusyCursor(false);
            return;
        } catch (...) {
            // connected_ is not yet set when a connect or walk throws, so after this cleanup the
            // next click starts a new connect.
            DisconnectServer();
            view_.SetBusyCursor(false);
            view_.HideConnectPanel();
            view_.HideProgress();
            for (auto c : {TDaControl::Connect, TDaControl::Yes, TDaControl::No}) view_.SetEnabled(c, true);
            throw;
        }
    }
}

void TOpcDaImport::MouseDown(TImportNode* node, bool rightButton) {
    // Browsing processes messages, so another click can arrive during a walk; it is ignored.
    if (!node || expanding_) return;
    tree_.SetFocused(node);
    const std::string category = NodeCategory(node);
    // A group is listed once, on its first click with either button. Tags and the root are
    // excluded, as is a tree made by a full walk.
    if (browsedTreeWise_ && treeBrowser_ && category != "Tag" && category != "Main" &&
        NodeValue(node, "WasBrowse").empty()) {
        if (util::AtDeepestImportLevel(node)) {
            // The node stands at the deepest level an import tree holds.
            node->Record()->SetValue("WasBrowse", "True");
            TellLeftOut(NodeValue(node, "NameInTree"));
            return;
        }
        expanding_ = true;
        view_.ShowMessageList(true);
        view_.SetBusyCursor(true);
        try {
            treeBrowser_->BrowseNodeLevel(NodeValue(node, "FullNameInTree"), node);
        } catch (const TBrowseError&) {
            // The tree is shown again below; the group stays unlisted.
        }
        // Marked also after an error: another click would stand at a
        // position the failed walk left.
        node->Record()->SetValue("WasBrowse", "True");
        view_.SetBusyCursor(false);
        view_.ShowMessageList(false);
        tree_.SetExpanded(node, true);
        expanding_ = false;
        return;
    }
    // Ticks the tags below the clicked one, for the right button only.
    if (rightButton && category == "Tag") tree_.CheckFollowingSiblings(node);
}

void TOpcDaImport::TellLeftOut(const std::string& name) {
    context_.showMessage(util::ImportTreeDepthMessage(context_, name));
}

void TOpcDaImport::CheckAllTags(bool checked) {
    view_.SetBusyCursor(true);
    const auto state = checked ? util::TCheckState::Checked : util::TCheckState::Unchecked;
    tree_.ForEach([this, state](TImportNode* node) {
        // Groups and nodes without a check box are passed over.
        if (NodeCategory(node) == "Tag" && node->CheckType() == util::TCheckType::CheckBox)
            tree_.Check(node, state);
    });
    view_.SetBusyCursor(false);
}

// Returns true for every write result except NotWritten. The three buttons then stay off, as the
// form closes next.
bool TOpcDaImport::btnYesClick(const std::string& csvFile) {
    for (auto c : {TDaControl::Connect, TDaControl::Yes, TDaControl::No}) view_.SetEnabled(c, false);
    Progress("Запись тегов", 0);
    view_.Wait(kPauseMs);
    const TDaImportRows rows = BuildOpcDaImportRows(tree_);
    if (!rows.leftOut.empty()) {
        std::string names;
        for (const auto& n : rows.leftOut) names += "\n" + n;
        context_.showMessage(
            T("Теги не экспортированы: их идентификатор нельзя записать в кодировке Windows-1251") + ":" + names);
    }
    const bool anyTicked = !rows.rows.empty() || !rows.leftOut.empty();
    // Ticked tags that give no row still reach the writer: an old file goes.
    if (anyTicked && rows.rows.empty()) WriteOpcDaImportCsv(csvFile, rows.rows, context_);
    if (rows.rows.empty()) {
        view_.ShowProgressText(T("Не выбраны теги"));
        view_.ProcessMessages();
        view_.Wait(kPauseMs);
        for (auto c : {TDaControl::Connect, TDaControl::Yes, TDaControl::No}) view_.SetEnabled(c, true);
        view_.HideProgress();
        return false;
    }
    const util::TResultWrite written = WriteOpcDaImportCsv(csvFile, rows.rows, context_);
    if (written == util::TResultWrite::Written) {
        Progress("Запись тегов", int(rows.rows.size()));
        view_.Wait(kPauseMs);
    }
    view_.HideProgress();
    // A file that could not be written keeps the form and its ticks.
    if (written == util::TResultWrite::NotWritten) {
        for (auto c : {TDaControl::Connect, TDaControl::Yes, TDaControl::No}) view_.SetEnabled(c, true);
        return false;
    }
    return true;
}

}  // namespace qrv::opcclient
