#include "app/ImportWizardPort.h"

#include "editors/ScriptEditors.h"
#include "editors/core/ConvertScriptRunner.h"
#include "editors/core/ConvertSession.h"
#include "import/ImportWizardStep3.h"

namespace qrv::app {

namespace {

std::string ChooseFile(TMainWindowController& window, const import::TImportFileRequest& request, bool save) {
    if (!window.Ports.Files) return {};
    TFileDialogRequest dialog;
    dialog.Name = save ? "SaveDialog2" : "OpenDialog1";
    dialog.Folder = request.InitialFolder;
    dialog.Filter = request.Filter;
    dialog.DefaultExtension = request.DefaultSuffix;
    return save ? window.Ports.Files->SaveFileName(dialog) : window.Ports.Files->OpenFileName(dialog);
}

}  // namespace

TImportWizardPort::TImportWizardPort(TMainWindowController& window, QWidget* mainForm,
                                     editors::TEditorsContext* editors)
    : window_(window) {
    import::TImportWizardHost& host = context_.Host;
    host.Translator = &window.App.Translator;
    host.MainForm = mainForm;
    host.ShowServerMessage = [&window](const std::string& text) { window.ShowServerMessage(text); };
    host.ProcessAppMessages = [&window] { window.ProcessAppMessages(); };
    host.SetMainFormEnabled = [&window](bool enabled) { window.SetMainFormEnabled(enabled); };
    host.HideMainWindow = [&window] { window.Ports.View->HideWindow(); };
    host.RestoreMainWindow = [&window] { window.Ports.View->BringToFront(); };
    host.OpenFileName = [&window](const import::TImportFileRequest& r) { return ChooseFile(window, r, false); };
    host.SaveFileName = [&window](const import::TImportFileRequest& r) { return ChooseFile(window, r, true); };
    host.MainTree = &window.Config.MainTree;
    host.CurrentTreeNode = [&window] { return window.SelectedTreeNode; };
    host.Transfer.RemoveTreeNode = [&window](config::TreeNode* node) { window.RemoveTreeNode(node); };
    host.Transfer.RefreshTreeAfterImport = [&window](config::TreeNode* node) { window.RefreshTreeAfterImport(node); };
    host.Transfer.SaveImportUndo = [&window] { window.Modified.SetModifiedWithSnapshot(); };
    host.Transfer.SaveImportUndoAfter = [&window] { window.Modified.SetModifiedWithSnapshotAfter(); };
    host.Dialogs = &window.Dialogs;
    host.GetNeedReadArchiveText = [&window](const std::string& name) { return window.GetNeedReadArchiveText(name); };
    host.FindPluginDeviceDescription = [&window](std::string_view protocol, std::string_view type) -> const cJSON* {
        return window.Ports.Plugins ? window.Ports.Plugins->FindPluginDeviceDescription(protocol, type) : nullptr;
    };
    host.RunConvertScript = [&window](std::string_view script, std::string& content) {
        const TConversion conversion = editors::ConvertByScript(window.App.Scripts, script, content);
        return conversion.Result;
    };
    host.MakeConvertSession = [&window] { return editors::WorkerConvertSession(window.App.Scripts); };
    if (editors) {
        host.EditConvertScript = [editors, &window](const std::string& stored, const std::vector<std::string>& names,
                                                    const std::string& column) {
            editors->Fonts = window.Settings.Fonts;
            editors->Help = window.Ports.Help;
            return editors::EditConvertScript(*editors, stored, names, column);
        };
    }
    host.ShowHelp = [&window](const std::string& topic) {
        if (window.Ports.Help) window.Ports.Help->ShowHelpTopic(topic);
        else window.ShowServerMessage(window.T("Невозможно отобразить файл помощи (HHCTRL.OCX)"));
    };
    host.ProgramFolder = window.ExeDir;
    host.DataFolder = window.App.Settings.DataFolder;
    context_.State.TemplateDisplayName = window.T("по умолчанию");
}

void TImportWizardPort::RunTagImportWizard(const std::string& protocolName, const std::string& deviceName,
                                           const std::vector<std::string>* templates, bool automatic) {
    context_.Host.Fonts = window_.Settings.Fonts;
    import::RunTagImportWizard(context_, protocolName, deviceName, templates, automatic);
}

void TImportWizardPort::ShowImportStep3() {
    context_.Host.Fonts = window_.Settings.Fonts;
    import::ShowImportStep3(context_);
}

}  // namespace qrv::app
