/*
 * Exercises the logic behind the import wizard without any window: the entry check on the
 * templates, what steps 1 and 2 read out of a template, the popup items and buttons of step 3, and
 * the progress texts. Template texts pass through most of these tests, either written by
 * DefaultTemplate or spelled out as JSON to break one detail. Errors come back as a text, empty
 * when the step may open, or as an empty optional when a template cannot be used.
 */
#include "import/core/ImportWizard.h"

#include <gtest/gtest.h>

#include "config/PropertyList.h"
#include "import/core/ImportTemplate.h"
#include "server/import/core/ImportFixture.h"

namespace {

using namespace qrv::import;

TPlainTranslator translator;

// Writes the text with the same functions that fill and write templates elsewhere in these tests,
// so valid input follows any change in the format.
std::string DefaultTemplate(const std::vector<std::string>& further = {}) {
    qrv::config::TPropertyList values;
    FillDefaultTemplateValues(values, further);
    return WriteImportTemplateText("c", values, further);
}

TEST(ImportWizardEntry, TemplateListsThatRefuseTheWizard) {
    const std::string good = DefaultTemplate();
    std::string noIdent = good;
    // Replaces the seven characters of the key with its quotes, which keeps the JSON readable: the
    // template is refused for lacking IDENT, not for bad syntax.
    noIdent.replace(noIdent.find("\"IDENT\""), 7, "\"NAME\"");
    // The faulty template stands last, so checking the first entry alone would let this list pass.
    const std::vector<std::string> three{"a=" + good, "b=" + good, "c=" + noIdent};
    const std::vector<std::string> empty;
    const std::vector<std::string> emptyText{"a="};
    const std::vector<std::string> two{"a=" + good, "b=" + good};
    // A missing list and an empty one are different cases: the first says that no templates are
    // defined and adds the protocol, the second reports a template error.
    EXPECT_EQ(CheckWizardTemplates(nullptr, "Modbus", translator), "Шаблоны не определены-Modbus");
    EXPECT_EQ(CheckWizardTemplates(&empty, "Modbus", translator), "Ошибка в шаблоне");
    EXPECT_EQ(CheckWizardTemplates(&emptyText, "Modbus", translator), "Ошибка в шаблоне");
    EXPECT_EQ(CheckWizardTemplates(&three, "Modbus", translator), "Ошибка в шаблоне");
    EXPECT_EQ(CheckWizardTemplates(&two, "Modbus", translator), "");
}

TEST(ImportWizardEntry, AnEntryResetsOnlyItsOwnValues) {
    TImportWizardState state;
    state.ImportCsvPath = "/old.csv";
    state.TemplateFilePath = "/t.uit";
    state.ImportDelimiterText = ",";
    // The CSV path is cleared so that a result of an earlier pass is not taken for a new one,
    // while the template file and the delimiter survive from one entry to the next.
    state.ResetForEntry("P", "D", "{x}");
    EXPECT_EQ(state.ImportCsvPath, "");
    EXPECT_EQ(state.CurrentTemplateText, "{x}");
    EXPECT_EQ(state.DefaultTemplateEntry, "P={x}");
    EXPECT_EQ(state.TemplateFilePath, "/t.uit");
    EXPECT_EQ(state.ImportDelimiterText, ",");
}

TEST(ImportWizardStep1, TheTemplateAsShown) {
    std::string text = DefaultTemplate();
    auto shown = ReadShownTemplate(text, translator);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->Shown);
    ASSERT_EQ(shown->Rows.size(), 4u);
    EXPECT_EQ(shown->Rows[0], (TShownTemplateRow{"Идентификатор", "Name", "..."}));
    // A column with a fixed value shows " --- " in place of a field name and the value itself in
    // the last cell.
    EXPECT_EQ(shown->Rows[1], (TShownTemplateRow{"Тип данных", " --- ", "int16"}));
    EXPECT_EQ(shown->UseUtil, "false");

    const std::string scripted = R"({"Template":{"Name":"n","Comment":"c","UseUtil":"True","Properties":{
        "IDENT":{"IsField":"true","Field":"A","IsScript":"true","Script":"","IsValue":"false","Value":""}}}})";
    shown = ReadShownTemplate(scripted, translator);
    ASSERT_TRUE(shown);
    // The script is empty here, yet the row still says that a script is used: the flag decides,
    // not the text.
    EXPECT_EQ(shown->Rows.at(0).ScriptOrValue, "Скрипт");
    EXPECT_EQ(shown->UseUtil, "True") << "the caller's test is exact";

    const std::string noComment = R"({"Template":{"Name":"n","UseUtil":"true","Util":"u:cmd","Properties":{"idEnt":{}}}})";
    shown = ReadShownTemplate(noComment, translator);
    ASSERT_TRUE(shown);
    // Without a comment the template is not displayed, but its utility settings are still read, so
    // a caller can use them.
    EXPECT_FALSE(shown->Shown);
    EXPECT_EQ(shown->UseUtil, "true");
    EXPECT_EQ(shown->Util, "u:cmd");

    EXPECT_FALSE(ReadShownTemplate("{", translator));
    EXPECT_FALSE(ReadShownTemplate(R"({"Template":{}})", translator));
}

