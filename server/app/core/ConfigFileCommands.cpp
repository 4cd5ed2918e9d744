// Save, Save as, Copy as, Open and Make start of the configuration file.
#include <filesystem>

#include "app/core/MainWindowController.h"
#include "app/core/StartConfigPointer.h"
#include "config/ProjectFile.h"
#include "config/TreeAccess.h"
#include "win/Files.h"
#include "win/TextCodec.h"

namespace qrv::app {

namespace {

constexpr const char* HeaderPrefix = "Teкущая конфигурация : ";

// Gives an empty name for a path that ends in a slash; acMakeConfigAsStartExecute relies on that
// to refuse such a path.
std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The folder of the path with its trailing separator; empty without one.
std::string FolderOf(const std::string& path) {
    // The separator is kept, so the result compares equal to ConfigFolder() + "/" and can be
    // joined directly to a file name.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The name with ".qxp" in place of its extension (after the last "." of
// its file name); a name without one gets ".qxp" added.
std::string WithProjectExtension(const std::string& chosen) {
    // The folder is split off first so that a dot in it is not taken for an extension:
    // "/srv/v1.2/plant" becomes "/srv/v1.2/plant.qxp".
    const std::string folder = FolderOf(chosen);
    std::string name = chosen.substr(folder.size());
    const size_t dot = name.rfind('.');
    // The comparison is case-sensitive: "plant.QXP" is not returned as it is but loses its ending
    // and becomes "plant.qxp", as "plant.old" does.
    if (dot != std::string::npos && name.substr(dot) == ".qxp") return chosen;
    if (dot != std::string::npos) name.erase(dot);
    return folder + name + ".qxp";
}

}  // namespace

std::string TMainWindowController::ConfigFolder() const {
    return App.Settings.DataFolder + "/" + ConfigFolderName;
}

// Writes the project to the configuration folder under CurrentConfigName, or asks for a file while
// the name is still "NoName". It returns nothing: callers that need the outcome test the modified
// state and CurrentConfigPath afterwards, as SaveIfAsked does. It does nothing while the save
// action is disabled or another tree command is busy, so callers enable the action and clear the
// flag first.
void TMainWindowController::SaveConfig() {
    if (!Actions.acSaveConfig.Enabled() || TreeEditBusy) return;
    TreeEditBusy = true;
    IMainView& view = *Ports.View;
    view.SetBusyCursor(true);
    tmDesignTimeTimer.SetEnabled(false);
    // Messages are handled only after the busy flag is set and the design timer stopped; a command
    // started from here that tests the flag then returns at once.
    ProcessAppMessages();
    std::string rememberedName, rememberedPath;
    bool busyCursor = true;
    // Every way out after this point must run finish, or the flag stays set and later tree
    // commands are ignored. busyCursor keeps the cursor from being restored twice when the file
    // dialog is cancelled.
    const auto finish = [&] {
        TreeEditBusy = false;
        if (busyCursor) view.SetBusyCursor(false);
        tmDesignTimeTimer.SetEnabled(true);
    };
    try {
        std::string target = ConfigFolder() + "/" + CurrentConfigName;
        StoreElementProperties();
        // The selection is remembered by name and path instead of by pointer, and looked up again
        // after the save.
        if (SelectedTreeNode) {
            rememberedName = config::GetNodeName(SelectedTreeNode);
            rememberedPath = config::GetNodePath(SelectedTreeNode);
        }
        if (CurrentConfigName == "NoName") {
            view.SetBusyCursor(false);
            busyCursor = false;
            const std::string chosen =
                Ports.Files ? Ports.Files->SaveFileName({"SaveDialog1", ConfigFolder() + "/", "", "qxp files (*.qxp)", "qxp"}) : "";
            if (chosen.empty()) {
                finish();
                return;
            }
            view.SetBusyCursor(true);
            busyCursor = true;
            target = chosen;
        }
        SetRibbonEnabled(false);
        const bool saved = config::SaveConfigFile(Config, target);
        SetRibbonEnabled(true);
        if (!saved) {
            // The file has not been written: the changes stay unsaved.
            ShowRememberedElement(rememberedName, rememberedPath);
            finish();
            return;
        }
        // Name, path and modified state change only once the file is written, so a failed save
        // leaves the project under its former name and still modified.
        CurrentConfigName = FileNameOf(target);
        SetHeader(HeaderPrefix, CurrentConfigName);
        CurrentConfigPath = target;
        Modified.WatchedNode = nullptr;
        // Nothing can be pasted until the next copy.
        ClipboardCategory.clear();
        UpdatePasteCommand();
        Modified.ResetModifiedState();
        // What the shown element holds now is saved: a rename or an edit
        // made while it was shown no longer counts as a change.
        if (ShownNode) ShownNodeSnapshot = ShownNode->Properties().Lines();
        // The rebuild is skipped while the form closes.
        if (!FormClosing) RebuildDesignTimeModel(true);
        SetEnabled({&Actions.acStart}, true);
        SetEnabled({&Actions.acStop}, false);
        ShowRememberedElement(rememberedName, rememberedPath);
    } catch (...) {
        // The exception ends here, so finish below still runs; the ribbon is enabled again because
        // the throw may have come while it was off.
        ShowRememberedElement(rememberedName, rememberedPath);
        Actions.acMakeConfigAsStart.SetEnabled(true);
        SetRibbonEnabled(true);
    }
    finish();
}

// Starts the design model again from the current tree. The old item list is emptied before the
// tree is bound, then collected afresh before the build starts. Saving passes true and also stops
// the HDA server; opening passes false.
void TMainWindowController::RebuildDesignTimeModel(bool stopHdaServer) {
    RunTimeItems.clear();
    BindConfigTree();
    RunTimeItems = config::CollectRunTimeItems(Config.MainTree);
    ResetSelectionCache();
    StartModelBuild(TModelBuildKind::DesignTime);
    // Without a serving port the model is still rebuilt, and only the tag and HDA steps are left
    // out.
    if (!Ports.Serving) return;
    Ports.Serving->SetAllTagsOutOfService();
    if (stopHdaServer) Ports.Serving->StopHDAServer();
    Ports.Serving->DefineHDAItems();
}

void TMainWindowController::ShowRememberedElement(const std::string& name, const std::string& path) {
    if (name.empty()) return;
    config::ObjectTree& tree = Config.MainTree;
    // The first node matching both texts wins. When none matches, what is shown stays as it is.
    for (config::TreeNode* n = tree.GetFirst(); n; n = tree.GetNext(n))
        if (config::GetNodeName(n) == name && config::GetNodePath(n) == path) {
            ShowNodeProperties(n);
            return;
        }
}

void TMainWindowController::acSaveConfigAsdxClick() {
    if (!Actions.acSaveConfigAs.Enabled() || TreeEditBusy) return;
    TreeEditBusy = true;
    Actions.acSaveConfigAs.SetEnabled(false);
    std::string chosen;
    try {
        if (Ports.Files)
            chosen = Ports.Files->SaveFileName(
                {"acSaveConfigAs", ConfigFolder(), "", "*.qxp (server configuration) (*.qxp)", "qxp"});
    } catch (...) {
        chosen.clear();
    }
    // The flag is cleared before the accept step because SaveConfig returns at once while it is
    // set.
    TreeEditBusy = false;
    if (!chosen.empty()) acSaveConfigAsAccept(chosen);
    Actions.acSaveConfigAs.SetEnabled(true);
}

// Takes only the file name from the choice: SaveConfig joins it to the configuration folder.
// Choosing "/tmp/a.qxp" and answering yes therefore writes a.qxp into that folder, not into /tmp.
// The added extension also means the name is never plain "NoName", so no second file dialog opens.
void TMainWindowController::acSaveConfigAsAccept(const std::string& chosen) {
    const std::string name = WithProjectExtension(chosen);
    CurrentConfigName = FileNameOf(name);
    const std::string folder = ConfigFolder() + "/";
    if (FolderOf(name) != folder &&
        !Ports.Boxes->AskYesNo(T("Сохранение конфигурации  возможно только в папку по умолчанию") + " " + folder)) {
        Actions.acSaveConfig.SetEnabled(true);
        return;
    }
    Actions.acSaveConfig.SetEnabled(true);
    SaveConfig();
    Actions.acMakeConfigAsStart.SetEnabled(true);
}

void TMainWindowController::acCopyConfigAsExecute() {
    if (TreeEditBusy) return;
    TreeEditBusy = true;
    Actions.acCopyConfigAs.SetEnabled(false);
    // The folder of the last copy is offered next time; the first time it is the configuration
    // folder.
    if (copyFolder_.empty()) copyFolder_ = ConfigFolder() + "/";
    try {
        const std::string chosen =
            Ports.Files ? Ports.Files->SaveFileName(
                             {"dlgCopyConfigAs", copyFolder_, "", "qxp files (*.qxp)", "qxp", T("Копировать как")}) : "";
        if (!chosen.empty()) {
            Ports.View->SetBusyCursor(true);
            copyFolder_ = FolderOf(chosen);
            // The writer stamps the Main element it writes; those stamps are
            // the copy's: the window's project stays as it was, unmodified.
            config::TreeNode* server = Config.MainTree.GetFirst();
            const config::TPropertyList serverLines = server ? server->Properties() : config::TPropertyList();
            config::SaveConfigFile(Config, chosen);
            if (server) server->Properties() = serverLines;
            Ports.View->SetBusyCursor(false);
        }
    } catch (...) {
        // Swallowed; the command ends as always.
    }
    Actions.acCopyConfigAs.SetEnabled(true);
    TreeEditBusy = false;
}

// Returns true when the caller may go on. Saved asks about unsaved changes and OwnFile only about
// a missing file; a need that is neither asks about both.
bool TMainWindowController::SaveIfAsked(const std::string& question, TSaveNeed need) {
    // An edit the design tick has not compared yet counts.
    NoteWatchedEdit();
    const bool fileNeeded = need != TSaveNeed::Saved;
    const bool changesNeeded = need != TSaveNeed::OwnFile;
    const auto lacking = [&] {
        return (changesNeeded && Modified.IsConfigModified()) || (fileNeeded && CurrentConfigPath.empty());
    };
    if (!lacking()) return true;
    const TAnswer answer = Ports.Boxes->AskYesNoCancel(T(question));
    if (answer == TAnswer::Cancel) return false;
    // Declining lets the caller go on only for Saved, where the changes may be dropped. The other
    // needs cannot be met without a save.
    if (answer == TAnswer::No) return need == TSaveNeed::Saved;
    // Save writes only what it counts as changed; a project without a file
    // is saved all the same.
    const bool saveEnabled = Actions.acSaveConfig.Enabled();
    Actions.acSaveConfig.SetEnabled(true);
    SaveConfig();
    // The conditions are tested again because SaveConfig reports no result; a cancelled dialog or
    // failed write shows up here.
    if (!lacking()) return true;
    // Cancelled or refused: the project is as unsaved as before, no more.
    Actions.acSaveConfig.SetEnabled(saveEnabled || Modified.IsConfigModified());
    return false;
}

// Points the next start at the current file. The steps run in order: make sure there is a file,
// copy it into the configuration folder if it lies elsewhere, check its name, and write the
// pointer last, so that the pointer never names a copy that failed.
void TMainWindowController::acMakeConfigAsStartExecute() {
    if (!SaveIfAsked("Конфигурация не сохранена. Сохранить её, чтобы сделать стартовой?", TSaveNeed::OwnFile)) return;
    const std::string folder = ConfigFolder() + "/";
    const auto done = [this] { Actions.acMakeConfigAsStart.SetEnabled(false); };
    // The command stays enabled: the user may mend the cause and try again.
    const auto fail = [this](const std::string& logged, const std::string& shown) {
        if (Ports.LogError) Ports.LogError("Start configuration not made: " + logged);
        ShowServerMessage(T("Конфигурация не сделана стартовой:") + " " + shown);
    };
    std::string path = CurrentConfigPath;
    if (FolderOf(path) != folder) {
        if (!Ports.Boxes->AskYesNo(T("Конфигурация будет переписана в папку SERVERCFG ! Переписать?"))) return done();
        // The bytes come from the file on disk, so changes not yet saved in the window are not
        // part of the copy.
        const std::optional<std::string> bytes = win::ReadFile(path);
        const std::string copy = folder + FileNameOf(path);
        if (!bytes || FileNameOf(path).empty())
            return fail(path + " not readable", T("файл не читается") + " " + path);
        if (!win::WriteFileAtomic(copy, *bytes))
            return fail(copy + " not written", T("файл не записан") + " " + copy);
        path = copy;
        // From here on the project is the copy, even if a later step fails.
        CurrentConfigPath = copy;
        SetHeader(HeaderPrefix, FileNameOf(copy));
    }
    const std::string name = FileNameOf(path);
    const std::string line = win::Utf8ToWindows1251(name);
    // Converting there and back shows whether the encoding can hold the name: Cyrillic letters
    // survive, a Chinese character does not and the command stops before the pointer is touched.
    if (win::Windows1251ToUtf8(line) != name)
        return fail(name + " has characters Windows-1251 lacks",
                    T("в имени файла есть знаки, которых нет в кодировке Windows-1251:") + " " + name);
    // A one-line list as the pointer's readers expect it.
    const std::string pointer = StartConfigPointerPath(App.Settings.DataFolder);
    if (!win::WriteFileAtomic(pointer, line + "\r\n"))
        return fail(pointer + " not written", T("файл не записан") + " " + pointer);
    done();
}

// Offers to save, asks for a file and hands it to OpenChosenFile. Cancelling either step leaves
// the open project in place. The design timer is off throughout and each exit starts it again.
void TMainWindowController::OpenConfiguration() {
    TreeEditBusy = true;
    tmDesignTimeTimer.SetEnabled(false);
    IMainView& view = *Ports.View;
    view.RepaintRibbon();
    ProcessAppMessages();
    const auto endWithoutOpening = [&] {
        TreeEditBusy = false;
        tmDesignTimeTimer.SetEnabled(true);
    };
    std::string chosen;
    try {
        if (config::TreeNode* first = Config.MainTree.GetFirst()) SelectInTree(first);
        // Save is a tree command of its own: it runs only with the flag clear.
        TreeEditBusy = false;
        const bool goOn = SaveIfAsked("Файл изменен! Сохранить?", TSaveNeed::Saved);
        TreeEditBusy = true;
        if (!goOn) return endWithoutOpening();
        if (Ports.Files) chosen = Ports.Files->OpenFileName({"odLoadMbbFile", ConfigFolder(), "", "configuration files (*.qxp)", "qxp"});
    } catch (...) {
        return endWithoutOpening();
    }
    if (chosen.empty()) return endWithoutOpening();
    view.SetBusyCursor(true);
    try {
        OpenChosenFile(chosen);
    } catch (...) {
        // A load that throws ends in a new, empty configuration. The flag is cleared before
        // acNewConfigExecute, as OpenChosenFile also does.
        TreeEditBusy = false;
        acNewConfigExecute();
        SetRibbonEnabled(true);
    }
    TreeEditBusy = false;
    view.SetBusyCursor(false);
    tmDesignTimeTimer.SetEnabled(true);
}

// Replaces the project with the chosen file: first a new configuration, then the load, then the
// start pointer, the selection and the model. The caller restores the cursor, flag and timer.
void TMainWindowController::OpenChosenFile(const std::string& chosen) {
    ProcessAppMessages();
    TreeEditBusy = false;
    LoadingStartConfig = true;
    acNewConfigExecute();
    LoadingStartConfig = false;
    // The timer and flag are set again after acNewConfigExecute, so the load runs with both in the
    // busy state.
    tmDesignTimeTimer.SetEnabled(false);
    TreeEditBusy = true;
    SetRibbonEnabled(false);
    if (!config::LoadConfigFile(Config, chosen)) {
        TreeEditBusy = false;
        acNewConfigExecute();
        SetRibbonEnabled(true);
        StartConfigLoaded = false;
        return;
    }
    SetRibbonEnabled(true);
    RefreshEditActions();
    Config.EditLock.CfgEditEnabled = false;
    CurrentConfigName = FileNameOf(chosen);
    CurrentConfigPath = chosen;
    // Opening a file also makes it the start configuration. The path has to be set before this
    // call, or it would ask to save a project without a file.
    acMakeConfigAsStartExecute();
    StartConfigLoaded = true;
    ShownNode = nullptr;
    ShownNodeSnapshot.clear();
    ResetSelectionCache();
    SelectedBusNode = SelectedDeviceNode = SelectedGroupNode = nullptr;
    SetEnabled({&Actions.acSaveConfigAs, &Actions.acCopyConfigAs}, true);
    MainNode = Config.MainTree.GetFirst();
    ShowNodeProperties(MainNode);
    SelectInTree(MainNode);
    // The path is read again here, since the step above may have moved it to a copy in the
    // configuration folder.
    SetHeader(HeaderPrefix, FileNameOf(CurrentConfigPath));
    Actions.acMakeConfigAsStart.SetEnabled(true);
    // Reset after the element is shown and selected, so a freshly opened project starts out
    // unmodified.
    Modified.ResetModifiedState();
    RebuildDesignTimeModel(false);
    SetEnabled({&Actions.acStart}, true);
    SetEnabled({&Actions.acStop}, false);
}

}  // namespace qrv::app
