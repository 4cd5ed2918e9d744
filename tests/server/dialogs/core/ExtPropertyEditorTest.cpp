#include "dialogs/core/ExtPropertyEditor.h"

#include <gtest/gtest.h>

#include <deque>

#include "config/FieldSetters.h"
#include "dialogs/core/ExtPropertyEntry.h"
#include "server/config/FieldTestSupport.h"

namespace qrv::dialogs {
namespace {

using config::testing::IdentityTranslator;

struct TAnswer {
    std::string Name;
    std::string Description;
    int Code;
};

class ExtProperties : public ::testing::Test {
protected:
    ExtProperties() : grid(globals, translator), editor(element, grid) {
        element.AddLine("Category=Device");
        element.AddLine("NameInTree=Dev");
    }

    TChooseExtPropertyType Chooser() {
        return [this](std::string& name, std::string& description, const std::string& type) {
            preselected.push_back(type);
            if (answers.empty()) return -1;
            const TAnswer answer = answers.front();
            answers.pop_front();
            name = answer.Name;
            description = answer.Description;
            return answer.Code;
        };
    }
    TExtPropertyMessage Messages() {
        return [this](const std::string& text) { messages.push_back(text); };
    }
    void Add(const std::string& name, const std::string& description, int code) {
        answers.push_back({name, description, code});
        editor.btnAddClick(Chooser(), Messages());
    }

