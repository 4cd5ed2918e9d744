#pragma once
// TMainPageHost: what the property pages reach through the main window:
// the selection context, the server's switches and settings, the undo
// store and the modified state.
#include <functional>

#include "config/pages/PropertyPageHost.h"

namespace qrv::app {

class TMainWindowController;

class TMainPageHost : public config::IPropertyPageHost {
public:
    explicit TMainPageHost(TMainWindowController& window) : window_(window) {}

    // The archive option of plug-in devices, kept by the window services;
    // without them a page's note and store of it change nothing.
    std::function<void(std::string_view name, std::string_view value)> OnNoteNeedReadArchive;
    std::function<void(std::string_view name, std::string_view value)> OnApplyNeedReadArchive;

    config::TPropertyList* SelectedNodeProperties() override;
    config::TPropertyList* SelectedDeviceProperties() override;
    bool ServerLogEnabled() const override;
    void SetServerLogEnabled(bool on) override;
    bool IEC104Enabled() const override;
    bool MQTTEnabled() const override;
    void SetServiceSwitches(bool iec104, bool mqtt) override;
    config::JsonPtr LoadPluginLocalization() override;
    void NoteNeedReadArchive(std::string_view name, std::string_view value) override;
    void ApplyNeedReadArchive(std::string_view name, std::string_view value) override;
    config::TAutoChangeMarks& AutoChangeMarks() override { return marks_; }
    std::string FormatDoubleByPrecision(double value) override;
    int RequestedPrecision() const override;
    void SetRequestedPrecision(int precision) override;
    int ScanQuantum() const override;
    void SetScanQuantum(int milliseconds) override;
    void SetLogCopyAfterFall(bool on) override;
    bool EditorUndoRedo() const override;
    void SetEditorUndoRedo(bool on) override;
    void OpenUndoStore() override;
    void SaveUndoSnapshot() override;
    void EnableUndoRedoActions() override;
    void DisableUndoRedoActions() override;
    void SetBusyCursor(bool busy) override;
    void SetModifiedWithSnapshot() override;

private:
    TMainWindowController& window_;
    config::TAutoChangeMarks marks_;
};

}  // namespace qrv::app
