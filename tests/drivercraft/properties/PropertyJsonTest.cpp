// The Properties text of a node rebuilt from the rows and the rows filled
// from a text.
#include "properties/PropertyJson.h"

#include <gtest/gtest.h>

#include "PropertyTestSupport.h"
#include "model/NumberTexts.h"
#include "properties/PropertyTypes.h"

namespace qrv::drivercraft::testing {
namespace {

// Runs both directions over one list of rows: Store turns rows into the node's text, Filled turns
// a description into a row.
class PropertyJsonTest : public ::testing::Test {
protected:
    // The text returned is also what the node then holds under Properties.
    std::string Store() { return StorePropertyList(rows, node, services); }
    PropertyRow Row(const std::string& name, const std::string& type, const std::string& value,
                    const std::string& minimum = "", const std::string& maximum = "", bool editable = true,
                    int view = 0) {
        return MakeRow(services, name, type, value, minimum, maximum, editable, view);
    }
    // The row of one description read from a text of that member alone.
    PropertyRow Filled(const std::string& member) {
        // Starts from an empty list, so the row returned can only come from this text. A
        // description that yields no row gives a default PropertyRow, which the tests compare
        // against.
        rows.Clear();
        FillPropertyList(rows, services, "{\"properties\":{\"P\":{" + member + "}}}");
        return rows.Rows.empty() ? PropertyRow() : rows.Rows[0];
    }

