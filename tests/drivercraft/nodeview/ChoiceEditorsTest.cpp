// The choice-string and synchronisation-string editors without their forms,
// and their routines reached through a choice item of the settings page.
#include "nodeview/ChoiceEditors.h"

#include <gtest/gtest.h>

#include <functional>

#include "DrivercraftTestSupport.h"
#include "nodeview/DMProp.h"

namespace qrv::drivercraft::testing {
namespace {

// Plays both modal forms from a script. An unset choice or an empty sync function counts as
// cancelling, so a fresh object cancels whatever it is asked.
class ScriptedForms : public ChoiceDialogs {
public:
    bool RunChoiceDialog(std::vector<std::string>& lines) override {
        // Recorded before the cancel test, so a test can see the offered lines even when nothing
        // is confirmed.
        shownLines = lines;
        if (!choice) return false;
        lines = *choice;
        return true;
    }
    bool RunSyncDialog(SyncStringEditor& editor) override {
        return sync ? sync(editor) : false;
    }
    std::optional<std::vector<std::string>> choice;
    std::function<bool(SyncStringEditor&)> sync;
    std::vector<std::string> shownLines;
};

// Builds the list text of a choice item: index 3 holds the choice string, index 4 the
// synchronisation string. The second line, "3", is the index of the line that the item shows.
std::string List(const std::string& choice, const std::string& sync) {
    return ComboItemList{{"1", "3", "v", choice, sync}}.Text();
}

TEST(ChoiceEditorsTest, ChoiceStringThroughTheMemo) {
    EXPECT_EQ(ChoiceLines("a,b,c"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(ChoiceLines("").empty());
    // Spaces and tabs around a line are trimmed, but an empty line between others stays as an
    // empty choice, hence the double comma.
    EXPECT_EQ(ChoiceStringOfLines({" a ", "", "b\t"}), "a,,b");
    EXPECT_EQ(ChoiceStringOfLines({}), "");

    ScriptedForms forms;
    int enabled = 0;
    auto enable = [&] { ++enabled; };
    EXPECT_EQ(EditChoiceString(List("a,b", "s"), forms, enable), List("a,b", "s")) << "cancelled";
    EXPECT_EQ(forms.shownLines, (std::vector<std::string>{"a", "b"}));
    // The same lines joined again give "a,b", which equals the old string, so confirming them does
    // not call enable.
    forms.choice = std::vector<std::string>{"a", "b"};
    EXPECT_EQ(EditChoiceString(List("a,b", "s"), forms, enable), List("a,b", "s"));
    EXPECT_EQ(enabled, 0) << "confirmed without a change";
    forms.choice = std::vector<std::string>{"x"};
    // A changed choice string replaces its own line and leaves "s" beside it untouched.
    EXPECT_EQ(EditChoiceString(List("a,b", "s"), forms, enable), List("x", "s"));
    EXPECT_EQ(enabled, 1);
}

TEST(ChoiceEditorsTest, SyncRecordRoundTripsInCheckOrder) {
    // A record reads types$access$archive, then # and the hidden properties split by semicolons.
    // The last argument names the property being edited; it is found at index 2 of the names and
    // is the disabled one.
    SyncStringEditor editor("a", "int32$ReadOnly$true#Speed;Mode", {"Speed", "Mode", "Other"}, "Other");
    ASSERT_EQ(editor.Nodes.size(), 1u);
    EXPECT_EQ(editor.Current(), 0);
    EXPECT_TRUE(editor.Types.IsChecked("int32"));
    EXPECT_TRUE(editor.Access.IsChecked("ReadOnly"));
    EXPECT_TRUE(editor.Archive.IsChecked("true"));
    EXPECT_EQ(editor.PropertyChecked, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(editor.DisabledProperty, 2);
    EXPECT_EQ(editor.Result(), "int32$ReadOnly$true#Speed;Mode");

    // SetChecked changes the check list, and TypeChanged then carries the list over into the
    // record of the current choice.
    editor.Types.SetChecked("float", true);
    editor.TypeChanged();
    EXPECT_EQ(editor.Result(), "int32;float$ReadOnly$true#Speed;Mode");
    // Unchecking and checking again moves int32 behind float, because the field follows the order
    // of checking and not that of the list.
    editor.Types.SetChecked("int32", false);
    editor.Types.SetChecked("int32", true);
    editor.TypeChanged();
    EXPECT_EQ(editor.Nodes[0].Type, "float;int32");
    // A list with nothing checked is written as "none", so the record keeps its three fields.
    editor.Access.UncheckAll();
    editor.AccessChanged();
    editor.SetPropertyChecked(0, false);
    // Index 2 is the disabled property, so this check has no effect and just "Mode" is left in the
    // result.
    editor.SetPropertyChecked(2, true);
    EXPECT_EQ(editor.Result(), "float;int32$none$true#Mode");
}

TEST(ChoiceEditorsTest, RecordsAreCompletedPerChoice) {
    // Two choices with one record: the second choice gets none$none$none, which keeps records and
    // choices paired by position.
    SyncStringEditor two("a,b", "bool$none$none", {}, "");
    EXPECT_EQ(two.Result(), "bool$none$none,none$none$none");
    two.SelectNode(1);
    EXPECT_TRUE(two.Types.IsChecked("none"));
    // Without choices there are no records, even when the old string held one.
    EXPECT_EQ(SyncStringEditor("", "int32$none$none", {}, "").Result(), "");
    // A text of one field gives a record of defaults, while the two fields of the next case are
    // kept and the third is filled with "none".
    EXPECT_EQ(SyncStringEditor("a", "x", {}, "").Result(), "none$none$none");
    EXPECT_EQ(SyncStringEditor("a", "int32$ReadWrite", {}, "").Result(), "int32$ReadWrite$none");
    // Hidden names that are no property of the node go when its details are shown.
    EXPECT_EQ(SyncStringEditor("a", "int32$none$none#Gone;Kept", {"Kept"}, "").Result(), "int32$none$none#Kept");
    // An unoffered value keeps its field while its list is untouched.
    EXPECT_EQ(SyncStringEditor("a", "int128$none$none", {}, "").Result(), "int128$none$none");
}

TEST(ChoiceEditorsTest, SettingsPageRoutinesEnableTheChooserOnAChange) {
    ScriptedForms forms;
    RecordingMessages messages;
    const ProgramServices services{nullptr, &messages};
    PropertyPageState state;
    // Counts the calls that would enable the chooser's Done button, to tell real changes from mere
    // confirmations.
    int enabled = 0;
    state.Dialogs = &forms;
    state.EnableChooserDone = [&] { ++enabled; };
    state.PropertyNames = [] { return std::vector<std::string>{"Speed", "Self"}; };
    // "Self" is at index 1 of the names above, which is the DisabledProperty expected in the
    // synchronisation editor below.
    state.EditedPropertyName = [] { return std::string("Self"); };
    TDMProp nodeview(state, services);
    nodeview.CreateNodeView({});
    PropertySettings settings;
    // For type 7 the two bounds carry other data: Minimum holds the choice string and Maximum the
    // synchronisation string.
    settings.Type = 7;
    settings.Minimum = "a,b";
    settings.Maximum = "int32$none$none,none$none$none";
    nodeview.ShowPropertyPage(settings);

    NodeViewItem* choice = nodeview.Page().Find("Строка выбора");
    forms.choice = std::vector<std::string>{"a", "b", "c"};
    nodeview.Page().PressButton(*choice);
    EXPECT_EQ(choice->DisplayValue(), "a,b,c");
    EXPECT_EQ(state.GetComboItemText(), "a,b,c");
    EXPECT_EQ(enabled, 1);

    std::vector<std::string> choices;
    forms.sync = [&](SyncStringEditor& editor) {
        for (const SyncNode& node : editor.Nodes) choices.push_back(node.Choice);
        EXPECT_EQ(editor.DisabledProperty, 1);
        return true;
    };
    nodeview.Page().PressButton(*nodeview.Page().Find("Строка синхронизации"));
    EXPECT_EQ(choices, (std::vector<std::string>{"a", "b", "c"})) << "the choices as last edited";
    // The script alters nothing, yet the added choice "c" had no record and receives the default
    // one. The text therefore differs from the old string, and the counter goes up to 2.
    EXPECT_EQ(state.GetComboDataItemText(), "int32$none$none,none$none$none,none$none$none");
    EXPECT_EQ(enabled, 2);
    forms.sync = [](SyncStringEditor&) { return false; };
    nodeview.Page().PressButton(*nodeview.Page().Find("Строка синхронизации"));
    EXPECT_EQ(enabled, 2);
}

}  // namespace
}  // namespace qrv::drivercraft::testing
