/*
 * Stands in for the editor behind the property pages, without a window, a server or an undo store.
 * Tests set the public fields to choose what a page is told, and read the same fields afterwards
 * to see what it changed. Calls whose order or argument matters are also written as text to one
 * shared list, so a test can compare a whole sequence at once. The plain switches for the log and
 * the services only change their fields.
 */
#pragma once
// A page host that keeps what the pages set and ask.
#include <stdexcept>
#include <string>
#include <vector>

#include "config/pages/PropertyPageHost.h"
#include "core/DoubleTexts.h"

namespace qrv::config::testing {

class FakePageHost : public IPropertyPageHost {
public:
    TPropertyList* SelectedNodeProperties() override { return node; }
    TPropertyList* SelectedDeviceProperties() override { return device; }
    bool ServerLogEnabled() const override { return serverLog; }
    void SetServerLogEnabled(bool on) override { serverLog = on; }
    bool IEC104Enabled() const override { return iec104; }
    bool MQTTEnabled() const override { return mqtt; }
    void SetServiceSwitches(bool iec104On, bool mqttOn) override {
        iec104 = iec104On;
        mqtt = mqttOn;
    }
    JsonPtr LoadPluginLocalization() override {
        // Counted before the failure, so a load that throws is included.
        ++localizationLoads;
        if (localizationFails) throw std::runtime_error("unreadable translation");
        // An empty text means there is no translation and gives null; otherwise each call parses
        // the text afresh.
        return localization.empty() ? nullptr : ParseJson(localization);
    }
    void NoteNeedReadArchive(std::string_view name, std::string_view value) override {
        // The views are copied into the entry, which may outlive the text they point to.
        calls.push_back("Note " + std::string(name) + "=" + std::string(value));
    }
    void ApplyNeedReadArchive(std::string_view name, std::string_view value) override {
        calls.push_back("Apply " + std::string(name) + "=" + std::string(value));
    }
    // Handed out by reference, so marks made by a page are visible in the field.
    TAutoChangeMarks& AutoChangeMarks() override { return marks; }
    std::string FormatDoubleByPrecision(double value) override {
        // The qualified name is needed: inside the class the member of the same name hides the
        // free function. It uses the current precision, so a change through SetRequestedPrecision
        // affects later texts.
        return qrv::FormatDoubleByPrecision(value, precision);
    }
    int RequestedPrecision() const override { return precision; }
    void SetRequestedPrecision(int value) override {
        precision = value;
        calls.push_back("SetRequestedPrecision " + std::to_string(value));
    }
    int ScanQuantum() const override { return quantum; }
    void SetScanQuantum(int value) override {
        quantum = value;
        calls.push_back("SetScanQuantum " + std::to_string(value));
    }
    void SetLogCopyAfterFall(bool on) override {
        calls.push_back(std::string("SetLogCopyAfterFall ") + (on ? "1" : "0"));
    }
    bool EditorUndoRedo() const override { return undo; }
    void SetEditorUndoRedo(bool on) override {
        undo = on;
        calls.push_back(std::string("SetEditorUndoRedo ") + (on ? "1" : "0"));
    }
    void OpenUndoStore() override { calls.push_back("OpenUndoStore"); }
    void SaveUndoSnapshot() override {
        // Records the state of the undo switch at the moment of the call, which shows whether a
        // snapshot was requested before or after SetEditorUndoRedo.
        calls.push_back(std::string("SaveUndoSnapshot ") + (undo ? "on" : "off"));
    }
    void EnableUndoRedoActions() override { calls.push_back("EnableUndoRedoActions"); }
    void DisableUndoRedoActions() override { calls.push_back("DisableUndoRedoActions"); }
    void SetBusyCursor(bool busy) override {
        calls.push_back(std::string("SetBusyCursor ") + (busy ? "1" : "0"));
    }
    void SetModifiedWithSnapshot() override { calls.push_back("SetModifiedWithSnapshot"); }

    // Not owned. Both stay null until a test links its own lists, which must live as long as pages
    // use them.
    TPropertyList* node = nullptr;
    TPropertyList* device = nullptr;
    bool serverLog = false;
    bool iec104 = false;
    bool mqtt = false;
    std::string localization;
    int localizationLoads = 0;
    bool localizationFails = false;
    TAutoChangeMarks marks;
    int precision = 6;
    int quantum = 200;
    bool undo = true;
    std::vector<std::string> calls;
};

}  // namespace qrv::config::testing
