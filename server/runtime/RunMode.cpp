#include "runtime/RunMode.h"

#include "config/TreeAccess.h"
#include "core/ComPortTable.h"
#include "core/Commands.h"
#include "core/PluginHost.h"
#include "core/StartProcess.h"
#include "runtime/RunTimeModelBuilder.h"

namespace qrv {

std::string TRunMode::StartRunMode(config::ObjectTree& tree) {
    if (running_) return {};
    TCoreContext& core = context_.Core;
    core.Registries.CreateTagRegistry(static_cast<uint32_t>(config::CountTags(tree)));
    const auto items = config::CollectRunTimeItems(tree);
    context_.TagsLoaded = 0;
    context_.ProgressCounting = true;
    context_.BuilderBusy = true;
    context_.ModelBuildState = 1;
    core.Shell.StartActionDisabled = true;
    const std::string error = TRunTimeModelBuilder(context_).BuildRunTimeModel(items);
    core.Shell.StartActionDisabled = false;
    context_.ProgressCounting = false;
    if (!error.empty()) {
        core.Registries.FreeTagRegistry();
        return error;
    }
    context_.Router.OpenServerLog(context_.Model.get());
    ProcessComPorts().StartRun();
    int index = 0;
    for (const auto& node : context_.Model->Nodes)
        if (auto thread = factory_.CreateNodeThread(core, index++, *node)) {
            threads_.push_back(std::move(thread));
            threadProtocols_.push_back(node->ProtocolName);
        }
    core.Shell.RunModeActive = true;
    StartNodeThreads(core, threads_);
    context_.Router.CreateMessageLists();
    context_.BuildMessages.Flush(context_.Router);
    pump_.StartProcessMessagesThread();
    running_ = true;
    for (IRunModeService* service : context_.RunModeServices) service->StartWithRunMode();
    return {};
}

int TRunMode::StopRunMode(uint32_t budgetMs) {
    if (!running_) return 0;
    running_ = false;
    pump_.StopProcessMessagesThread();
    for (IRunModeService* service : context_.RunModeServices) service->StopBeforeNodeThreads();
    TCoreContext& core = context_.Core;
    core.Shell.RunModeActive = false;
    const int abandoned = StopNodeThreads(core, threads_, budgetMs);
    if (abandoned == 0 && core.PluginHost)
        for (const std::string& protocol : threadProtocols_) core.PluginHost->CallPluginGlobalClose(protocol);
    for (IRunModeService* service : context_.RunModeServices) service->StopAfterNodeThreads();
    threadProtocols_.clear();
    // A port lock an abandoned thread holds stays with it.
    ProcessComPorts().StopRun();
    RunStartedProcesses().Clear();
    context_.Router.CloseServerLog();
    context_.Router.FreeMessageLists();
    if (abandoned > 0) {
        // A thread still alive may touch the model, its devices and the
        // registries at any time: they stay allocated for good.
        (void)context_.Model.release();
        (void)context_.Devices.release();
        return abandoned;
    }
    context_.ReleaseModel();
    core.Registries.FreeTagRegistry();
    core.Registries.FreeUANodeRegistry();
    core.Registries.FreeMQTTTopicRegistry();
    return abandoned;
}

}  // namespace qrv
