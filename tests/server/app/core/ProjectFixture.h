#pragma once
// Small configurations written as nested element lines, and project files
// made of them.
#include <string>
#include <vector>

#include "config/ConfigContext.h"
#include "config/ProjectFile.h"
#include "server/config/FakeHooks.h"

namespace qrv::app::testing {

struct TElement {
    std::vector<std::string> lines;
    std::vector<TElement> children;
};

inline config::TreeNode* AddElements(config::ObjectTree& tree, config::TreeNode* parent, const TElement& element) {
    config::TreeNode* node = tree.AddChild(parent);
    for (const std::string& line : element.lines) node->Properties().AddLine(line);
    for (const TElement& child : element.children) AddElements(tree, node, child);
    return node;
}

inline TElement ServerElement(std::vector<TElement> nodes) {
    return {{"Category=Main", "NameInTree=Server", "Level=0"}, std::move(nodes)};
}

// A TCPIP node of the protocol MODBUS with a plug-in device D1 (type
// "Generic") holding group G1 with tags T1 and T2, and a tag T3 directly
// below the device.
inline TElement FixtureProject() {
    const TElement t1{{"Category=Teg", "NameInTree=T1", "Level=4", "Type=int16", "Access=ReadWrite",
                       "Comment=first", "NameDevice=Generic",
                       R"(PluginProperties={"tag":{"properties":{"area":{"inival":"Holding","_visr_":"true"},)"
                       R"("offset":{"inival":"7","_visar_":"true"}}}})"},
                      {}};
    const TElement t2{{"Category=Teg", "NameInTree=T2", "Level=4", "Type=float", "Access=ReadOnly", "Comment=second"},
                      {}};
    const TElement t3{{"Category=Teg", "NameInTree=T3", "Level=3", "Type=bool", "Access=ReadWrite", "Comment= "}, {}};
    const TElement group{{"Category=Group", "NameInTree=G1", "Level=3"}, {t1, t2}};
    const TElement device{{"Category=Device", "NameInTree=D1", "Level=2", "TypeDevice=PLUGIN", "SubTypeDevice=MODBUS",
                           "NameDevice=Generic"},
                          {group, t3}};
    const TElement node{{"Category=Bus", "NameInTree=N1", "Level=1", "TypeNode=TCPIP", "TypePlugin=MODBUS"},
                        {device}};
    return ServerElement({node});
}

// The numbers the pages read and do not make up, where an element lacks
// them, as every saved project has them.
inline void AddPageNumbers(config::TPropertyList& list) {
    const std::string category = list.Value("Category");
    std::vector<std::pair<const char*, const char*>> numbers;
    if (category == "Bus") numbers = {{"IPPort", "502"}, {"COMPort", "1"}, {"ModemWaitConnect", "60"}};
    if (category == "Device" || category == "SubDevice")
        numbers = {{"WaitingTimeout", "0"}, {"ReadingInterval", "1000"}, {"BReadingInterval", "0"},
                   {"ReadingIntervalTakt", "1"}};
    for (const auto& [key, value] : numbers)
        if (list.Value(key).empty()) list.SetValue(key, value);
}

// Writes the configuration as a project file; false when it was not written.
inline bool WriteProject(const std::string& path, const TElement& root) {
    config::testing::FakeTranslator translator;
    config::testing::RecordingWindow window;
    config::ConfigContext context(translator, window);
    AddElements(context.MainTree, nullptr, root);
    for (config::TreeNode* n = context.MainTree.GetFirst(); n; n = context.MainTree.GetNext(n))
        AddPageNumbers(n->Properties());
    return config::SaveConfigFile(context, path);
}

}  // namespace qrv::app::testing
