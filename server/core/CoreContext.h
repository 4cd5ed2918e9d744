#pragma once
// TCoreContext: the process-wide state of the run-time core in one object:
// the settings and shell flags it reads, the locks it shares with the write
// dispatch and the history, the services of the neighbouring subsystems,
// the text catalogue, the name registries, the scheduler of the run and
// DebugServer.log. The program makes one; tests make a fresh one each.
#include <memory>

#include "core/CoreTypes.h"
#include "core/DebugServerLog.h"
#include "core/NameRegistries.h"
#include "core/RunSettings.h"
#include "core/TextCatalogue.h"
#include "win/Sync.h"

namespace qrv {

class IMessageRouter;
class IValueDistribution;
class IPluginHost;
class IShellServices;
class IScriptEngine;
class MySchedulerThread;

class TCoreContext {
public:
    TCoreContext();
    ~TCoreContext();
    TCoreContext(const TCoreContext&) = delete;
    TCoreContext& operator=(const TCoreContext&) = delete;

    TMainSettings Settings;
    TShellState Shell;
    TNodeTexts NodeTexts;

    // Services of the other subsystems, set before any node thread runs and
    // kept until the last one has ended; none is owned. A missing one makes
    // its calls do nothing.
    IMessageRouter* Router = nullptr;
    IValueDistribution* Distribution = nullptr;
    IPluginHost* PluginHost = nullptr;
    IShellServices* ShellServices = nullptr;
    IScriptEngine* ScriptEngine = nullptr;

    // The write-request lock: guards every node thread's IncomingWrites and
    // HasWrites.
    win::TCriticalSection WriteTagsLock;
    bool LockWriteTags() {
        WriteTagsLock.Enter();
        return true;
    }
    bool UnlockWriteTags() {
        WriteTagsLock.Leave();
        return true;
    }
    // Guards the history lists of all tags.
    win::TCriticalSection HdaHistoryLock;
    void LockHdaHistory() { HdaHistoryLock.Enter(); }
    void UnlockHdaHistory() { HdaHistoryLock.Leave(); }

    // The user-interface language's catalogue, loaded once at program start
    // (LoadForProgram) before other threads translate.
    TTextCatalogue Texts;

    TNameRegistries Registries;
    TDebugServerLog DebugServerLog{Shell, Settings};

    // The scheduler of the current run (CreateScheduler).
    std::unique_ptr<MySchedulerThread> Scheduler;
};

}  // namespace qrv
