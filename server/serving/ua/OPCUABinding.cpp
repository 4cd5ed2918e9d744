/*
 * Ties the OPC UA library to the build, to run mode and to the distribution pass. A build fills
 * the node set; a start writes the node-set file, loads the library, hands it the node lists and
 * callbacks, stores the returned handles in the tags and only then lets updates through. A stop
 * goes the other way: it shuts updates out, stops the library, unloads it and, on a full stop,
 * frees the node lists. The loaded and started flags carry this state between the shell, the
 * watchdog and the pass.
 */
#include "serving/ua/OPCUABinding.h"

#include <charconv>

#include "config/ConfigHooks.h"
#include "core/CoreContext.h"
#include "runtime/RunTimeOperations.h"
#include "runtime/RuntimeContext.h"
#include "serving/Serving.h"
#include "serving/ua/CHECKOPCUATHREAD.h"
#include "serving/ua/OPCUAConfigFiles.h"
#include "serving/ua/OPCUALibrary.h"
#include "serving/ua/OPCUAStatus.h"
#include "win/Time.h"

namespace qrv::serving {

namespace {

constexpr const char* kServer = "Server";
constexpr int kVariableEntries = 10;

// Atomic because the library's threads read it while the binding is set or cleared on another one.
std::atomic<TOPCUABinding*> currentBinding{nullptr};

int OnWrite(const char* nodeName, const char* value) {
    TOPCUABinding* binding = currentBinding;
    return binding ? binding->OnOPCUAWrite(nodeName, value) : 0;
}

int OnHistoryRead(const char* nodeName, win::FILETIME* start, win::FILETIME* end, uint8_t bounds, uint32_t maximum,
                  char* continuation, USStringList** result) {
    TOPCUABinding* binding = currentBinding;
    if (binding) return binding->OnOPCUAHistoryRead(nodeName, start, end, bounds, maximum, continuation, result);
    // Without a binding the caller still gets a null list rather than an untouched pointer.
    if (result) *result = nullptr;
    return 0;
}

// The whole text has to be digits: "4840" passes, while "", "48a", "+80" and "70000" fail.
bool IsPortNumber(const std::string& text) {
    unsigned port = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    return error == std::errc() && end == text.data() + text.size() && port >= 1 && port <= 65535;
}

void FreeList(USStringList*& list) {
    delete list;
    list = nullptr;
}

}  // namespace

TOPCUABinding::TOPCUABinding(TServing& serving)
    : serving_(serving),
      runtime_(serving.Distribution().Runtime),
      nodeSet_(runtime_.Core.Registries),
      library_(std::make_unique<TOPCUALibrary>()) {
    serving_.SetOPCUASide(this, this);
    runtime_.RunModeServices.push_back(this);
    // Set last, when the members the callbacks use exist.
    currentBinding = this;
}

TOPCUABinding::~TOPCUABinding() {
    // The watchdog goes first, since it could otherwise start the library again after the stop
    // below.
    watchdog_.reset();
    StopLibrary();
    TOPCUABinding* self = this;
    // Clears the pointer only if it still names this binding; a later one that has taken its place
    // stays.
    currentBinding.compare_exchange_strong(self, nullptr);
    std::erase(runtime_.RunModeServices, this);
    serving_.SetOPCUASide(nullptr, nullptr);
    FreeOPCUAUpdateLists();
}

void TOPCUABinding::SetMainWindow(config::MainWindowCalls* window) {
    window_ = window;
    windowThread_ = std::this_thread::get_id();
}

bool TOPCUABinding::WriteOPCUAConfig(const std::string& port) {
    const TOPCUARunSettings& ua = runtime_.Services.OPCUA;
    const bool runBuild = runtime_.Core.Shell.StartActionDisabled;
    // Outside a run build the server also needs its design-mode start setting. Port "0" means no
    // server here and is turned down without a message, unlike a malformed port.
    if (!ua.Enabled || !(ua.DesignModeStart || runBuild) || port == "0") return false;
    if (!IsPortNumber(port)) {
        runtime_.BuildMessages.Log(runtime_.Router,
                                   "OPC UA port \"" + port +
                                       "\" is not a number from 1 to 65535. OPC UA Server not connection",
                                   Level::Error, kServer);
        return false;
    }
    nodeSet_.WriteConfig(runtime_.Core.Shell.DataFolder, port);
    return true;
}

void TOPCUABinding::InitOPCUATagLists() { nodeSet_.InitTagLists(); }

int TOPCUABinding::AddOPCUARootFolderNode(const std::string& name, const std::string& comment) {
    return nodeSet_.AddRootFolder(name, comment);
}

int TOPCUABinding::AddOPCUAFolderNode(int parent, const std::string& name, const std::string& comment) {
    return nodeSet_.AddFolder(parent, name, comment);
}

std::string TOPCUABinding::AddOPCUAVariableNode(const TUAVariable& variable) {
    return nodeSet_.AddVariable(variable);
}

// Used for the first start and for each restart by the watchdog. A failure at any step returns
// with the started flag still clear, so updates go on being refused.
void TOPCUABinding::StartOpcUaServer() {
    try {
        nodeSet_.WriteServerNodeSet();
    } catch (const std::exception& e) {
        ShowMessage(e.what());
        return;
    }
    if (!LoadLibrary() || !CallServerStart()) return;
    // The handles stand in the variable list only after serverstart has returned, and the tags
    // need them before updates are let through.
    BindHandles();
    win::Sleep(uint32_t(pause_.count()));
    // From here on WriteTagToOPCUA passes values to the library; before, it answers -1.
    started_ = true;
    if (runtime_.Core.Settings.OPCDANotActiveTags && serving_.ActiveDAItemCount() == 0)
        PublishDAActivationState(serving_.Distribution(), 4);
}

void TOPCUABinding::StartWithRunMode() {
    if (!runtime_.OPCUAConfigured) return;
    LogServerMessage("StartOpcUaServer", Level::Info, kServer);
    StartOpcUaServer();
    // Called even if the start above failed, as that reports no result; the watchdog's checks then
    // lead to further attempts.
    StartOPCUAWatchdog();
}

void TOPCUABinding::StopAfterNodeThreads() {
    if (!runtime_.OPCUAConfigured) return;
    // Stopped before the server, so that the watchdog does not take the intended stop for a loss
    // and restart it.
    StopOPCUAWatchdog();
    StopOpcUaServer();
}

bool TOPCUABinding::LoadLibrary() {
    // A library left loaded by a failed start is used again, provided it has both entry points.
    if (loaded_) return library_->serverstart && library_->serverstop;
    const std::string path = runtime_.Core.Shell.ProgramFolder + "/" + kLibraryName;
    std::string error;
    if (!library_->Load(path, error)) {
        ShowMessage("Load " + path + " error. OPC UA Server not connection");
        return false;
    }
    // Set before the entry points are checked, so that a later StopLibrary unloads a library that
    // lacks one of them.
    loaded_ = true;
    if (!library_->serverstart) {
        LogServerMessage("Address function serverstart == NULL. Error OPC UA Server connection", Level::Info, kServer);
        return false;
    }
    if (!library_->serverstop) {
        LogServerMessage("Address function serverstop == NULL. Error OPC UA Server connection", Level::Info, kServer);
        return false;
    }
    return true;
}

// The stack listens on every local address.
void TOPCUABinding::LogListening() {
    LogServerMessage("OPC UA server listens on 0.0.0.0:" + nodeSet_.PortText(), Level::Info, kServer);
}

// serverstart answers 0 for success. The debug log opened here stays open while the server runs
// and is closed by StopLibrary; a failed start closes it at once. With authentication the call
// passes 1 and the user's name and password, otherwise 0 and two nulls.
bool TOPCUABinding::CallServerStart() {
    const TOPCUARunSettings& ua = runtime_.Services.OPCUA;
    TDebugServerLog& debugLog = runtime_.Core.DebugServerLog;
    const std::string& folder = nodeSet_.ConfigFolder();
    debugLog.OpenDebugServerLog();
    if (ua.Authentication) {
        debugLog.WriteDebugServerLog("Start OPC UA Sever");
        if (library_->serverstart(folder.c_str(), kOPCUAConfigFileName, 0, OnWrite, OnHistoryRead, nodeSet_.Folders(),
                                 nodeSet_.Variables(), 1, ua.UserName.c_str(), ua.Password.c_str()) == 0) {
            LogListening();
            return true;
        }
        debugLog.CloseDebugServerLog();
        ShowMessage("Error OPC UA Server connection");
        return false;
    }
    debugLog.WriteDebugServerLog("Start OPC UA server");
    LogServerMessage("serverstart", Level::Info, kServer);
    if (library_->serverstart(folder.c_str(), kOPCUAConfigFileName, 0, OnWrite, OnHistoryRead, nodeSet_.Folders(),
                             nodeSet_.Variables(), 0, nullptr, nullptr) == 0) {
        LogServerMessage("end serverstart", Level::Info, kServer);
        LogListening();
        return true;
    }
    LogServerMessage("сatch serverstart", Level::Info, kServer);
    // The reason is empty if the library does not export the function that tells it.
    if (const std::string reason = library_->StartError(); !reason.empty())
        LogServerMessage("OPC UA server not started: " + reason, Level::Error, kServer);
    debugLog.WriteDebugServerLog("Error OPC UA Server connection");
    debugLog.CloseDebugServerLog();
    return false;
}

// Passes write the handles under DistributionLock too.
void TOPCUABinding::BindHandles() {
    USStringList* variables = *nodeSet_.Variables();
    if (!variables) return;
    win::CriticalSectionLock lock(serving_.Distribution().DistributionLock);
    // Ten entries describe one variable: entry 0 holds the handle, entry 9 the address of the
    // tag's record. An incomplete group at the end is passed over: with 25 entries only those
    // starting at 0 and 10 are read.
    for (int i = 0; i + kVariableEntries <= variables->Count; i += kVariableEntries) {
        auto* record = reinterpret_cast<_ZaprosFT*>(variables->Items[i + 9]->Value);
        if (record) SetTagUABinding(*record, int32_t(variables->Items[i]->Value));
    }
}

void TOPCUABinding::StopOpcUaServer() {
    if (nodeSet_.PortText() == "0") return;
    // Waits for a restart in progress, so that the stop meets either a finished server or none.
    std::lock_guard restart(serverLock_);
    StopLibrary();
    // The library was given these lists at its start, so they are freed only after it has stopped.
    nodeSet_.FreeNodeLists();
}

// Does not take the server lock: the watchdog already holds it across the restart, and taking a
// std::mutex twice on one thread is not allowed.
void TOPCUABinding::StopOpcUaLibrary() {
    if (nodeSet_.PortText() == "0") return;
    StopLibrary();
}

void TOPCUABinding::StopLibrary() {
    if (!loaded_) return;
    // The order matters: clearing the flag turns new updates away, the exclusive lock waits for
    // those already inside, and only then may the library be stopped.
    started_ = false;
    // An update that saw the started flag is done once this is taken.
    { std::unique_lock barrier(updateLock_); }
    if (library_->serverstop) library_->serverstop();
    runtime_.Core.DebugServerLog.WriteDebugServerLog("Сервер стоп");
    runtime_.Core.DebugServerLog.CloseDebugServerLog();
    win::Sleep(uint32_t(pause_.count()));
    library_->Unload();
    // Cleared last, so that a second stop returns early only when the unloading is complete.
    loaded_ = false;
}

void TOPCUABinding::ClearUpdateList() {
    if (updateList_)
        updateList_->Clear();
    else
        updateList_ = new USStringList;
}

void TOPCUABinding::BeginOPCUAUpdate() { ClearUpdateList(); }

int32_t TOPCUABinding::WriteTagToOPCUA(int32_t handle, const std::string& nodeText, const std::string& valueText,
                                       int32_t quality, uint32_t timeLow, uint32_t timeHigh) {
    // A cheap way out without the lock. The flag is tested again under it, because a stop may have
    // cleared it in between.
    if (!loaded_ || !started_) return -1;
    std::shared_lock update(updateLock_);
    if (!started_ || !library_->writeonetag) return -1;
    // One list serves all updates and is emptied for each; the pass's DistributionLock keeps two
    // updates from sharing it. It carries two entries, the node identifier and the value text.
    ClearUpdateList();
    updateList_->Add(UANodeIdentifier(nodeText).c_str(), 0);
    updateList_->Add(valueText.c_str(), 0);
    return library_->writeonetag(&updateList_, handle, QualityToUAStatus(quality), timeLow, timeHigh);
}

// FreeList also nulls the pointers, so a repeated call does nothing and the next update makes a
// new list.
void TOPCUABinding::FreeOPCUAUpdateLists() {
    FreeList(historyList_);
    FreeList(updateList_);
}

void TOPCUABinding::ShowMessage(const std::string& text) {
    // The box is left to the thread that set the window; the watchdog's failures therefore end up
    // in the log.
    if (window_ && std::this_thread::get_id() == windowThread_)
        window_->ShowServerMessage(text);
    else
        LogServerMessage(text, Level::Error, kServer);
}

void TOPCUABinding::LogServerMessage(const std::string& text, const char* level, const char* source) {
    if (IMessageRouter* router = runtime_.Core.Router) router->LogServerMessage(text, level, source);
}

}  // namespace qrv::serving