TEST(ImportWizardStep2, TemplateLoadCaptionsAndRefusal) {
    const std::string text = R"({"Template":{"Comment":"","Properties":{
        "idEnt":{"IsField":"true","Field":"Name","IsScript":"false","Script":"","IsValue":"false","Value":""},
        "DataType":{"IsField":"true","Field":"name","IsScript":"false","Script":"","IsValue":"false","Value":""},
        "Address":{"IsField":"false","Field":"","IsScript":"false","Script":"","IsValue":"true","Value":"1"}}}})";
    auto loaded = LoadStep2Template(text, translator);
    ASSERT_TRUE(loaded);
    // IDENT and DataType get their translated captions in any letter case, as "idEnt" shows;
    // further fields keep their own name.
    EXPECT_EQ(loaded->TagCaptions, (std::vector<std::string>{"Идентификатор", "Тип данных", "Address"}));
    EXPECT_EQ(loaded->CsvCaptions, (std::vector<std::string>{"Name", "name", "---"}));
    EXPECT_EQ(loaded->FurtherFields, std::vector<std::string>{"Address"});
    // "Name" and "name" count as the same field, which makes one duplicate. The "---" of Address
    // is no field and is not counted.
    EXPECT_EQ(loaded->DuplicateFieldCount, 1);

    std::string noComment = DefaultTemplate();
    noComment.replace(noComment.find("\"Comment\""), 9, "\"Remark\"");
    EXPECT_FALSE(LoadStep2Template(noComment, translator));
    // Both arguments can stop the step: here the default entry is good and the current template is
    // not.
    EXPECT_EQ(Step2OpeningError("P=" + DefaultTemplate(), noComment, translator), "Ошибка в шаблоне");
    // An empty entry means no template is defined, while "P=" has a name without a text and is a
    // template error.
    EXPECT_EQ(Step2OpeningError("", DefaultTemplate(), translator), "Шаблоны не определены");
    EXPECT_EQ(Step2OpeningError("P=", DefaultTemplate(), translator), "Ошибка в шаблоне");
    EXPECT_EQ(Step2OpeningError("P=" + DefaultTemplate(), DefaultTemplate(), translator), "");
}

TEST(ImportWizardStep3, PopupItemsAndButtonsByCategory) {
    EXPECT_EQ(Step3PopupItems("Teg"), (TStep3PopupItems{false, false, true, true}));
    EXPECT_EQ(Step3PopupItems("Device"), (TStep3PopupItems{true, true, false, false}));
    EXPECT_EQ(Step3PopupItems("SubDevice"), (TStep3PopupItems{false, true, true, true}));
    EXPECT_EQ(Step3PopupItems("Group"), (TStep3PopupItems{false, true, true, true}));
    // A bus takes none of the popup items, so the result equals a default-made value.
    EXPECT_EQ(Step3PopupItems("Bus"), TStep3PopupItems{});
    EXPECT_EQ(Step3ButtonStates("Group", true, false, 2, true), (TStep3Buttons{true, false, true, true, false, true, true}));
    EXPECT_EQ(Step3ButtonStates("Device", false, true, 0, false),
              (TStep3Buttons{false, true, false, false, true, true, false}));
    EXPECT_FALSE(Step3ButtonStates("Bus", false, false, 2, true).Move) << "a frame node takes no rows";
    EXPECT_FALSE(Step3ButtonStates("Main", false, false, 2, true).Move);
    EXPECT_FALSE(Step3ButtonStates("Teg", false, false, 2, true).Move);
    EXPECT_TRUE(Step3ButtonStates("Teg", false, false, 2, true).RenameDelete);
    // The marker {s} asks for a subdevice, which is accepted directly below a device but not
    // inside a group or another subdevice. Dots alone make groups and are not refused.
    EXPECT_TRUE(RefusesSubDeviceRow("A{s}b", "Group"));
    EXPECT_TRUE(RefusesSubDeviceRow("A{s}b", "SubDevice"));
    EXPECT_FALSE(RefusesSubDeviceRow("A{s}b", "Device"));
    EXPECT_FALSE(RefusesSubDeviceRow("A.b", "Group"));
}

TEST(ImportWizardProgress, TextsAndWidths) {
    EXPECT_EQ(ImportProgressCountText(0, translator), "Запуск импорта тегов");
    EXPECT_EQ(ImportProgressCountText(1000, translator), "Импортировано 1000 тегов");
    EXPECT_EQ(ImportProgressStepText("Загрузка файла", 1000, 200), "Загрузка файла (1000) 200");
    // The width counts characters, not bytes: the text has 20 letters and blanks but 38 bytes in
    // UTF-8, so the result is 20 * 16 + 40 = 360.
    EXPECT_EQ(ImportProgressPanelWidth("Запуск импорта тегов"), 20 * 16 + 40);
}

}  // namespace
