// The property list's commands and the add and edit loops over a chooser
// that plays the author's part.
#include "properties/PropertyCommands.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "PropertyTestSupport.h"
#include "properties/PropertyJson.h"
#include "properties/PropertyTypes.h"

namespace qrv::drivercraft::testing {
namespace {

// Each run takes the next answer: it edits the settings and confirms or not.
class ScriptedChooser : public PropertyTypeChooser {
public:
    using Answer = std::function<bool(PropertySettings&)>;
    // Kept as int, so the recorded modes compare directly with the vector<int> literals in the
    // tests: 1 for an add, 0 for an edit.
    void SetPropertyDialogMode(uint8_t mode) override { modes.push_back(mode); }
    // The name is recorded before the answer changes it, so shownNames tells what the chooser was
    // opened with. A run with no answer left counts as a cancel, which ends a loop that keeps
    // asking instead of hanging the test.
    bool ChoosePropertyType(PropertySettings& settings) override {
        shownNames.push_back(settings.Name);
        if (answers.empty()) return false;
        Answer answer = answers.front();
        answers.pop_front();
        return answer(settings);
    }
    std::string GetComboItemText() const override { return comboItems; }
    std::string GetComboDataItemText() const override { return comboData; }

    // Taken from the front, one per run. Tests assign a whole new deque, which also drops answers
    // left from an earlier step.
    std::deque<Answer> answers;
    std::vector<int> modes;
    std::vector<std::string> shownNames;
    std::string comboItems;
    std::string comboData;
};

// Builds an answer that confirms. It leaves Minimum and Maximum alone, so the limits in the
// resulting rows are the ones the dialog loop supplied, 0 and 100 for a new int32.
ScriptedChooser::Answer Enter(std::string name, int type = tdpInt32, std::string comment = "",
                              std::string value = "5") {
    // Captures by value, because the answer is stored in the deque and runs after Enter has
    // returned.
    return [=](PropertySettings& s) {
        s.Name = name;
        s.Type = type;
        s.Comment = comment;
        s.Value = value;
        // Editable 1 with View 0 makes edit code 1, the last part of the texts the dialog loop
        // returns.
        s.Editable = 1;
        s.View = 0;
        return true;
    };
}

class PropertyCommandsTest : public ::testing::Test {
protected:
    PropertyRow Row(const std::string& name, const std::string& type = "int32") {
        return MakeRow(services, name, type, "1", "0", "10");
    }
    // Rows a, b, c stored in the node as the list would have them.
    void ThreeRows() {
        // Storing writes the rows into the node and returns its text; filling reads that text
        // back, so the list and the node agree before a command runs.
        rows.Rows = {Row("a"), Row("b"), Row("c")};
        FillPropertyList(rows, services, StorePropertyList(rows, node, services));
        // Lets a test call this again halfway and count steps from zero.
        undoSteps = 0;
    }

