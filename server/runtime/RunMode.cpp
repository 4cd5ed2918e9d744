#include "runtime/RunMode.h"

#include <mutex>

#include "config/TreeAccess.h"
#include "core/ComPortTable.h"
#include "core/Commands.h"
#include "core/PluginHost.h"
#include "core/SchedulerThread.h"
#include "core/StartProcess.h"
#include "runtime/RunTimeModelBuilder.h"

namespace qrv {

namespace {

// What abandoned node threads may still touch stays allocated and
// reachable for the life of the process; the list is never destroyed.
struct TKeptRun {
    std::unique_ptr<TModbus> Model;
    std::unique_ptr<TDeviceContext> Devices;
};
std::mutex keptMutex;
std::vector<TKeptRun>* const keptRuns = new std::vector<TKeptRun>;

}  // namespace

std::string TRunMode::StartRunMode(config::ObjectTree& tree) {
    if (running_) return {};
    const std::string error = BuildRunMode(tree);
    if (!error.empty()) return error;
    OpenRunMode();
    CreateRunMessageLists();
    StartRunModeThreads();
    StartPump();
    StartServices();
    return {};
}

std::string TRunMode::BuildRunMode(config::ObjectTree& tree) {
    if (running_) return {};
    TCoreContext& core = context_.Core;
    core.Registries.CreateTagRegistry(static_cast<uint32_t>(config::CountTags(tree)));
    const auto items = config::CollectRunTimeItems(tree);
    context_.TagsLoaded = 0;
    context_.ProgressCounting = true;
    context_.BuilderBusy = true;
    context_.ModelBuildState = 1;
    core.Shell.StartActionDisabled = true;
    std::string error;
    try {
        error = TRunTimeModelBuilder(context_).BuildRunTimeModel(items);
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "run-time model build failed";
    }
    core.Shell.StartActionDisabled = false;
    context_.ProgressCounting = false;
    if (!error.empty()) {
        core.Registries.FreeTagRegistry();
        return error;
    }
    running_ = true;
    stopRequested_ = false;
    return {};
}

void TRunMode::OpenRunMode() {
    context_.Router.OpenServerLog(context_.Model.get());
    ProcessComPorts().StartRun();
}

// Before any node thread runs, so that none of its first messages is lost.
void TRunMode::CreateRunMessageLists() {
    context_.Router.CreateMessageLists();
    context_.BuildMessages.Flush(context_.Router);
}

void TRunMode::StartRunModeThreads(const std::function<void(TCommNode&)>& created) {
    TCoreContext& core = context_.Core;
    for (const auto& node : context_.Model->Nodes)
        if (auto thread = factory_.CreateNodeThread(core, nodeThreadCounter_, *node)) {
            ++nodeThreadCounter_;
            threads_.push_back(std::move(thread));
            threadProtocols_.push_back(node->ProtocolName);
            if (created) created(*node);
        }
    core.Shell.RunModeActive = true;
    StartNodeThreads(core, threads_);
}

void TRunMode::StartPump() { pump_.StartProcessMessagesThread(); }

void TRunMode::StartServices(const std::function<bool(IRunModeService&)>& before) {
    for (IRunModeService* service : context_.RunModeServices)
        if (!before || before(*service)) service->StartWithRunMode();
}

void TRunMode::RequestStop() {
    if (!running_ || stopRequested_) return;
    stopRequested_ = true;
    pump_.StopProcessMessagesThread();
    for (IRunModeService* service : context_.RunModeServices) service->StopBeforeNodeThreads();
    context_.Core.Shell.RunModeActive = false;
    StopScheduler(context_.Core);
    for (const auto& thread : threads_) thread->Terminate();
}

int TRunMode::StopRunMode(uint32_t budgetMs, const TRunStopHooks& hooks) {
    if (!running_) return 0;
    TCoreContext& core = context_.Core;
    const TStopBudget budget(budgetMs);
    RequestStop();
    running_ = false;
    stopRequested_ = false;
    const int abandoned = StopNodeThreads(core, threads_, budget.Left(), hooks.Waiting);
    if (abandoned == 0 && core.PluginHost)
        for (const std::string& protocol : threadProtocols_) core.PluginHost->CallPluginGlobalClose(protocol);
    threadProtocols_.clear();
    if (hooks.BeforeFree) hooks.BeforeFree();
    for (IRunModeService* service : context_.RunModeServices) service->StopAfterNodeThreads();
    if (hooks.Ending) hooks.Ending();
    // A port lock an abandoned thread holds stays with it.
    ProcessComPorts().StopRun();
    RunStartedProcesses().Clear();
    context_.Router.CloseServerLog();
    context_.Router.FreeMessageLists();
    if (abandoned > 0) {
        // A thread still alive may touch the model, its devices and the
        // registries at any time: they stay allocated for good.
        std::lock_guard lock(keptMutex);
        keptRuns->push_back({std::move(context_.Model), std::move(context_.Devices)});
        return abandoned;
    }
    context_.ReleaseModel();
    core.Registries.FreeTagRegistry();
    core.Registries.FreeUANodeRegistry();
    core.Registries.FreeMQTTTopicRegistry();
    return abandoned;
}

}  // namespace qrv
