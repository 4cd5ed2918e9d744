#pragma once
// A plug-in catalogue read from a temporary package folder, a recording
// main window and scripted choosers, around a fresh dialogs context.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DriversTestSupport.h"
#include "config/JsonDocument.h"
#include "config/TreeAccess.h"
#include "dialogs/core/DialogsContext.h"
#include "server/dialogs/FakeDialogHost.h"

namespace qrv::dialogs::testing {

// Answers the choosers from a script and records what they were shown.
class TScriptedChoosers : public IPluginChoosers {
public:
    int RunDeviceChooser(const std::vector<TChooserRow>& rows) override {
        deviceRows.push_back(rows);
        if (deviceAnswers.empty()) return -1;
        const int answer = deviceAnswers.front();
        deviceAnswers.pop_front();
        return answer;
    }
    bool RunSubDeviceChooser(std::vector<TSubDeviceRow>& rows) override {
        subDeviceRows.push_back(rows);
        return subDeviceAnswer ? subDeviceAnswer(rows) : false;
    }

    std::deque<int> deviceAnswers;
    std::vector<std::vector<TChooserRow>> deviceRows;
    std::function<bool(std::vector<TSubDeviceRow>&)> subDeviceAnswer;
    std::vector<std::vector<TSubDeviceRow>> subDeviceRows;
};

// The .pcf of a protocol package: the description, the node kinds and,
// when given, the COM and TCP default connection texts.
inline drivers::testing::TEntries PackageEntries(const std::string& description, unsigned kinds,
                                                 const std::string& com = "", const std::string& tcp = "",
                                                 const std::string& shortText = "short") {
    drivers::testing::TEntries entries = {{"Protocol", "x"},
                                          {"Properties", description},
                                          {"Licenze", "licence"},
                                          {"Description Protocol", "protocol text"},
                                          {"Description Driver", "driver text"},
                                          {"Node Kinds", std::to_string(kinds) + "\r\n"},
                                          {"Short Description Protocol", shortText}};
    if (!com.empty() || !tcp.empty()) entries.push_back({"COM default settings", com});
    if (!tcp.empty()) entries.push_back({"TCP default settings", tcp});
    return entries;
}

class DialogsFixture : public ::testing::Test {
protected:
    DialogsFixture() { context.Choosers = &choosers; }

    // Adds a package of the test plug-in; call Load() afterwards.
    void AddProtocol(const std::string& name, const std::string& description, unsigned kinds = 2,
                     const std::string& com = "", const std::string& tcp = "", const std::string& shortText = "short") {
        folder.AddPackage(QRV_PLUGIN_FULL, "qrvplugin-" + name, PackageEntries(description, kinds, com, tcp, shortText));
    }
    void Load() {
        catalogue.LoadPluginCatalogue(folder.Data());
        context.Catalogue = &catalogue;
    }

    // Main, a PLUGIN node below it and a device of the protocol below that.
    void BuildTree(const std::string& protocol = "MODBUS") {
        main = AddElement(host.tree, nullptr, {"Category=Main", "NameInTree=Main"});
        node = AddElement(host.tree, main, {"Category=Bus", "NameInTree=Node", "TypeNode=COM"});
        device = AddElement(host.tree, node,
                            {"Category=Device", "NameInTree=Dev", "TypeDevice=PLUGIN", "SubTypeDevice=" + protocol,
                             "NameDevice=METER"});
    }

    drivers::testing::TPackageFolder folder;
    drivers::testing::RecordingWindow window;
    drivers::testing::MarkingTranslator translator;
    drivers::TPluginCatalogue catalogue{drivers::TPluginHostServices{&window, &translator}};
    TFakeDialogHost host;
    TScriptedChoosers choosers;
    TDialogsContext context{host, nullptr};
    config::TreeNode* main = nullptr;
    config::TreeNode* node = nullptr;
    config::TreeNode* device = nullptr;
};

inline const std::vector<std::string>& Lines(const config::TreeNode* node) { return node->Properties().Lines(); }

// Children named so under the parent, to fill a level.
inline void AddChildren(config::ObjectTree& tree, config::TreeNode* parent, int count, const std::string& category) {
    tree.BeginUpdate();
    for (int i = 0; i < count; ++i)
        AddElement(tree, parent, {"Category=" + category, "NameInTree=x" + std::to_string(i)});
    tree.EndUpdate();
}

}  // namespace qrv::dialogs::testing
