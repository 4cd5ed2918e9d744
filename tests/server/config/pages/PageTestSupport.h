#pragma once
// A page host that keeps what the pages set and ask, and a fixture with a
// fresh page context and grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../FakeHooks.h"
#include "../FieldTestSupport.h"
#include "config/ConfigContext.h"
#include "config/FieldSetters.h"
#include "config/pages/PropertyPages.h"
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
    JsonPtr LoadPluginLocalization() override {
        ++localizationLoads;
        return localization.empty() ? nullptr : ParseJson(localization);
    }
    void NoteNeedReadArchive(std::string_view name, std::string_view value) override {
        calls.push_back("Note " + std::string(name) + "=" + std::string(value));
    }
    void ApplyNeedReadArchive(std::string_view name, std::string_view value) override {
        calls.push_back("Apply " + std::string(name) + "=" + std::string(value));
    }
    TAutoChangeMarks& AutoChangeMarks() override { return marks; }
    std::string FormatDoubleByPrecision(double value) override {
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
    void SetLogCopyAfterFall(bool on) override { calls.push_back(std::string("SetLogCopyAfterFall ") + (on ? "1" : "0")); }
    bool EditorUndoRedo() const override { return undo; }
    void SetEditorUndoRedo(bool on) override {
        undo = on;
        calls.push_back(std::string("SetEditorUndoRedo ") + (on ? "1" : "0"));
    }
    void OpenUndoStore() override { calls.push_back("OpenUndoStore"); }
    void SaveUndoSnapshot() override {
        calls.push_back(std::string("SaveUndoSnapshot ") + (undo ? "on" : "off"));
    }
    void EnableUndoRedoActions() override { calls.push_back("EnableUndoRedoActions"); }
    void DisableUndoRedoActions() override { calls.push_back("DisableUndoRedoActions"); }
    void SetBusyCursor(bool busy) override { calls.push_back(std::string("SetBusyCursor ") + (busy ? "1" : "0")); }
    void SetModifiedWithSnapshot() override { calls.push_back("SetModifiedWithSnapshot"); }

    TPropertyList* node = nullptr;
    TPropertyList* device = nullptr;
    bool serverLog = false;
    bool iec104 = false;
    bool mqtt = false;
    std::string localization;
    int localizationLoads = 0;
    TAutoChangeMarks marks;
    int precision = 6;
    int quantum = 200;
    bool undo = true;
    std::vector<std::string> calls;
};

class PageTest : public ::testing::Test {
protected:
    PageTest() { grid.SetNotifier(&notifier); }

    void Show(TPropertyList& list) { ShowObjectProperties(context, list, grid); }
    void Store(TPropertyList& list) { StoreObjectProperties(context, list, grid); }

    std::vector<std::string> Captions() const {
        std::vector<std::string> names;
        for (const TField& field : grid.Fields) names.push_back(field.Name);
        return names;
    }
    bool HasField(const std::string& caption) const { return Find(caption) >= 0; }
    int Find(const std::string& caption) const {
        for (size_t i = 0; i < grid.Fields.size(); ++i)
            if (grid.Fields[i].Name == caption) return int(i);
        return -1;
    }
    const TField& Field(const std::string& caption) const {
        const int index = Find(caption);
        EXPECT_GE(index, 0) << caption;
        return grid.Fields.at(size_t(index < 0 ? 0 : index));
    }
    std::string Shown(const std::string& caption) const { return grid.FieldValueText(Field(caption)); }
    // Enters a text as the editor would.
    void Edit(const std::string& caption, const std::string& text) {
        const int index = Find(caption);
        ASSERT_GE(index, 0) << caption;
        grid.SetFieldValue(size_t(index), text);
    }
    std::vector<std::string> Categories() const {
        std::vector<std::string> names;
        for (const TCategory& category : grid.Categories()) names.push_back(category.Name);
        return names;
    }

    IdentityTranslator translator;
    RecordingWindow window;
    ConfigContext config{translator, window};
    FakePageHost host;
    TPageContext context{config, host};
    TPropertyGridGlobals globals{6, 0};
    FieldSet grid{globals, translator};
    RecordingNotifier notifier;
};

}  // namespace qrv::config::testing
