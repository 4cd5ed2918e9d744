// The model builds behind the progress window, and the first steps after
// the window exists.
#include "app/core/MainWindowController.h"
#include "app/core/ModelBuildThread.h"
#include "config/TreeAccess.h"
#include "config/TreePlacement.h"
#include "runtime/DesignTimeModelBuilder.h"
#include "runtime/RunTimeModelBuilder.h"

namespace qrv::app {

std::string TMainWindowController::StartModelBuild(TModelBuildKind kind) {
    // Collected here: the builders run over the tree's records in tree order.
    std::vector<config::TTreeNodeData*> items = config::CollectRunTimeItems(Config.MainTree);
    TRuntimeContext& runtime = App.Runtime;
    // Only the run-time builder writes missing defaults into the lists.
    const bool writes = kind == TModelBuildKind::RunTime;
    // An element out of place was named when the project was read: the
    // design model's refusal of it would say so a second time.
    const bool named = kind == TModelBuildKind::DesignTime && config::FirstMisplacedElement(Config.MainTree);
    const std::string error = RunModelBuild(
        [&runtime, kind, items = std::move(items)] {
            if (kind == TModelBuildKind::DesignTime)
                return TDesignTimeModelBuilder(runtime).BuildDesignTimeModel(items);
            return TRunTimeModelBuilder(runtime).BuildRunTimeModel(items);
        },
        writes, !named);
    TakeUndoSwitchFromSettings();
    return error;
}

std::string TMainWindowController::RunModelBuild(const std::function<std::string()>& build, bool writesElements,
                                                 bool showsError) {
    TRuntimeContext& runtime = App.Runtime;
    std::atomic<int>* initialized = Ports.Serving ? Ports.Serving->InitializedTagCount() : nullptr;
    runtime.TagsLoaded = 0;
    if (initialized) *initialized = 0;
    runtime.ProgressCounting = true;
    runtime.BuilderBusy = true;
    runtime.ModelBuildState = 1;
    if (writesElements) Ports.View->SetDesignViewsFrozen(true);
    std::string error;
    {
        TModelBuildThread thread(runtime, build);
        thread.Resume();
        if (Ports.Progress) {
            TInitProgressCounters counters;
            counters.Loaded = &runtime.TagsLoaded;
            counters.BuildState = &runtime.ModelBuildState;
            counters.Initialized = initialized;
            counters.OPCUAState = &OPCUAConnectState;
            Ports.Progress->ShowInitProgress(counters);
        }
        thread.WaitForEnd();
        error = thread.Error();
    }
    if (writesElements) Ports.View->SetDesignViewsFrozen(false);
    if (!error.empty()) {
        if (Ports.LogError) Ports.LogError(error);
        if (showsError && !IsStartedWithParameters()) Ports.Boxes->ShowServerMessage(error);
    }
    return error;
}

void TMainWindowController::StartMainForm() {
    Ports.View->SetBusyCursor(true);
    ProcessAppMessages();
    // The interface language was switched when the catalogue was loaded at
    // start; COM needs no set-up here.
    if (!IsStartedWithParameters()) {
        if (Ports.Serving) Ports.Serving->StartHDAThread();
        if (StartConfigLoaded) {
            StartModelBuild(TModelBuildKind::DesignTime);
            App.Runtime.TagsLoaded = 0;
            App.Runtime.ProgressCounting = false;
            if (Ports.Serving) {
                Ports.Serving->ResetDATagValues();
                Ports.Serving->SetAllTagsOutOfService();
                Ports.Serving->StopHDAServer();
                Ports.Serving->DefineHDAItems();
            }
        }
    }
    Ports.View->SetBusyCursor(false);
    if (IsStartedWithParameters()) ParamCountTimer.SetEnabled(true);
}

}  // namespace qrv::app