    RecordingMessages messages;
    ProgramServices services{nullptr, &messages};
    PropertyRowList rows;
    // The second key is there to show that storing leaves the node's other keys alone.
    config::TPropertyList node{{"Category=Tag", "NameInTree=T"}};
};

TEST_F(PropertyJsonTest, StoredMembersByType) {
    struct Case {
        PropertyRow row;
        std::string json;
    };
    // The end shared by the expected members, closing brace included: the comment NO, editable,
    // and shown nowhere, as Row makes them by default.
    const std::string flags = R"(,"description":"NO","visible":"true","_visr_":"false","_visar_":"false"})";
    // Numbers that cannot be read or do not fit become 0: "abc" as an int32 maximum, and for
    // uint32 both -1 and 4294967296, one past the largest value. Numeric types repeat the minimum
    // in comboval. A bool is stored as a combo of "true,false", with 1 and 7 read as true and
    // "abc" as false. Real limits are rewritten in the shortest form, so -0.000001 becomes -1E-6.
    // A combo keeps its items in comboval and loses its maximum "9", while combodata keeps its
    // maximum; a password keeps its minimum only.
    const Case cases[] = {
        {Row("P", "int32", "12", "-5", "abc"),
         R"("P":{"type":"int32","inival":"12","minval":"-5","maxval":"0","comboval":"-5")" + flags},
        {Row("P", "bool", "1"),
         R"("P":{"type":"combo","inival":"true","minval":"0","maxval":"0","comboval":"true,false")" + flags},
        {Row("P", "bool", "abc"),
         R"("P":{"type":"combo","inival":"false","minval":"0","maxval":"0","comboval":"true,false")" + flags},
        {Row("P", "bool", "7"),
         R"("P":{"type":"combo","inival":"true","minval":"0","maxval":"0","comboval":"true,false")" + flags},
        {Row("P", "uint32", "4000000000", "-1", "4294967296"),
         R"("P":{"type":"uint32","inival":"4000000000","minval":"0","maxval":"0","comboval":"0")" + flags},
        {Row("P", "float", "1E20", "", "2.5"),
         R"("P":{"type":"float","inival":"1E20","minval":"0","maxval":"2.5","comboval":"0")" + flags},
        {Row("P", "double", "True", "-0.000001", "1.5e300"),
         R"("P":{"type":"double","inival":"1","minval":"-1E-6","maxval":"1.5E300","comboval":"-1E-6")" + flags},
        {Row("P", "string", " a b "),
         R"("P":{"type":"string","inival":" a b ","minval":"0","maxval":"0","comboval":"0")" + flags},
        {Row("P", "combo", "x", "x,y", "9"),
         R"("P":{"type":"combo","inival":"x","minval":"0","maxval":"0","comboval":"x,y")" + flags},
        {Row("P", "combodata", "x", "x,y", "int32$none$none"),
         R"("P":{"type":"combodata","inival":"x","minval":"0","maxval":"int32$none$none","comboval":"x,y")" + flags},
        {Row("P", "password", "secret", "1", "9"),
         R"("P":{"type":"password","inival":"secret","minval":"1","maxval":"0","comboval":"0")" + flags},
    };
    for (const Case& c : cases) {
        // Each case replaces the whole list, so every case can use the name P.
        rows.Rows = {c.row};
        EXPECT_EQ(MemberJson(Store(), "P"), c.json) << c.row.At(ColumnType) << " " << c.row.At(ColumnValue);
    }
}

TEST_F(PropertyJsonTest, EditCodesGiveTheThreeFlags) {
    // "visible" carries whether the row is editable, not whether it is shown. View 1 sets _visr_
    // and view 2 sets _visar_, and both combine freely with the editable flag.
    const std::pair<PropertyRow, std::string> cases[] = {
        {Row("P", "string", "", "", "", true, 0), R"("visible":"true","_visr_":"false","_visar_":"false")"},
        {Row("P", "string", "", "", "", false, 0), R"("visible":"false","_visr_":"false","_visar_":"false")"},
        {Row("P", "string", "", "", "", true, 1), R"("visible":"true","_visr_":"true","_visar_":"false")"},
        {Row("P", "string", "", "", "", false, 1), R"("visible":"false","_visr_":"true","_visar_":"false")"},
        {Row("P", "string", "", "", "", true, 2), R"("visible":"true","_visr_":"false","_visar_":"true")"},
        {Row("P", "string", "", "", "", false, 2), R"("visible":"false","_visr_":"false","_visar_":"true")"},
    };
    for (const auto& [row, flags] : cases) {
        rows.Rows = {row};
        // Looks for the flags as one run of text, so their order in the member is checked too.
        EXPECT_NE(MemberJson(Store(), "P").find(flags), std::string::npos) << flags;
    }
}

TEST_F(PropertyJsonTest, RowOrderUnknownTypesAndTheNodeKey) {
    // int64 is not a known type, so X is left out of the text; B before A shows that members
    // follow the rows and are not sorted.
    rows.Rows = {Row("B", "int32", "1"), Row("X", "int64", "1"), Row("A", "string", "a")};
    const std::string text = Store();
    EXPECT_EQ(MemberNames(text), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(node.Value("Properties"), text);
    EXPECT_EQ(node.Value("NameInTree"), "T");
    EXPECT_NE(text.find('\n'), std::string::npos) << "stored formatted";

    rows.Clear();
    // An empty list still stores an object with an empty "properties" member. That differs from an
    // empty text: filling from the object clears the list, filling from "" leaves it as it was.
    EXPECT_TRUE(MemberNames(Store()).empty());
    EXPECT_NE(node.Value("Properties").find("properties"), std::string::npos);
}

TEST_F(PropertyJsonTest, StoredRowsComeBackAsTheyWereShown) {
    // The float's minimum is above its maximum on purpose; neither storing nor filling compares
    // the two. 4294967295 is the largest uint32 and has to survive.
    rows.Rows = {Row("F", "float", "1E20", "2.5", "-1E-7"), Row("U", "uint32", "4000000000", "0", "4294967295"),
                 Row("B", "bool", "1"), Row("S", "string", "auto", "", "", false, 1)};
    // Store runs as an argument, so the text is complete before filling replaces the rows it was
    // made from.
    FillPropertyList(rows, services, Store());
    ASSERT_EQ(rows.Rows.size(), 4u);
    EXPECT_EQ(rows.Rows[0], Row("F", "float", "1E20", "2.5", "-1E-7"));
    EXPECT_EQ(rows.Rows[1], Row("U", "uint32", "4000000000", "0", "4294967295"));
    // The bool comes back as a combo, because that is how it was stored, with its value "1" now
    // "true".
    EXPECT_EQ(rows.Rows[2], Row("B", "combo", "true", "true,false", ""));
    EXPECT_EQ(rows.Rows[3], Row("S", "string", "auto", "", "", false, 1));
    // A second store of what was filled gives the same text.
    const std::string first = node.Value("Properties");
    // The changes made by the first pass are settled: storing a combo with "true" writes what
    // storing the bool with "1" wrote.
    EXPECT_EQ(Store(), first);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PropertyJsonTest, FillingReadsEveryKindOfDescription) {
    const std::string tail = R"(,"description":"d","visible":"true","_visr_":"false","_visar_":"false")";
    struct Case {
        std::string member;
        PropertyRow row;
    };
    // "Double" is recognised in spite of its capital, and the row keeps that spelling. An
    // unreadable "x" or "abc" limit becomes 0. A bool ignores its limits 5 and 6 and shows zeros,
    // while a string and a password show none. Combodata takes its minimum column from comboval
    // and its maximum column from maxval.
    const Case cases[] = {
        {R"("type":"Double","inival":"1","minval":"-2.5","maxval":"x","comboval":"0")" + tail,
         Row("P", "Double", "1", "-2.5", "0")},
        {R"("type":"bool","inival":"true","minval":"5","maxval":"6","comboval":"0")" + tail,
         Row("P", "bool", "true", "0", "0")},
        {R"("type":"string","inival":"s","minval":"0","maxval":"0","comboval":"0")" + tail,
         Row("P", "string", "s", "", "")},
        {R"("type":"password","inival":"s","minval":"7","maxval":"0","comboval":"0")" + tail,
         Row("P", "password", "s", "", "")},
        {R"("type":"combodata","inival":"a","minval":"0","maxval":"bool$none$none","comboval":"a")" + tail,
         Row("P", "combodata", "a", "a", "bool$none$none")},
        {R"("type":"int32","inival":"3","minval":"abc","maxval":"10","comboval":"0")" + tail,
         Row("P", "int32", "3", "0", "10")},
    };
    for (const Case& c : cases) {
        PropertyRow row = c.row;
        // The descriptions above carry the comment "d", whereas Row fills in NO.
        row.SubItems[ColumnComment] = "d";
        EXPECT_EQ(Filled(c.member), row) << c.member;
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PropertyJsonTest, FillingEdgeCases) {
    rows.Rows = {Row("Kept", "int32", "1")};
    // An empty text leaves the list untouched, unlike the texts below, which all clear it.
    FillPropertyList(rows, services, "");
    EXPECT_EQ(Captions(rows), (std::vector<std::string>{"Kept"}));
    FillPropertyList(rows, services, R"({"properties":{}})");
    EXPECT_TRUE(rows.Rows.empty());
    rows.Rows = {Row("Kept", "int32", "1")};
    // A text that is not JSON and one without "properties" both empty the list, and neither raises
    // a message, as the check further down shows.
    for (const char* text : {"no json", R"({"other":{}})"}) {
        FillPropertyList(rows, services, text);
        // The row has to be put back only once: after the first text the list is already empty,
        // and the second must keep it so.
        EXPECT_TRUE(rows.Rows.empty()) << text;
    }

    // No flags: editable and not shown; an unknown type no row.
    const PropertyRow plain = Filled(R"("type":"int32","inival":"1","minval":"0","maxval":"2","comboval":"0","description":"d")");
    EXPECT_EQ(plain.At(ColumnEdit), "Разрешено");
    EXPECT_EQ(plain.At(ColumnView), "Не отображать");
    EXPECT_EQ(Filled(R"("type":"int64","inival":"1","minval":"0","maxval":"2","comboval":"0","description":"d")"),
              PropertyRow());
    EXPECT_TRUE(messages.shown.empty());

    const PropertyRow missing = Filled(R"("type":"combo","inival":"x","minval":"0","maxval":"0","description":"d")");
    // One missing comboval gives the same message twice.
    EXPECT_EQ(messages.shown, (std::vector<std::string>(2, "В свойствах  обнаружена ошибка")));
    // Without items the minimum column keeps the plain minval. The value was still taken over, but
    // the comment stays empty although the description has one.
    EXPECT_EQ(missing.At(ColumnMinimum), "0");
    EXPECT_EQ(missing.At(ColumnComment), "");
    EXPECT_EQ(missing.At(ColumnValue), "x");
}

TEST_F(PropertyJsonTest, FlagsAreReadWithoutRegardToCase) {
    // Both the keys and the flag words vary in case. FALSE must still switch editing off, and True
    // in _visar_ must select the address view.
    const PropertyRow row = Filled(
        R"("TYPE":"string","inival":"","minval":"0","maxval":"0","comboval":"0","description":"",)"
        R"("visible":"FALSE","_VISR_":"False","_visar_":"True")");
    EXPECT_EQ(row.At(ColumnEdit), "Запрещено");
    EXPECT_EQ(row.At(ColumnView), "В адресе");
}

TEST_F(PropertyJsonTest, ParseDecimalTextTakesTheWholeNumber) {
    // The text has to be a number to its end: "12abc" gives 0, not 12, and a decimal comma gives 0
    // as well. "True" with a capital is the one word worth 1; "true" gives 0. "inf" is refused
    // too.
    const std::pair<std::string, double> cases[] = {
        {"", 0},      {"True", 1},   {"False", 0}, {"true", 0},     {"2.5", 2.5},  {"-2.5", -2.5},
        {"+3", 3},    {"1E20", 1e20}, {"1e-7", 1e-7}, {"12abc", 0},  {"inf", 0},    {"1,5", 0},
    };
    for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(ParseDecimalText(text), value) << text;
}

TEST_F(PropertyJsonTest, DevicePropertyNodesForKnownTypes) {
    DK::XML_N parent("devproperties");
    // The descriptions have no limits and no flags, so a node must come out without them.
    AddDevicePropertyNodes(services,
                           R"({"properties":{"A":{"type":"combo","inival":"","comboval":"","description":""},)"
                           R"("B":{"type":"int64","inival":"","comboval":"","description":""},)"
                           R"("C":{"type":"PASSWORD","inival":"","comboval":"","description":""}}})",
                           parent);
    // The int64 member gets no node and leaves no gap, so C follows A directly. "PASSWORD" is
    // recognised whatever its case.
    ASSERT_EQ(parent.ChildCount(), 2u);
    EXPECT_EQ(parent.GetChild(0)->Name(), "devprop");
    EXPECT_EQ(parent.GetChild(0)->GetAttribute("name"), "A");
    EXPECT_EQ(parent.GetChild(1)->GetAttribute("name"), "C");
}

TEST(GeneralNumberText, ShortestFormWithExponentAtTheEdges) {
    // Plain digits are used from 0.00001 up to 15 digits before the point; 0.000001 and 1e15 are
    // the first values on either side to get an exponent. The exponent has no plus sign and no
    // padding, and one third is cut to 15 digits.
    const std::pair<double, std::string> cases[] = {
        {0, "0"},          {2.5, "2.5"},     {-2.5, "-2.5"},           {0.1, "0.1"},
        {1e20, "1E20"},    {1e15, "1E15"},   {123456789012345, "123456789012345"},
        {0.00001, "0.00001"}, {0.000001, "1E-6"}, {-1.5e-7, "-1.5E-7"}, {1.0 / 3, "0.333333333333333"},
        {4000000000, "4000000000"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(FormatGeneralNumber(value), text) << text;
}

}  // namespace
}  // namespace qrv::drivercraft::testing
