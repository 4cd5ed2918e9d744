// The bundled demo project holds, on each of its elements, every key the
// window's own builders give an element of that kind: the window edits it
// like a project it made itself.
#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/core/NewConfiguration.h"
#include "config/JsonDocument.h"
#include "config/PropertyList.h"
#include "dialogs/core/CommNodeAdd.h"
#include "dialogs/core/DialogsContext.h"
#include "dialogs/core/PluginDeviceAdd.h"
#include "dialogs/core/PluginElementAdd.h"
#include "server/dialogs/FakeDialogHost.h"
#include "support/TempFolder.h"

namespace qrv {
namespace {

// What the writer itself puts into every file: no element needs to carry it.
const std::set<std::string> kWrittenOnSave = {"Level", "OPT1", "OPT2"};

// A text that does not parse records a failure with its path, yet the null pointer is still
// returned, because EXPECT does not end a test. The caller has to check the result before using
// it.
config::JsonPtr ReadJson(const std::string& path) {
    config::JsonPtr json = config::ParseJson(ReadWholeFile(path));
    EXPECT_TRUE(json) << path;
    return json;
}

// The names come back in line order, as strings of their own that do not depend on the list's
// life.
std::vector<std::string> Keys(const config::TPropertyList& list) {
    std::vector<std::string> keys;
    for (const std::string& line : list.Lines()) keys.emplace_back(config::TPropertyList::NameOf(line));
    return keys;
}

// Every element of the demo's tree with its category.
void CollectElements(const cJSON* element, std::vector<const cJSON*>& out) {
    // The parent goes in before its children, so failures are reported in the order of the
    // document. The pointers are borrowed from the parsed tree and are valid while its owner
    // lives.
    out.push_back(element);
    // cJSON gives null for an absent key, so the lookup is tested before its first child is read.
    // An element without children, or with an empty list of them, ends the recursion here.
    for (const cJSON* child = cJSON_GetObjectItem(element, "children") ? cJSON_GetObjectItem(element, "children")->child
                                                                        : nullptr;
         child; child = child->next)
        CollectElements(child, out);
}

// Collects the absent keys, each after a space, so that an empty result means a complete element
// and a failed comparison prints the names. With keys A and B and an element holding A, the result
// is " B". The lookup is case sensitive: a key spelled in another case counts as absent.
std::string Missing(const cJSON* element, const std::vector<std::string>& keys) {
    std::string missing;
    for (const std::string& key : keys)
        if (!kWrittenOnSave.count(key) && !cJSON_GetObjectItemCaseSensitive(element, key.c_str()))
            missing += " " + key;
    return missing;
}

TEST(DemoProject, EveryElementHoldsTheKeysTheWindowGivesItsKind) {
    const config::JsonPtr demo = ReadJson(QRV_DEMO_PROJECT);
    const config::JsonPtr script = ReadJson(QRV_SCRIPT_DESCRIPTION);
    ASSERT_TRUE(demo && script);
    // cJSON_GetObjectItem takes a null object and gives null back, so the chain can run through
    // absent levels and the one assertion after it covers them all.
    const cJSON* deviceType = cJSON_GetObjectItem(cJSON_GetObjectItem(script.get(), "devices"), "device");
    const cJSON* tagEntry = cJSON_GetObjectItem(cJSON_GetObjectItem(deviceType, "singletags"), "tag");
    ASSERT_TRUE(deviceType && tagEntry);

    // The lists the add commands make under a PROGRAM node of the protocol.
    dialogs::testing::TFakeDialogHost host;
    dialogs::TDialogsContext context(host, nullptr);
    config::TPropertyList main(app::NewMainLines(0, app::DefaultRemotePassword));
    // The builders below take the parent's tree node, so the chain is built from the top down:
    // main, node, device, tag. Each list is stored in its tree node before the next builder is
    // given that node.
    config::TreeNode* parent = host.tree.AddChild(nullptr);
    parent->Properties() = main;
    config::TPropertyList node;
    dialogs::BuildProtocolNodeList(context, node, "N", "PROGRAM", "SCRIPT");
    parent = host.tree.AddChild(parent);
    parent->Properties() = node;
    config::TPropertyList device;
    std::string name;
    ASSERT_TRUE(dialogs::BuildPluginDeviceProperties(context, parent, "SCRIPT", deviceType, device, name));
    parent = host.tree.AddChild(parent);
    parent->Properties() = device;
    config::TPropertyList tag;
    ASSERT_TRUE(dialogs::PrepareNewPluginTag(context, "SCRIPT", parent, tagEntry, "", tag));

    std::vector<const cJSON*> elements;
    CollectElements(demo.get(), elements);
    // The loop alone would pass for a demo without any tag, so the categories met are gathered and
    // compared at the end.
    std::set<std::string> seen;
    for (const cJSON* element : elements) {
        const std::string category = config::JsonStringValue(cJSON_GetObjectItem(element, "Category"));
        name = config::JsonStringValue(cJSON_GetObjectItem(element, "NameInTree"));
        seen.insert(category);
        // Picks the built list by the element's category. Another category gives null and has to
        // end the test, as the pointer is dereferenced right after.
        const config::TPropertyList* made = category == "Main"     ? &main
                                            : category == "Bus"    ? &node
                                            : category == "Device" ? &device
                                            : category == "Teg"    ? &tag
                                                                   : nullptr;
        ASSERT_NE(made, nullptr) << name << " is of a kind the demo does not build: " << category;
        // The check goes one way: a key the element holds beyond the built list is no failure.
        EXPECT_EQ(Missing(element, Keys(*made)), "") << name;
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Main", "Bus", "Device", "Teg"}));
}

}  // namespace
}  // namespace qrv
