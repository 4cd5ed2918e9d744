#pragma once
// Recording stand-ins for the main window, the translator and the plug-in
// catalogue.
#include <set>
#include <string>
#include <vector>

#include "config/ConfigHooks.h"
#include "config/TextCase.h"

namespace qrv::config::testing {

// Marks translated texts so tests see that a text went through it.
class FakeTranslator : public TextTranslator {
public:
    std::string TranslateText(std::string_view literal) const override {
        return "[" + std::string(literal) + "]";
    }
};

class RecordingWindow : public MainWindowCalls {
public:
    void ShowServerMessage(const std::string& text) override { serverMessages.push_back(text); }
    void ShowMessageBox(const std::string& text) override { messageBoxes.push_back(text); }
    void ProcessAppMessages() override { ++processed; }
    void ShowEditControls() override { calls.push_back("ShowEditControls"); }
    void HideEditControls() override { calls.push_back("HideEditControls"); }
    void ForgetSelection() override { calls.push_back("ForgetSelection"); }
    void ForgetShownElement() override { calls.push_back("ForgetShownElement"); }
    void ResetSelectionCache() override { calls.push_back("ResetSelectionCache"); }

    std::vector<std::string> serverMessages;
    std::vector<std::string> messageBoxes;
    std::vector<std::string> calls;
    int processed = 0;
};

class FakeCatalogue : public PluginCatalogue {
public:
    bool PluginHasImportTemplates(std::string_view p) const override { return Has(importing, p); }
    bool PluginHasExportTemplates(std::string_view p) const override { return Has(exporting, p); }
    bool PluginUsesImportUtility(std::string_view p) const override { return Has(utility, p); }

    std::vector<std::string> importing, exporting, utility;
    mutable std::vector<std::string> asked;

private:
    bool Has(const std::vector<std::string>& names, std::string_view protocol) const {
        asked.emplace_back(protocol);
        for (const std::string& n : names)
            if (TextEqualsNoCase(n, protocol)) return true;
        return false;
    }
};

}  // namespace qrv::config::testing