    IdentityTranslator translator;
    config::TPropertyGridGlobals globals;
    config::FieldSet grid;
    config::TPropertyList element;
    TExtPropertyEditor editor;
    std::deque<TAnswer> answers;
    std::vector<std::string> preselected;
    std::vector<std::string> messages;
};

TEST_F(ExtProperties, AnEmptyElementShowsTheRootWithNothingToEdit) {
    editor.FormShow();
    EXPECT_EQ(editor.Selected(), -1);
    EXPECT_FALSE(editor.EntryButtonsEnabled());
    EXPECT_EQ(editor.AttributesHeader(), "Атрибуты");
    EXPECT_TRUE(grid.Fields.empty());
    EXPECT_FALSE(editor.TimerEnabled());
}

TEST_F(ExtProperties, AddStoresTheNewEntryOfItsTypeAndSelectsIt) {
    editor.FormShow();
    Add("Pump", "Насос", 1);
    Add("Flag", "Флаг", 0);
    EXPECT_EQ(editor.WorkingCopy().Value("Property{:}0"), "Pump{:}Насос{:}Integer{:}0{:}0{:}100");
    EXPECT_EQ(editor.WorkingCopy().Value("Property{:}1"), "Flag{:}Флаг{:}TrueFalse{:}Ложь{:} {:} ");
    EXPECT_EQ(editor.Selected(), 1);
    EXPECT_EQ(editor.AttributesHeader(), "Описание: Флаг");
    EXPECT_EQ(config::FieldItem(grid, 0), "false");
    EXPECT_EQ(grid.Fields[0].Category, "Тип: TrueFalse");
    editor.Timer1Timer();
    EXPECT_EQ(editor.WorkingCopy().Value("Property{:}1"), "Flag{:}Флаг{:}TrueFalse{:}false{:} {:} ");
    EXPECT_EQ(element.Value("Property{:}0"), "");
}

TEST_F(ExtProperties, IntegerBoundsAreOrderedAndTheValueClampedByTheTimer) {
    editor.FormShow();
    Add("Pump", "Насос", 1);
    grid.SetFieldValue(1, "10");
    grid.SetFieldValue(2, "5");
    grid.SetFieldValue(0, "20");
    editor.Timer1Timer();
    EXPECT_EQ(editor.WorkingCopy().Value("Property{:}0"), "Pump{:}Насос{:}Integer{:}10{:}5{:}10");
}

TEST_F(ExtProperties, TextsLoseWhatWouldShiftTheFields) {
    editor.FormShow();
    Add(" Na{:}me\n ", "De\r\nsc", 3);
    EXPECT_EQ(editor.EntryNames(), (std::vector<std::string>{"Name"}));
    grid.SetFieldValue(0, "a\"b&c,d{:}e\nf");
    editor.Timer1Timer();
    EXPECT_EQ(editor.WorkingCopy().Value("Property{:}0"), "Name{:}Desc{:}String{:}abcdef{:} {:} ");
}

TEST_F(ExtProperties, NamesAreCheckedExactlyAndEmptyTextsAreAskedAgain) {
    editor.FormShow();
    Add("Pump", "Насос", 1);
    answers = {{"", "x", 1}, {"y", "", 1}, {"Pump", "d", 1}, {"pump", "d", 2}};
    editor.btnAddClick(Chooser(), Messages());
    EXPECT_EQ(messages, (std::vector<std::string>{"Не введено имя свойства", "Не введено описание свойства",
                                                  "Такое имя свойства уже есть"}));
    EXPECT_EQ(editor.EntryNames(), (std::vector<std::string>{"Pump", "pump"}));
    const size_t asked = preselected.size();
    answers = {{"x", "y", 0}};
    editor.btnAddClick(Chooser(), Messages());
    EXPECT_EQ(preselected.size(), asked + 1);
    EXPECT_EQ(preselected.back(), "");  // the first type each time
}

TEST_F(ExtProperties, EditToAnotherTypeResetsTheValuesAndTheSameTypeKeepsThem) {
    editor.FormShow();
    Add("Pump", "Насос", 1);
    grid.SetFieldValue(0, "42");
    answers = {{"Pump2", "Насос 2", 1}};
    editor.btnEditClick(Chooser(), Messages());
    EXPECT_EQ(preselected.back(), "Integer");
    EXPECT_EQ(editor.WorkingCopy().Value("Property{:}0"), "Pump2{:}Насос 2{:}Integer{:}42{:}0{:}100");
    answers = {{"Pump2", "Насос 2", 2}};
    editor.btnEditClick(Chooser(), Messages());
    EXPECT_EQ(editor.WorkingCopy().Value("Property{:}0"), "Pump2{:}Насос 2{:}Double{:}0{:}0{:}100");
    editor.btnEditClick(Chooser(), Messages());  // cancelled
    EXPECT_EQ(editor.WorkingCopy().Value("Property{:}0"), "Pump2{:}Насос 2{:}Double{:}0{:}0{:}100");
}

TEST_F(ExtProperties, DuplicateCountsOnFromATrailingNumber) {
    editor.FormShow();
    Add("Pump", "d", 1);
    editor.btnDoubleClick();
    EXPECT_EQ(editor.EntryNames(), (std::vector<std::string>{"Pump", "Pump1"}));
    Add("Pump3", "d", 1);
    editor.btnDoubleClick();
    EXPECT_EQ(editor.EntryNames(), (std::vector<std::string>{"Pump", "Pump1", "Pump3", "Pump4"}));
    EXPECT_EQ(editor.Selected(), 3);
}

TEST_F(ExtProperties, AHundredEntriesTakeNoMore) {
    for (int n = 0; n < 100; ++n) element.AddLine(ExtPropertyKey(n) + "=P" + std::to_string(n) + "{:}d{:}String{:} {:} {:} ");
    editor.FormShow();
    const config::TPropertyList full = editor.WorkingCopy();
    Add("New", "d", 1);
    editor.btnDoubleClick();
    EXPECT_EQ(editor.WorkingCopy(), full);
}

TEST_F(ExtProperties, SavingUntouchedRenumbersToTheEndAsOneMarkedChange) {
    element.AddLine("Property{:}5=B{:}d{:}Integer{:}1{:}0{:}100");
    element.AddLine("Enabled=true");
    element.AddLine("Property{:}2=A{:}d{:}BadType{:}1{:}0{:}100");
    editor.FormShow();
    EXPECT_EQ(editor.EntryNames(), (std::vector<std::string>{"A", "B"}));
    editor.SelectionChanged(0);  // the unknown type shows no rows
    EXPECT_TRUE(grid.Fields.empty());
    std::vector<std::string> calls;
    editor.Save({[&] { calls.push_back("before " + element.Value("Property{:}0")); },
                 [&] { calls.push_back("after " + element.Value("Property{:}0")); }});
    EXPECT_EQ(calls, (std::vector<std::string>{"before ", "after A{:}d{:}BadType{:}1{:}0{:}100"}));
    EXPECT_EQ(element.Lines(), (std::vector<std::string>{"Category=Device", "NameInTree=Dev", "Enabled=true",
                                                         "Property{:}0=A{:}d{:}BadType{:}1{:}0{:}100",
                                                         "Property{:}1=B{:}d{:}Integer{:}1{:}0{:}100"}));
    calls.clear();
    TExtPropertyEditor again(element, grid);
    again.FormShow();
    again.Save({[&] { calls.push_back("before"); }, {}});
    EXPECT_TRUE(calls.empty());
}

TEST_F(ExtProperties, AGridEditIsKeptBySaveWithoutATimerTick) {
    editor.FormShow();
    Add("Pump", "d", 1);
    grid.SetFieldValue(0, "7");
    editor.Save({});
    EXPECT_EQ(element.Value("Property{:}0"), "Pump{:}d{:}Integer{:}7{:}0{:}100");
}

TEST_F(ExtProperties, WithoutSaveTheElementStaysByteForByte) {
    element.AddLine("Property{:}3=A{:}d{:}Integer{:}1{:}0{:}100");
    const config::TPropertyList before = element;
    editor.FormShow();
    Add("B", "d", 0);
    editor.MoveSelected(-1);
    editor.btnDeleteClick();
    EXPECT_EQ(element, before);
}

TEST_F(ExtProperties, MovesExchangeNeighboursAndStopAtTheEnds) {
    editor.FormShow();
    Add("A", "d", 3);
    Add("B", "d", 3);
    EXPECT_FALSE(editor.MoveSelected(1));
    EXPECT_TRUE(editor.MoveSelected(-1));
    EXPECT_EQ(editor.EntryNames(), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(editor.Selected(), 0);
    EXPECT_FALSE(editor.MoveSelected(-1));
    editor.SelectionChanged(-1);
    editor.btnDeleteClick();
    EXPECT_EQ(editor.EntryNames().size(), 2u);
}

TEST_F(ExtProperties, APasswordIsShownMaskedAndNeverStored) {
    element.AddLine("Property{:}0=Key{:}d{:}Password{:}abc{:} {:} ");
    editor.FormShow();
    ASSERT_EQ(grid.Fields.size(), 1u);
    EXPECT_EQ(grid.FieldValueText(grid.Fields[0]), "***");
    editor.Timer1Timer();
    EXPECT_EQ(editor.WorkingCopy().Value("Property{:}0"), "Key{:}d{:}Password{:}abc{:} {:} ");
}

}  // namespace
}  // namespace qrv::dialogs
