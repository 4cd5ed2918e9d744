// The import-template editor's working list, text, rows and script values.
#include <gtest/gtest.h>

#include "config/TemplateWorkList.h"
#include "model/Dkutils.h"
#include "templates/TemplateEditorLogic.h"

namespace qrv::drivercraft {
namespace {

// Checks the editor's logic without a window: template text is loaded into a working list of
// string values, the list is shown as grid rows, and edited rows are read back into it. One
// attribute, Address, is set up before each test, and each logic object is built from it and
// starts with default values. Reading rows back may rebuild the row list, so tests look rows up
// again by index after each read.
class TemplateLogic : public ::testing::Test {
protected:
    TemplateLogic() {
        DK::XML_N* prop = attributes.AddChild("prop");
        prop->SetAttribute("name", "Address");
        prop->SetAttribute("comment", "Адрес");
    }
    std::string RowName(const TFieldList& fields, size_t row) { return fields.at(row).Name; }
    // Hands out the row's choice index by reference, so a test can assign it as a user's pick
    // would. A row that holds text instead makes std::get throw, which fails the test rather than
    // changing the wrong row.
    int32_t& Choice(TFieldList& fields, size_t row) { return std::get<int32_t>(fields.at(row).Data); }

    ProgramServices services;
    DK::XML_N attributes{"properties"};
};

TEST_F(TemplateLogic, DefaultsAndTextRoundTrip) {
    TemplateEditorLogic logic(services, attributes);
    EXPECT_EQ(logic.WorkList().Count(), 30u);
    EXPECT_EQ(logic.WorkList().Value("COMMENT_Value"), " ");
    EXPECT_EQ(logic.WorkList().Value("Address_Field"), "Address");
    EXPECT_EQ(DecodeText64(logic.WorkList().Value("ACCESS_Script")),
              "--ACCESS \r\n" + config::DefaultConversionScript());
    logic.Name = "Tag1";
    logic.Comment = "Счётчик";
    logic.WorkList().SetValue("DATATYPE_Value", "float");
    const std::string text = logic.BuildTemplateText();
    // Key order is part of the text format here: the general members precede the properties, and
    // the built-in COMMENT precedes the attribute Address.
    EXPECT_LT(text.find("\"Name\""), text.find("\"UseUtil\""));
    EXPECT_LT(text.find("\"COMMENT\""), text.find("\"Address\""));

    TemplateEditorLogic back(services, attributes);
    back.LoadTemplateText(text);
    EXPECT_EQ(back.Name, "Tag1");
    EXPECT_EQ(back.Comment, "Счётчик");
    EXPECT_FALSE(back.UseUtil);
    EXPECT_EQ(back.WorkList(), logic.WorkList());

    // Text with no Properties object is refused as a whole, so even its readable Name "x" does not
    // replace "kept". Text that is not JSON changes nothing either.
    TemplateEditorLogic untouched(services, attributes);
    untouched.Name = "kept";
    untouched.LoadTemplateText("{\"Template\":{\"Name\":\"x\"}}");
    untouched.LoadTemplateText("no json");
    EXPECT_EQ(untouched.Name, "kept");
    EXPECT_EQ(untouched.WorkList(), TemplateEditorLogic(services, attributes).WorkList());
}

TEST_F(TemplateLogic, LoadedLowerCaseSwitchStaysOnAcrossReadBacks) {
    TemplateEditorLogic logic(services, attributes);
    // The switch is stored as "true" while the list's own word is "True". Loading must bring it to
    // the list's spelling, or the choice row would show it as off and the first read-back would
    // store that.
    logic.LoadTemplateText(
        R"({"Template":{"Properties":{"DATATYPE":{"IsField":"true","Field":"Type","IsScript":"false","Script":"","IsValue":"True","Value":"int16"}}}})");
    TFieldList fields;
    logic.BuildTemplateRows(fields);
    EXPECT_EQ(logic.WorkList().Value("DATATYPE_IsField"), "True");
    ASSERT_EQ(RowName(fields, 3), "Поле CSV файла");
    // The rows were just built from the list, so both reads must report no switch change and leave
    // the list as it was.
    for (int pass = 0; pass < 2; ++pass) EXPECT_FALSE(logic.ReadTemplateRows(fields));
    EXPECT_EQ(logic.WorkList().Value("DATATYPE_IsField"), "True");
    EXPECT_EQ(logic.WorkList().Value("DATATYPE_Field"), "Type");
}

TEST_F(TemplateLogic, SwitchChangeRebuildsAndEmptyFixedValueIsABlank) {
    TemplateEditorLogic logic(services, attributes);
    TFieldList fields;
    logic.BuildTemplateRows(fields);
    // IDENT: field, script switch; DATATYPE: switch, value; ACCESS: switch, value; COMMENT: switch, value; Address.
    ASSERT_EQ(fields.size(), 10u);
    EXPECT_EQ(fields[8].Category, "Адрес (Address )");
    // Row 7 is the COMMENT value, after two rows each for IDENT, DATATYPE and ACCESS and the
    // COMMENT switch. Its empty text is stored as one blank, and since no switch moved the rows
    // are kept.
    std::get<std::string>(fields[7].Data).clear();
    EXPECT_FALSE(logic.ReadTemplateRows(fields));
    EXPECT_EQ(logic.WorkList().Value("COMMENT_Value"), " ");

    Choice(fields, 2) = 1;  // DATATYPE from a CSV column
    EXPECT_TRUE(logic.ReadTemplateRows(fields));
    // The DATATYPE value row gives way to a column row and a script switch, so 10 rows become 11
    // and the script switch is row 4. Turning that on puts the script itself at row 5.
    EXPECT_EQ(fields.size(), 11u);
    EXPECT_EQ(RowName(fields, 3), "Поле CSV файла");
    Choice(fields, 4) = 1;  // with a script
    EXPECT_TRUE(logic.ReadTemplateRows(fields));
    EXPECT_EQ(fields[5].DataType, dtEditScript);
}

TEST_F(TemplateLogic, ScriptHeaderComesOffOnlyWhenItIsOne) {
    TemplateEditorLogic logic(services, attributes);
    logic.WorkList().SetValue("DATATYPE_Field", "Type");
    // A stored script is encoded text followed by a plain tail from "{:::}" on, so the header can
    // be removed only by decoding the first part and encoding it again.
    const std::string stored = EncodeText64("--DATATYPE \r\nreturn 1\r\n") + "{:::}3,4";
    const TemplateEditorLogic::ScriptParts parts = logic.SplitScript(stored);
    EXPECT_EQ(parts.Header, "DATATYPE ");
    EXPECT_EQ(parts.CsvField, "Type");
    EXPECT_EQ(parts.Body, EncodeText64("return 1\r\n") + "{:::}3,4");
    ASSERT_FALSE(parts.Attributes.empty());
    EXPECT_EQ(parts.Attributes.front(), "DATATYPE ");
    // The header returns in front of the edited body, while the tail comes from the edited text:
    // "{:::}5" replaces "{:::}3,4".
    EXPECT_EQ(TemplateEditorLogic::PutBackScript(parts, EncodeText64("return 2\r\n") + "{:::}5"),
              EncodeText64("--DATATYPE \r\nreturn 2\r\n") + "{:::}5");

    // The first line is code and not a "--" header, so nothing is cut off and putting the body
    // back gives the same text.
    const std::string own = EncodeText64("local x = 1\r\nreturn x\r\n");
    const TemplateEditorLogic::ScriptParts plain = logic.SplitScript(own);
    EXPECT_EQ(plain.Header, "");
    EXPECT_EQ(TemplateEditorLogic::PutBackScript(plain, plain.Body), own);
}

}  // namespace
}  // namespace qrv::drivercraft
