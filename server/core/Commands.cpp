#include "core/Commands.h"

#include <cstdint>
#include <string>

#include "core/BaseDevice.h"
#include "core/CommNode.h"
#include "core/CoreContext.h"
#include "core/MessageRouter.h"
#include "core/SchedulerThread.h"
#include "core/ShellServices.h"
#include "core/ValueDistribution.h"

namespace qrv {

namespace {

std::shared_ptr<win::TEvent> MakeSchedulerEvent(const TCommands* thread) {
    const std::string name = "QRVSchedulerEvent" + std::to_string(reinterpret_cast<uintptr_t>(thread));
    if (auto event = win::CreateNamedEvent(name, true)) return event;
    return std::make_shared<win::TEvent>(true);
}

}  // namespace

TCommands::TCommands(TCoreContext& context, int index, TCommNode* node)
    : win::TThread(true),
      Context(context),
      Node(node),
      Index(index),
      SchedulerEvent(MakeSchedulerEvent(this)),
      IsScriptNode(node->TypePlugin == "SCRIPT") {
    if (Context.ShellServices) MainWindowHandle = Context.ShellServices->GetMainFormHandle();
    SetOnTerminate([this] { ThreadTerminated(); });
    Node->Thread = this;
    if (Context.Shell.DebugLogEnabled)
        DebugLog = std::make_unique<TDebugLog>(Context.Shell.DataFolder, Node->NameInTree);
}

TCommands::~TCommands() {
    Terminate();
    WaitForEnd();
    TCommands* self = this;
    Node->Thread.compare_exchange_strong(self, nullptr);
}

int TCommands::SetDataToController() { return 0; }
void TCommands::OpenConnection() {}
void TCommands::CloseConnection() {}
int TCommands::GetDataFromController() { return 0; }
int TCommands::CompleteExchange() { return 0; }
int TCommands::SendAndReceive(const uint8_t*, int, uint8_t*, int, const std::string&, int*) {
    return -1;
}
void TCommands::OpenNode() {}
void TCommands::CloseNode() {}
void TCommands::PrepareCycle() {}
void TCommands::FinishCycle() {}
void TCommands::SetComPortOptions(int, int, int, int) {}
void TCommands::GetComPortOptions(int&, int&, int&, int&) {}
void TCommands::GetNetPortOptions(int&, int&, int&, int&) {}
void TCommands::SetNetPortOptions(int, int, int, int) {}

void TCommands::ThreadTerminated() { Alive = false; }

void TCommands::Execute() {
    Running = true;
    RegisterDeviceTags();
    if (!Terminated()) {
        OpenNode();
        RunPasses();
    }
    Running = false;
    PrepareCycle();
    CloseNode();
    FinishCycle();
}

void TCommands::RegisterDeviceTags() {
    for (const auto& device : Node->Devices) {
        device->RegisterTags();
        device->RegisterChildDeviceTags();
        if (Terminated()) return;
    }
}

void TCommands::RunPasses() {
    bool firstOffPass = true;
    while (!Terminated()) {
        if (!Context.Shell.RunModeActive) {
            Node->Idle = true;
            WaitForScheduler(true);
            continue;
        }
        // Devices switched off from other threads are closed here, on their own thread.
        CompletePendingSwitchOffs(*Node);
        if (Context.Settings.OPCDANotActiveTags && Node->ConfiguredEnabled) {
            if (!ActiveTagPass()) continue;
        } else if (!Node->Enabled) {
            OffPass(firstOffPass);
            continue;
        }
        if (!Exchange()) return;
    }
}

bool TCommands::ActiveTagPass() {
    if (Node->ActiveTags > 0) {
        if (!Node->Enabled) {
            Node->Enabled = true;
            SwitchOnLogged();
        }
        return true;
    }
    if (Node->Enabled) SwitchOffForInactiveTags();
    WaitForScheduler(true);
    return false;
}

void TCommands::SwitchOffForInactiveTags() {
    Node->Enabled = false;
    Node->Idle = true;
    ResetCommands();
    for (const auto& device : Node->Devices) {
        if (!device->IsPluginRunning()) continue;
        try {
            device->SetPluginRunning(false);
            device->CloseDevicePlugin();
            device->MarkAllTagsUnread();
        } catch (...) {
            // The next device is closed all the same.
        }
    }
    CloseConnection();
    LogNodeSwitch(Context.NodeTexts.NodeOff);
    MarkNodeTagsUnread();
}

void TCommands::OffPass(bool& firstOffPass) {
    Node->Idle = true;
    if (firstOffPass) {
        firstOffPass = false;
        LogNodeSwitch(Context.NodeTexts.NodeOff);
        CloseConnection();
        MarkNodeTagsUnread();
    }
    Trace("SetDataToController ");
    // A script node keeps writing to its program tags while it is off.
    if (IsScriptNode && HasWrites) WriteStep();
    Trace("SetDataToControllerForProgramTegs end ");
    WaitForScheduler(!IsScriptNode);
    if (!Node->Enabled) return;
    firstOffPass = true;
    SwitchOnLogged();
}

void TCommands::SwitchOnLogged() {
    Node->Idle = false;
    LogNodeSwitch(Context.NodeTexts.NodeOn);
    OpenConnection();
}

void TCommands::LogNodeSwitch(const std::string& text) {
    LogNodeMessage(Level::Error, text, Node->NameInTree, Node);
}

bool TCommands::Exchange() {
    PrepareCycle();
    if (Terminated()) {
        FinishCycle();
        return false;
    }
    int written = 0;
    if (HasWrites) {
        Trace("SetDataToController ");
        written = WriteStep();
        TraceResult("SetDataToController end ", written);
    }
    if (written == -1 && Terminated()) {
        FinishCycle();
        return false;
    }
    Trace("GetDataFromController ");
    const int read = ReadStep();
    TraceResult("GetDataFromController ", read);
    if (read < 0) CompleteExchange();
    CompleteExchange();
    FinishCycle();
    if (Terminated()) return false;
    if (Node->EnableBreakingConnection && !Node->ConnectOfSlave) CloseConnection();
    WaitForScheduler();
    return true;
}

int TCommands::WriteStep() {
    try {
        return SetDataToController();
    } catch (...) {
        TraceResult("SetDataToController catch ", -1);
        return -1;
    }
}

int TCommands::ReadStep() {
    try {
        return GetDataFromController();
    } catch (...) {
        TraceResult("GetDataFromController catch ", -1);
        return -1;
    }
}

void TCommands::Trace(const char* label) {
    if (DebugLog) DebugLog->Printf(1, "%s", (label + Node->NameInTree).c_str());
}

void TCommands::TraceResult(const char* label, int result) {
    if (DebugLog) DebugLog->Printf(1, "%s result = %d", (label + Node->NameInTree).c_str(), result);
}

void TCommands::ResetCommands() {
    win::CriticalSectionLock lock(Context.WriteTagsLock);
    IncomingWrites.RemoveIf([this](const TWriteEntry& entry) {
        return entry.Tag && entry.Device && entry.Device->GetNode() == Node;
    });
}

void TCommands::MarkNodeTagsUnread() {
    if (IsScriptNode) return;
    std::vector<_ZaprosFT*> records;
    for (const auto& device : Node->Devices) {
        if (device->IsEnabled()) device->CollectTagsForNodeOff(records);
    }
    if (Context.Distribution && !records.empty())
        Context.Distribution->DistributeTagValues(this, records, false);
}

void TCommands::LogTagMessage(const std::string& level, const std::string& text,
                              const std::string& source, TTeg* tag) {
    try {
        if (Context.Router) Context.Router->LogTagMessage(text, level, source, tag);
    } catch (...) {
    }
}

void TCommands::LogDeviceMessage(const std::string& level, const std::string& text,
                                 const std::string& source, INodeDevice* device) {
    try {
        if (Context.Router) Context.Router->LogDeviceMessage(text, level, source, device);
    } catch (...) {
    }
}

void TCommands::LogNodeMessage(const std::string& level, const std::string& text,
                               const std::string& source, TCommNode* node) {
    try {
        if (Context.Router) Context.Router->LogNodeMessage(text, level, source, node);
    } catch (...) {
    }
}

void TCommands::WaitForScheduler(bool holdWrites) {
    if (!scheduler_) {
        // Not registered with a run: nothing will ever release this thread.
        Terminate();
        return;
    }
    scheduler_->WaitForScheduler(*this, holdWrites);
}

void TCommands::WaitForRelease() {
    if (WaitUnlessTerminated(*SchedulerEvent, win::INFINITE) == win::ThreadWait::Signaled)
        SchedulerEvent->Reset();
}

}  // namespace qrv
