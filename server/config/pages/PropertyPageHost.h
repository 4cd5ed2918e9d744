#pragma once
// What the property pages ask of the window that shows them: the selection
// context, the server's switches and settings the pages read and set, the
// plug-in hooks and the undo steps of the Main page. The main window
// implements it; tests fake it. Calls come from the user-interface thread.
#include <string>
#include <string_view>

#include "config/JsonDocument.h"
#include "config/PropertyList.h"

namespace qrv::config {

// Raised when a page changes one of these keys by itself; the window's
// change detection clears a raised mark and does not count that change as
// an edit.
struct TAutoChangeMarks {
    bool PluginProperties = false;
    bool Type = false;
    bool Access = false;
    bool IsHDA = false;
};

class IPropertyPageHost {
public:
    virtual ~IPropertyPageHost() = default;

    // Selection context: the communication node and the device (the
    // uppermost device or subdevice) above or at the focused element; null
    // where the path has none.
    virtual TPropertyList* SelectedNodeProperties() = 0;
    virtual TPropertyList* SelectedDeviceProperties() = 0;

    // The server's file log (the Main key CreateLogFile), which decides
    // whether elements show their own log switch.
    virtual bool ServerLogEnabled() const = 0;
    virtual void SetServerLogEnabled(bool on) = 0;
    // The run's IEC 104 and MQTT switches.
    virtual bool IEC104Enabled() const = 0;
    virtual bool MQTTEnabled() const = 0;
    // Design mode: the switches as the Main page stores them.
    virtual void SetServiceSwitches(bool iec104, bool mqtt) = 0;

    // The parsed translation table of the selected element's protocol, or
    // null; its texts are UTF-8.
    virtual JsonPtr LoadPluginLocalization() = 0;
    // The "_needreadarchive_" state of the selected device: noted while a
    // page is filled, applied to the device's tags when it is stored.
    virtual void NoteNeedReadArchive(std::string_view name, std::string_view value) = 0;
    virtual void ApplyNeedReadArchive(std::string_view name, std::string_view value) = 0;
    virtual TAutoChangeMarks& AutoChangeMarks() = 0;

    // Float texts of the property lists: the working precision, "." as the
    // separator, an all-zero fraction cut off.
    virtual std::string FormatDoubleByPrecision(double value) = 0;

    // Main page: the requested precision of float texts (a new one is taken
    // up by the formatter on its next use), the scheduler's scan quantum,
    // the copy-after-crash switch.
    virtual int RequestedPrecision() const = 0;
    virtual void SetRequestedPrecision(int precision) = 0;
    virtual int ScanQuantum() const = 0;
    virtual void SetScanQuantum(int milliseconds) = 0;
    virtual void SetLogCopyAfterFall(bool on) = 0;

    // Main page: the undo and redo switch and the steps of switching it.
    virtual bool EditorUndoRedo() const = 0;
    virtual void SetEditorUndoRedo(bool on) = 0;
    // Drops every recorded state.
    virtual void OpenUndoStore() = 0;
    virtual void SaveUndoSnapshot() = 0;
    virtual void EnableUndoRedoActions() = 0;
    virtual void DisableUndoRedoActions() = 0;
    virtual void SetBusyCursor(bool busy) = 0;
    // Marks the configuration modified with an undo snapshot.
    virtual void SetModifiedWithSnapshot() = 0;
};

}  // namespace qrv::config