    // The order of these members matters: services takes the address of messages, dialogs is built
    // from chooser and services, and commands from rows, dialogs and services, so each must come
    // after what it is given.
    RecordingMessages messages;
    ProgramServices services{nullptr, &messages};
    PropertyRowList rows;
    config::TPropertyList node{{"Category=Device"}};
    ScriptedChooser chooser;
    PropertyDialogs dialogs{chooser, services};
    int undoSteps = 0;
    // The two callbacks reach the node and the counter through this at the moment they are called,
    // so a test sees each recorded step in undoSteps.
    PropertyListCommands commands{rows, dialogs, services, [this] { return &node; }, [this] { ++undoSteps; }};
};

TEST_F(PropertyCommandsTest, AddStoresFillsAndRecordsOneStep) {
    chooser.answers = {Enter("Speed", tdpInt32, "", "5")};
    commands.Add();
    EXPECT_EQ(chooser.modes, (std::vector<int>{1}));
    ASSERT_EQ(rows.Rows.size(), 1u);
    // The answer gave no limits, so 0 and 100 are the defaults of the add loop.
    EXPECT_EQ(rows.Rows[0], MakeRow(services, "Speed", "int32", "5", "0", "100"));
    EXPECT_EQ(MemberJson(node.Value("Properties"), "Speed"),
              R"("Speed":{"type":"int32","inival":"5","minval":"0","maxval":"100","comboval":"0",)"
              R"("description":"NO","visible":"true","_visr_":"false","_visar_":"false"})");
    EXPECT_EQ(undoSteps, 1);

    // A cancelled add must leave both the rows and the number of undo steps as they were.
    chooser.answers = {[](PropertySettings&) { return false; }};
    commands.Add();
    EXPECT_EQ(rows.Rows.size(), 1u);
    EXPECT_EQ(undoSteps, 1);
}

TEST_F(PropertyCommandsTest, ColumnsOfTheAddedKinds) {
    // The chooser's combo texts reach the row apart from the settings: the items become the
    // minimum column, the data the maximum column. The data has one entry for each item, so "a,b"
    // goes with two entries parted by a comma.
    chooser.comboItems = "a,b";
    chooser.comboData = "bool$none$none,none$none$none";
    chooser.answers = {Enter("B", tdpBool, "", "1"), Enter("C", tdpCombo, "", "a"),
                       Enter("D", tdpComboData, "", "a"), Enter("W", tdpPassword, "", "x")};
    for (int i = 0; i < 4; ++i) commands.Add();
    ASSERT_EQ(rows.Rows.size(), 4u);
    auto limits = [&](size_t i) { return rows.Rows[i].At(ColumnMinimum) + "|" + rows.Rows[i].At(ColumnMaximum); };
    // A bool gets its two choices as the minimum text, although the answer supplied none.
    EXPECT_EQ(limits(0), "true,false|");
    EXPECT_EQ(limits(1), "a,b|");
    EXPECT_EQ(limits(2), "a,b|bool$none$none,none$none$none");
    EXPECT_EQ(limits(3), "|");
    // The password's limits are empty in the row, yet the stored member carries "0" for the empty
    // minimum.
    EXPECT_EQ(MemberJson(node.Value("Properties"), "W").find(R"("minval":"0")") != std::string::npos, true);
}

TEST_F(PropertyCommandsTest, DialogLoopNamesAndComments) {
    rows.Rows = {Row("Property1")};
    // An empty name is Property1 at first, taken: the message, the chooser
    // again with what was entered; the next empty name is Property2.
    chooser.answers = {Enter(""), Enter(""), Enter("  Speed  ", tdpString, "  ")};
    // Uses up the first two answers; the third is left for the next call.
    std::string text = dialogs.RunAddPropertyDialog(rows);
    EXPECT_EQ(messages.shown, (std::vector<std::string>{"Такое имя свойства уже есть"}));
    // The parts are name, comment, type, value, minimum, maximum and edit code. The empty comment
    // has become NO.
    EXPECT_EQ(text, "Property2{:}NO{:}int32{:}5{:}0{:}100{:}1");
    text = dialogs.RunAddPropertyDialog(rows);
    // The blanks around the name are trimmed, and a comment made of blanks counts as empty and
    // becomes NO.
    EXPECT_EQ(text, "Speed{:}NO{:}string{:}5{:}0{:}100{:}1");
    EXPECT_EQ(dialogs.Fields.LastName, "Speed");

    // Adding makes empty texts blanks; a negative type is a cancel.
    chooser.answers = {[](PropertySettings& s) {
        s.Name = "E";
        s.Value = s.Minimum = s.Maximum = "";
        return true;
    }};
    // This answer sets no type, so "string" is what the settings already held. The three cleared
    // texts come out as single blanks.
    EXPECT_EQ(dialogs.RunAddPropertyDialog(rows), "E{:}NO{:}string{:} {:} {:} {:}1");
    // The answer confirms, but the negative type alone makes the result empty.
    chooser.answers = {[](PropertySettings& s) { s.Type = -1; return true; }};
    EXPECT_EQ(dialogs.RunAddPropertyDialog(rows), "");
}

TEST_F(PropertyCommandsTest, AnAddOpensWithAnEmptyNameAndARefusedOneComesBackAsEntered) {
    rows.Rows = {Row("Speed")};
    // Completes one add first, so that a name is left behind; the empty name expected below shows
    // that it is not offered again.
    chooser.answers = {Enter("Flow")};
    ASSERT_NE(dialogs.RunAddPropertyDialog(rows), "");
    chooser.shownNames.clear();
    chooser.answers = {Enter("Speed"), Enter("Level")};
    EXPECT_EQ(dialogs.RunAddPropertyDialog(rows).substr(0, 5), "Level");
    // Only the first showing starts empty. After the refusal the chooser gets "Speed" back, so the
    // author can correct it.
    EXPECT_EQ(chooser.shownNames, (std::vector<std::string>{"", "Speed"}));
}

TEST_F(PropertyCommandsTest, EditingKeepsItsOwnNameAndRestartsFromTheRow) {
    ThreeRows();
    rows.Selected = 1;
    // "a" belongs to row 0 and is refused; "b" is the edited row's own name and must not count as
    // taken.
    chooser.answers = {Enter("a"), Enter("b", tdpDouble, "new", "2.5")};
    commands.Edit();
    EXPECT_EQ(chooser.modes, (std::vector<int>{0, 0}));
    // The second showing has "b", not the refused "a": an edit reloads the row after a refusal,
    // whereas an add keeps what was entered.
    EXPECT_EQ(chooser.shownNames, (std::vector<std::string>{"b", "b"}));
    EXPECT_EQ(messages.shown, (std::vector<std::string>{"Такое имя свойства уже есть"}));
    EXPECT_EQ(commands.EditedPropertyName, "b");
    EXPECT_EQ(Captions(rows), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(rows.Rows[1].At(ColumnType), "double");
    EXPECT_EQ(rows.Rows[1].At(ColumnComment), "new");
    // The refused attempt records no step of its own.
    EXPECT_EQ(undoSteps, 1);
}

TEST_F(PropertyCommandsTest, EditStartsFromTheRowsColumns) {
    // The minimum column of a password is translated on the way into the settings: "tpswAscii"
    // arrives as 0 and an empty text as 1.
    rows.Rows = {MakeRow(services, "W", "password", "x", "tpswAscii", "", false, 2, "c"),
                 MakeRow(services, "V", "password", "x", "", "", true, 1, "c")};
    PropertySettings seen;
    for (int i = 0; i < 2; ++i) {
        rows.Selected = i;
        // Copies the settings out and cancels, so the test looks at what the edit loaded without
        // changing the row.
        chooser.answers = {[&](PropertySettings& s) { seen = s; return false; }};
        commands.Edit();
        EXPECT_EQ(seen.Type, tdpPassword);
        EXPECT_EQ(seen.Minimum, i == 0 ? "0" : "1");
        EXPECT_EQ(seen.Editable, i == 0 ? 0 : 1);
        EXPECT_EQ(seen.View, i == 0 ? 2 : 1);
        EXPECT_EQ(seen.Comment, "c");
    }
}

TEST_F(PropertyCommandsTest, DeleteSelectsThePreviousRowFromTheThirdOn) {
    ThreeRows();
    rows.Selected = 1;
    commands.Delete();
    EXPECT_EQ(Captions(rows), (std::vector<std::string>{"a", "c"}));
    // Deleting index 1 leaves nothing selected, while deleting index 2 below moves the selection
    // to index 1.
    EXPECT_EQ(rows.Selected, -1);
    ThreeRows();
    rows.Selected = 2;
    commands.Delete();
    EXPECT_EQ(Captions(rows), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(rows.Selected, 1);
    EXPECT_EQ(MemberNames(node.Value("Properties")), (std::vector<std::string>{"a", "b"}));
    // ThreeRows reset the counter, so this is the second delete alone.
    EXPECT_EQ(undoSteps, 1);
    // With nothing selected the command changes no row and records no step.
    rows.Selected = -1;
    commands.Delete();
    EXPECT_EQ(rows.Rows.size(), 2u);
    EXPECT_EQ(undoSteps, 1);
}

TEST_F(PropertyCommandsTest, DuplicateAndMoves) {
    ThreeRows();
    rows.Selected = 0;
    commands.Duplicate();
    // The copy goes directly below its source under a free name and becomes the selected row, so
    // the moves that follow act on a1.
    EXPECT_EQ(Captions(rows), (std::vector<std::string>{"a", "a1", "b", "c"}));
    EXPECT_EQ(rows.Selected, 1);

    EXPECT_TRUE(commands.MoveDown());
    EXPECT_EQ(Captions(rows), (std::vector<std::string>{"a", "b", "a1", "c"}));
    EXPECT_EQ(rows.Selected, 2);
    EXPECT_TRUE(commands.MoveDown());
    EXPECT_EQ(Captions(rows), (std::vector<std::string>{"a", "b", "c", "a1"}));
    EXPECT_EQ(MemberNames(node.Value("Properties")), Captions(rows));
    // One step for the duplicate and one for each of the two moves.
    EXPECT_EQ(undoSteps, 3);
    // a1 is already last. A move that cannot happen returns false and records nothing, so the
    // final count is 3 + 1 for the one MoveUp that worked.
    EXPECT_FALSE(commands.MoveDown());
    EXPECT_TRUE(commands.MoveUp());
    EXPECT_EQ(Captions(rows), (std::vector<std::string>{"a", "b", "a1", "c"}));
    rows.Selected = 0;
    EXPECT_FALSE(commands.MoveUp());
    EXPECT_EQ(undoSteps, 4);
}

TEST_F(PropertyCommandsTest, ClipboardCopiesAndInsertsWithFreeNames) {
    ThreeRows();
    EXPECT_FALSE(commands.CanInsert());
    commands.CopyAll();
    // CopyAll appends to what is already copied, giving 3 + 3 = 6 rows; Copy below starts afresh
    // with one, and CopyPlus adds to it.
    commands.CopyAll();
    EXPECT_EQ(commands.CopiedPropertyRows.size(), 6u);
    rows.Selected = 1;
    commands.Copy();
    EXPECT_EQ(commands.CopiedPropertyRows.size(), 1u);
    rows.Selected = 2;
    commands.CopyPlus();
    ASSERT_EQ(commands.CopiedPropertyRows.size(), 2u);

    rows.Selected = 0;
    commands.Insert();
    // The rows go in below the selected one in the order they were copied. b and c are taken in
    // this list, so they arrive as b1 and c1.
    EXPECT_EQ(Captions(rows), (std::vector<std::string>{"a", "b1", "c1", "b", "c"}));
    // The last inserted row ends up selected: 0 + 2 inserted rows = 2.
    EXPECT_EQ(rows.Selected, 2);
    // The two steps match the two rows inserted by the one command.
    EXPECT_EQ(undoSteps, 2);

    PropertyRowList empty;
    // An empty list and an empty last callback: Insert has to work without a row to insert after
    // and without anyone to tell about the step.
    PropertyListCommands other{empty, dialogs, services, [this] { return &node; }, {}};
    other.CopiedPropertyRows = {Row("x"), Row("y"), Row("z")};
    other.Insert();
    EXPECT_EQ(Captions(empty), (std::vector<std::string>{"x", "y", "z"}));
}

TEST(PropertyRowsTest, UniqueNamesAndRowTexts) {
    PropertyRowList rows;
    // Only the captions matter to these checks, so the rows have no columns.
    for (const char* name : {"Speed", "Speed1", "Mode7", "Zero0"}) rows.Rows.push_back({name, {}});
    EXPECT_EQ(MakeUniquePropertyName(rows, "Free"), "Free");
    // Speed1 is taken as well, so the count goes on to 2.
    EXPECT_EQ(MakeUniquePropertyName(rows, "Speed"), "Speed2");
    // A number at the end of the name is counted up instead of getting another digit: Mode7 gives
    // Mode8, not Mode71.
    EXPECT_EQ(MakeUniquePropertyName(rows, "Mode7"), "Mode8");
    EXPECT_EQ(MakeUniquePropertyName(rows, "Zero0"), "Zero1");
    EXPECT_TRUE(rows.PropertyNameExists("Speed"));
    // The second argument names a row to leave out of the search, which lets an edited row keep
    // its own name.
    EXPECT_FALSE(rows.PropertyNameExists("Speed", 0));
    EXPECT_FALSE(rows.PropertyNameExists("speed"));

    PropertyRowText parts;
    // The text stops after the minimum. The missing maximum reads as empty and the missing edit
    // code as 1, and Join then writes all seven parts.
    ASSERT_TRUE(PropertyRowText::Split("n{:}c{:}combo{:}v{:}a,b{:}", parts));
    EXPECT_EQ(parts.Minimum, "a,b");
    EXPECT_EQ(parts.Maximum, "");
    EXPECT_EQ(parts.EditCode, 1);
    EXPECT_EQ(parts.Join(), "n{:}c{:}combo{:}v{:}a,b{:}{:}1");
    EXPECT_FALSE(PropertyRowText::Split("", parts));
}

TEST(PropertyTypesTest, EditCodesAndTypeWords) {
    for (int32_t code : {1, 2, 3, 4, 8, 16}) {
        // The 9 is a marker that makes it show if SplitEditCode leaves a value unset.
        int32_t editable = 9, view = 9;
        SplitEditCode(code, editable, view);
        EXPECT_EQ(MakeEditCode(editable, view), code);
    }
    int32_t editable = 0, view = 0;
    // 5 is not among the codes above and ends as not editable; in the other direction, view 3 has
    // no code and gives 0.
    SplitEditCode(5, editable, view);
    EXPECT_EQ(editable, 0);
    EXPECT_EQ(MakeEditCode(1, 3), 0);
    for (int32_t i = 0; i < kPropertyTypeCount; ++i) EXPECT_EQ(GetPropertyTypeIndex(PropertyTypeWord(i)), i);
    // The words are matched with regard to case, and an unknown one falls back to tdpInt32.
    EXPECT_EQ(GetPropertyTypeIndex("Double"), tdpInt32);
}

}  // namespace
}  // namespace qrv::drivercraft::testing
