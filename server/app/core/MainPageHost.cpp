/*
 * Serves the property pages by passing their calls on to the window controller and the settings
 * behind it. The host keeps no copy of those settings, so a page reads what the rest of the
 * program reads. Where one choice lives in two places, as precision and the undo switch do, the
 * setter writes both. The controller must outlive this object, which holds it by reference.
 */
#include "app/core/MainPageHost.h"

#include "app/core/MainWindowController.h"
#include "config/pages/PluginLocalization.h"
#include "core/DoubleTexts.h"

namespace qrv::app {

namespace {

// Turns "nothing selected" into a null list, which the calling page has to expect.
config::TPropertyList* ListOf(config::TreeNode* node) { return node ? &node->Properties() : nullptr; }

}  // namespace

config::TPropertyList* TMainPageHost::SelectedNodeProperties() { return ListOf(window_.SelectedBusNode); }

config::TPropertyList* TMainPageHost::SelectedDeviceProperties() { return ListOf(window_.SelectedDeviceNode); }

bool TMainPageHost::ServerLogEnabled() const { return window_.App.Runtime.Server.CreateLogFile; }

void TMainPageHost::SetServerLogEnabled(bool on) { window_.App.Runtime.Server.CreateLogFile = on; }

bool TMainPageHost::IEC104Enabled() const { return window_.App.Runtime.Services.IEC104Enabled; }

bool TMainPageHost::MQTTEnabled() const { return window_.App.Runtime.Services.MQTTEnabled; }

void TMainPageHost::SetServiceSwitches(bool iec104, bool mqtt) {
    TServiceSettings& services = window_.App.Runtime.Services;
    services.IEC104Enabled = iec104;
    services.MQTTEnabled = mqtt;
}

// Null means no texts of its own: no device is selected, no catalogue is connected, or the
// protocol is not in it. The protocol comes from the selected device, not from the element shown.
config::JsonPtr TMainPageHost::LoadPluginLocalization() {
    const config::TreeNode* device = window_.FindSelectedDevice();
    if (!device) return nullptr;
    const std::string protocol = device->Properties().Value("SubTypeDevice");
    // Only a catalogued protocol names a file.
    const IPluginDescriptions* plugins = window_.Ports.Plugins;
    if (!plugins || !plugins->IsCataloguedProtocol(protocol)) return nullptr;
    const TAppContext& app = window_.App;
    return config::LoadPluginLocalizationFile(app.Settings.DataFolder + "/SERVERPLUGINS/INPOUT", protocol,
                                              app.Settings.UiLanguage);
}

void TMainPageHost::NoteNeedReadArchive(std::string_view name, std::string_view value) {
    if (OnNoteNeedReadArchive) OnNoteNeedReadArchive(name, value);
}

void TMainPageHost::ApplyNeedReadArchive(std::string_view name, std::string_view value) {
    if (OnApplyNeedReadArchive) OnApplyNeedReadArchive(name, value);
}

std::string TMainPageHost::FormatDoubleByPrecision(double value) {
    // The qualification is needed: inside the class the plain name finds this one-argument member,
    // not the two-argument function.
    return qrv::FormatDoubleByPrecision(value, window_.App.Core.Settings.FPPrecisionKoefficient);
}

int TMainPageHost::RequestedPrecision() const { return window_.App.Runtime.Server.RequestedPrecision; }

// Keeps the number as requested for the page to show again, and beside it the working precision
// derived from it, which FormatDoubleByPrecision uses. Writing only one would let the shown and
// the used precision drift apart.
void TMainPageHost::SetRequestedPrecision(int precision) {
    window_.App.Runtime.Server.RequestedPrecision = precision;
    window_.App.Core.Settings.FPPrecisionKoefficient = WorkingPrecision(precision);
}

int TMainPageHost::ScanQuantum() const { return window_.App.Core.Settings.SystemScanningKwant; }

// Takes effect in the core settings at once; ApplyWindowSettings fills the same field from
// server.cfg at the window's construction.
void TMainPageHost::SetScanQuantum(int milliseconds) { window_.App.Core.Settings.SystemScanningKwant = milliseconds; }

void TMainPageHost::SetLogCopyAfterFall(bool on) { window_.App.Core.Settings.LogCopyAfterFall = on; }

bool TMainPageHost::EditorUndoRedo() const { return window_.Undo.EditorUndoRedo(); }

// The store acts on the switch and the server settings remember it. TakeUndoSwitchFromSettings
// copies the setting back onto the store, so a change made to the store alone would be lost there.
void TMainPageHost::SetEditorUndoRedo(bool on) {
    window_.Undo.SetEditorUndoRedo(on);
    window_.App.Runtime.Server.EditorUndoRedo = on;
}

void TMainPageHost::OpenUndoStore() { window_.Undo.OpenUndoStore(); }

void TMainPageHost::SaveUndoSnapshot() { window_.Undo.SaveUndoSnapshot(window_.Config.MainTree); }

void TMainPageHost::EnableUndoRedoActions() { window_.Modified.EnableUndoRedoActions(); }

void TMainPageHost::DisableUndoRedoActions() { window_.Modified.DisableUndoRedoActions(); }

void TMainPageHost::SetBusyCursor(bool busy) { window_.Ports.View->SetBusyCursor(busy); }

void TMainPageHost::SetModifiedWithSnapshot() { window_.Modified.SetModifiedWithSnapshot(); }

}  // namespace qrv::app
