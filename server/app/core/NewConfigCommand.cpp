// New configuration: the tree holds only the server element again.
#include "app/core/MainWindowController.h"
#include "app/core/NewConfiguration.h"
#include "config/ConfigMarkers.h"
#include "config/TreeAccess.h"
#include "runtime/RunTimeModelBuilder.h"

namespace qrv::app {

void TMainWindowController::acNewConfigExecute() {
    RunTreeCommand([this] { NewConfiguration(); }, true);
}

// A changed project is never dropped by one click: Yes saves it first (a
// save not made keeps it), No drops it, Cancel keeps it.
void TMainWindowController::NewConfigCommand() {
    if (TreeEditBusy || runState_.Phase() != TRunPhase::Design) return;
    if (SaveIfAsked("Файл изменен! Сохранить?", TSaveNeed::Saved)) acNewConfigExecute();
}

void TMainWindowController::NewConfiguration() {
    ClearTagList();
    // The server element alone has no tag table.
    Ports.View->SetControlVisible("tshTegsInPCProp", false);
    Ports.View->ShowPropertyPage();
    ForgetSelection();
    Config.Paste = config::PastePosition{};
    config::ObjectTree& tree = Config.MainTree;
    tree.Clear();
    const uint32_t now = Ports.Clock ? Ports.Clock() : 0;
    const std::vector<std::string> lines = NewMainLines(now, RemotePassword);
    Config.EditLock.CfgPsw = config::kNoPasswordMarker;
    ShowEditControls();
    MainNode = tree.AddChild(nullptr);
    MainNode->Properties() = config::TPropertyList(lines);
    ShownNodeSnapshot = lines;
    ShownNode = MainNode;
    CurrentConfigName = "NoName";
    CurrentConfigPath.clear();
    SetEnabled({&Actions.acSaveConfigAs, &Actions.acCopyConfigAs, &Actions.acStart}, true);
    SetEnabled({&Actions.acSaveConfig, &Actions.acStop}, false);
    ClipboardCategory.clear();
    SetHeader("Teкущая конфигурация : ", "");
    RunTimeItems.clear();
    BindConfigTree();
    RunTimeItems = config::CollectRunTimeItems(tree);
    ResetSelectionCache();
    ShowNodeProperties(MainNode);
    // Focused in the new tree, the server is shown as a selection shows
    // it: its commands take the place of those of the element before.
    SelectInTree(MainNode);
    Modified.ResetModifiedState();
    RunTimeItems.clear();
    if (!IsStartedWithParameters() && !LoadingStartConfig) {
        const std::string error = TRunTimeModelBuilder(App.Runtime).BuildRunTimeModel(config::CollectRunTimeItems(tree));
        if (!error.empty() && Ports.LogError) Ports.LogError(error);
        TakeUndoSwitchFromSettings();
    }
    App.Runtime.Lists.RunTimeTagList.clear();
    if (!IsStartedWithParameters() && Ports.Serving) Ports.Serving->SetAllTagsOutOfService();
    App.Runtime.Lists.HDATagList.clear();
    if (Ports.Serving) {
        Ports.Serving->StopHDAServer();
        Ports.Serving->DefineHDAItems();
    }
    Config.EditLock.CfgPswOn = false;
    Config.EditLock.CfgEditEnabled = false;
    Config.EditLock.CfgTampered = false;
    Actions.acMakeConfigAsStart.SetEnabled(true);
    ShowNodeProperties(MainNode);
    RecordShownNode(MainNode);
}

}  // namespace qrv::app
