/*
 * Funnels messages and transfer traces from many threads into the message lists and the logs under
 * one mutex. The public logging methods work out the tree node and the objects concerned, then
 * hand over to LogMessage or, for traces, to AddTraceLine. Both drop the text while no lists
 * exist, so CreateMessageLists has to run before anything is logged, even for Server.log. On the
 * window side SetSelection stores the filter and Refresh applies it when it passes lines to a
 * view.
 */
#include "runtime/MessageRouter.h"

#include <cstdio>

#include "core/BaseDevice.h"
#include "core/Commands.h"
#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "core/LogLine.h"
#include "core/ShownText.h"
#include "core/Teg.h"
#include "runtime/MessageLevels.h"
#include "win/Time.h"

namespace qrv {

namespace {

// Year first, with the hour padded by a space, so seven o'clock reads " 7:04:09.012".
std::string MessageTime() {
    const win::SYSTEMTIME t = win::GetLocalTime();
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %2u:%02u:%02u.%03u", t.wYear, t.wMonth,
                  t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
    return text;
}

// Unlike the message time this puts the day first and pads the hour with a zero: "07:04:09.012".
std::string TraceTime() {
    const win::SYSTEMTIME t = win::GetLocalTime();
    char text[64];
    std::snprintf(text, sizeof text, "%02u-%02u-%04u %02u:%02u:%02u.%03u", t.wDay, t.wMonth,
                  t.wYear, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
    return text;
}

}  // namespace

TMessageRouter::TMessageRouter(TCoreContext& core, const TServerSettings& server)
    : core_(core), server_(server) {}

void TMessageRouter::CreateMessageLists() {
    std::lock_guard guard(lock_);
    lists_ = std::make_unique<TLists>();
    // The selection holds raw pointers to a tree node and a tree. Back at level 0 the filter
    // passes every line without touching them.
    selection_ = TMessageSelection{};
}

void TMessageRouter::FreeMessageLists() {
    std::lock_guard guard(lock_);
    lists_.reset();
}

bool TMessageRouter::HasMessageLists() const {
    std::lock_guard guard(lock_);
    return lists_ != nullptr;
}

// The file switch and LogCopyAfterFall are handed over once, at opening, whereas the level
// switches are looked up again for each message.
void TMessageRouter::OpenServerLog(const TModbus* model) {
    std::lock_guard guard(lock_);
    serverLog_.Open(model, core_.Settings.CreateLogFile, core_.Shell.DataFolder,
                    core_.Settings.LogCopyAfterFall);
}

void TMessageRouter::CloseServerLog() {
    std::lock_guard guard(lock_);
    serverLog_.Close();
}

bool TMessageRouter::IsServerLogOpen() const {
    std::lock_guard guard(lock_);
    return serverLog_.Get() != nullptr;
}

// Runs with lock_ held, taken by LogMessage. A message of level "trace" ends in the default branch
// and is not written here; transfer traces reach Server.log through AddTraceLine instead.
void TMessageRouter::WriteServerLog(int level, const std::string& text) {
    TLog* log = serverLog_.Get();
    if (!log) return;
    const TMainSettings& s = core_.Settings;
    switch (level) {
        case LogLevel::Information:
            if (s.LogInfo) log->Information(text);
            break;
        case LogLevel::Warning:
            if (s.LogWarning) log->Warning(text);
            break;
        case LogLevel::Error:
            if (s.LogError) log->Error(text);
            break;
        case LogLevel::Write:
            if (s.LogWrite) log->Write(text);
            break;
        case LogLevel::Script:
            if (s.LogScript) log->Script(text);
            break;
        case LogLevel::Debug:
            if (server_.LogDebug) log->Debug(text);
            break;
        default:
            break;
    }
}

// Passes the level on without consulting the switches of Server.log. The objects get the bare
// text, without the source name.
void TMessageRouter::WriteObjectLogs(TTeg* tag, TBaseDevice* device, TCommNode* node, int level,
                                     const std::string& text) {
    if (tag) tag->WriteLog(level, text);
    if (device) device->WriteLog(level, text);
    if (node) node->WriteLog(level, text);
}

void TMessageRouter::LogMessage(const std::string& fullText, const std::string& level,
                                const std::string& source, const void* treeNode,
                                TCommNode* node, TBaseDevice* device, TTeg* tag) {
    // Loaded once into a local, so the null test and the use further down see the same pointer
    // even if the node's Thread changes in between.
    TCommands* thread = node ? node->Thread.load() : nullptr;
    std::lock_guard guard(lock_);
    if (!lists_) return;
    try {
        const std::string text = ShownText(fullText);
        const int number = MessageLevelNumber(level);
        const auto kind = level == Level::Script ? MessageListKind::Script : MessageListKind::Main;
        // For source "Node1" and text "start" the list line ends in "Node1:start", while
        // Server.log and the debug log get "<<Node1>> : start".
        lists_->List[static_cast<int>(kind)].Insert(MessageTime() + " " + source + ":" + text,
                                                    treeNode);
        const std::string logged = "<<" + source + ">> : " + text;
        WriteServerLog(number, logged);
        WriteObjectLogs(tag, device, node, number, text);
        // The message goes in as the argument of "%s", so a percent sign in it is not read as a
        // format.
        if (thread && thread->DebugLog && thread->DebugLog->IsOpen())
            thread->DebugLog->Printf(1, "%s", ("\t" + logged).c_str());
    } catch (...) {
        // A message that cannot be stored is dropped.
    }
}

// The tag supplies its own tree node, node and device, so one message can reach the logs of all
// three.
void TMessageRouter::LogTagMessage(const std::string& text, const std::string& level,
                                   const std::string& source, TTeg* tag) {
    if (!tag) return;
    LogMessage(text, level, source, tag->TreeNode, tag->Node, tag->Device, tag);
}

void TMessageRouter::LogDeviceMessage(const std::string& text, const std::string& level,
                                      const std::string& source, INodeDevice* device) {
    // The cast gives null both for a null device and for one that is no TBaseDevice; the message
    // is dropped in either case.
    auto* base = dynamic_cast<TBaseDevice*>(device);
    if (!base) return;
    LogMessage(text, level, source, base->TreeNode, base->Node, base, nullptr);
}

void TMessageRouter::LogNodeMessage(const std::string& text, const std::string& level,
                                    const std::string& source, TCommNode* node) {
    if (!node) return;
    LogMessage(text, level, source, node->TreeNode, node, nullptr, nullptr);
}

// With no tree node the line passes the view filter only at selection level 0; it stays hidden
// while an element below the root is selected.
void TMessageRouter::LogServerMessage(const std::string& text, const std::string& level,
                                      const std::string& source) {
    LogMessage(text, level, source, nullptr, nullptr, nullptr, nullptr);
}

// The list and Server.log are decided separately: a trace for port 255 is not listed but is still
// logged when LogTrace is on and the log is open.
void TMessageRouter::AddTraceLine(const std::string& fullText, int port, const std::string& source,
                                  const void* treeNode) {
    std::lock_guard guard(lock_);
    if (!lists_) return;
    try {
        const std::string text = ShownText(fullText);
        if (port >= 0 && port <= 254)
            lists_->List[static_cast<int>(MessageListKind::Trace)].Insert(
                TraceTime() + " " + source + ":" + text, treeNode);
        if (core_.Settings.LogTrace && serverLog_.Get()) serverLog_.Get()->Trace(text);
    } catch (...) {
        // As for messages: dropped.
    }
}

void TMessageRouter::LogTraceMessage(const std::string& text, int port, const std::string& source,
                                     const TBaseDevice* device) {
    AddTraceLine(text, port, source, device ? device->TreeNode : nullptr);
}

void TMessageRouter::LogSlaveTraceMessage(const std::string& text, int port,
                                          const std::string& source, const void* treeNode) {
    AddTraceLine(text, port, source, treeNode);
}

// Node and tree are kept as pointers and used by later refreshes, so both must stay valid until
// the selection is replaced or reset.
void TMessageRouter::SetSelection(const void* treeNode, int level, const ITreeSelection* tree) {
    std::lock_guard guard(lock_);
    selection_ = TMessageSelection{treeNode, level, tree};
}

void TMessageRouter::SetPaused(MessageListKind kind, bool paused) {
    std::lock_guard guard(lock_);
    if (lists_) lists_->List[static_cast<int>(kind)].Paused = paused;
}

void TMessageRouter::Refresh(MessageListKind kind, IMessageView& view) {
    // Asked before the lock is taken, so a hidden view does not hold up the logging threads. Its
    // new lines stay queued, as do those of a paused list.
    if (!view.IsViewVisible()) return;
    std::lock_guard guard(lock_);
    if (!lists_) return;
    TMessageList& list = lists_->List[static_cast<int>(kind)];
    if (list.Paused) return;
    try {
        // Only the main list needs an incoming line before it refreshes; the script and trace
        // views are given their lines on each visible, unpaused call, even when nothing is new.
        if (list.Refresh(selection_, kind == MessageListKind::Main)) view.ShowLines(list.Shown());
    } catch (...) {
        // The next tick tries again.
    }
}

void TMessageRouter::Clear(MessageListKind kind) {
    std::lock_guard guard(lock_);
    if (lists_) lists_->List[static_cast<int>(kind)].Clear();
}

// The copy is made under the lock, so the caller can walk it while other threads go on logging.
// Without lists it is empty.
std::deque<TMessageLine> TMessageRouter::IncomingLines(MessageListKind kind) const {
    std::lock_guard guard(lock_);
    return lists_ ? lists_->List[static_cast<int>(kind)].Incoming() : std::deque<TMessageLine>{};
}

std::deque<std::string> TMessageRouter::ShownLines(MessageListKind kind) const {
    std::lock_guard guard(lock_);
    return lists_ ? lists_->List[static_cast<int>(kind)].Shown() : std::deque<std::string>{};
}

}  // namespace qrv
