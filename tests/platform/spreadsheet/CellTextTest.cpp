// Texts of stored cell values and of the string escapes.
#include <gtest/gtest.h>

#include "spreadsheet/CellReference.h"
#include "spreadsheet/CellText.h"
#include "spreadsheet/SheetLocation.h"
#include "spreadsheet/XmlPart.h"

namespace {

using namespace spreadsheet;

// The stored text is read as a number and written anew, not passed through: "10.0" loses its empty
// fraction, "-0" its sign, and 1e20 comes back with a capital E, while fifteen digits stay plain.
TEST(CellText, NumbersAsTheSpreadsheetShowsThem) {
    const std::pair<const char*, const char*> cases[] = {
        {"10", "10"},     {"10.0", "10"},   {"-3", "-3"},       {"-0", "0"},          {"2.5", "2.5"},
        {"0.1", "0.1"},   {"1e20", "1E20"}, {"1.5E-5", "1.5E-5"}, {"123456789012345", "123456789012345"},
        {" 7 ", "7"},
    };
    for (const auto& [stored, shown] : cases) EXPECT_EQ(NumberText(stored), std::optional<std::string>(shown)) << stored;
    // C's own strtod would take "inf", "nan" and "0x10", so these have to be refused apart from
    // plain rubbish; "1e999" is well formed but too large for a double.
    for (const char* bad : {"", "abc", "1,5", "inf", "nan", "1e999", "0x10"})
        EXPECT_FALSE(NumberText(bad).has_value()) << bad;
}

TEST(CellText, EachTypeAndWhatCannotBeRead) {
    const std::vector<std::string> shared = {"zero", "one"};
    // The table holds two strings, so 1 is the last index a cell of type "s" may name.
    const auto text = [&](const char* type, const char* value, bool hasValue = true) {
        return StoredCellText(TStoredCell{1, type, value, hasValue}, shared);
    };
    EXPECT_EQ(text("s", "1"), "one");
    EXPECT_EQ(text("b", "1"), "True");
    EXPECT_EQ(text("b", "0"), "False");
    EXPECT_EQ(text("", "42"), "42");
    EXPECT_EQ(text("n", "4.25"), "4.25");
    EXPECT_EQ(text("str", "a_x000D_b"), "a\rb");
    EXPECT_EQ(text("inlineStr", "kept"), "kept");
    EXPECT_EQ(text("e", "#N/A"), "#N/A");
    // A cell that has no value reads as empty text, although an empty number on its own is refused
    // by NumberText.
    EXPECT_EQ(text("n", "", false), "");
    // No text at all, as distinct from the empty text of a blank cell: index 2 is one past the
    // table, and "q" is no known type.
    for (const auto& [type, value] : std::vector<std::pair<const char*, const char*>>{
             {"s", "2"}, {"s", "-1"}, {"s", "x"}, {"b", "2"}, {"n", "ten"}, {"q", "1"}})
        EXPECT_FALSE(text(type, value).has_value()) << type << " " << value;
}

TEST(CellText, EscapesUndone) {
    EXPECT_EQ(UndoStringEscapes("Line_x000D__x000A_Next"), "Line\r\nNext");
    // One pass only: _x005F_ becomes an underscore, and the "_x0041_" that it forms with what
    // follows is not undone again, or the result would be "A".
    EXPECT_EQ(UndoStringEscapes("_x005F_x0041_"), "_x0041_");
    EXPECT_EQ(UndoStringEscapes("_x0416_"), "\xD0\x96");
    // Two escapes make one character here: the surrogates D83D and DE00 join to U+1F600, written
    // as four bytes of UTF-8. A half without its partner, as in the next case, becomes U+FFFD.
    EXPECT_EQ(UndoStringEscapes("_xD83D__xDE00_"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(UndoStringEscapes("_xD83D_!"), "\xEF\xBF\xBD!");
    // Left as they are: G is no hex digit, three digits are too few, and the last one lacks its
    // leading underscore.
    EXPECT_EQ(UndoStringEscapes("_x12G4_ _x123_ x0041_"), "_x12G4_ _x123_ x0041_");
}

TEST(CellText, ReferencesWithinTheSheetLimits) {
    const auto at = [](const char* text) { return ParseCellReference(text); };
    ASSERT_TRUE(at("B12"));
    EXPECT_EQ(at("B12")->row, 12);
    EXPECT_EQ(at("B12")->column, 2);
    EXPECT_EQ(at("$AA$3")->column, 27);
    // The last cell of a sheet: X, F and D are 24, 6 and 4, so 24 * 676 + 6 * 26 + 4 = 16384.
    EXPECT_EQ(at("XFD1048576")->column, 16384);
    // XFE and row 1048577 are each one past the limit, and the long row number would overflow 32
    // bits if it were summed up unchecked.
    for (const char* bad : {"", "A", "12", "A0", "A01", "XFE1", "A1048577", "A-1", "A1B", "A99999999999"})
        EXPECT_FALSE(at(bad).has_value()) << bad;
    EXPECT_EQ(LastRowOfRange("A1:G5"), 5);
    EXPECT_EQ(LastRowOfRange("A1"), 1);
    // A range whose end lies above its start is refused, not turned round.
    EXPECT_FALSE(LastRowOfRange("A5:G1").has_value());
}

TEST(CellText, TargetsStayInsideThePackage) {
    EXPECT_EQ(ResolvePartName("xl/", "worksheets/sheet1.xml"), "xl/worksheets/sheet1.xml");
    EXPECT_EQ(ResolvePartName("xl/", "/xl/worksheets/sheet1.xml"), "xl/worksheets/sheet1.xml");
    // "." is dropped and ".." takes back the folder before it, so "a" leaves no trace. From "xl/"
    // one ".." reaches the root of the package; a second one has nowhere to go and gives no name.
    EXPECT_EQ(ResolvePartName("xl/", "./a/../worksheets/s.xml"), "xl/worksheets/s.xml");
    EXPECT_EQ(ResolvePartName("xl/", "../x.xml"), "x.xml");
    EXPECT_FALSE(ResolvePartName("xl/", "../../x.xml").has_value());
    EXPECT_FALSE(ResolvePartName("xl/", "/").has_value());
}

std::string Repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

TEST(CellText, DeepNestingIsRefusedByTheParser) {
    using Kind = spreadsheet::TWorkbookFaultKind;
    // The root counts as a level and as an element: 63 levels under a root make the 64 allowed,
    // and 99999 children with their root make the 100000 allowed. Depth is what is open at one
    // time, so siblings do not add up. The unclosed elements have to be reported as too deep,
    // which is reached long before their missing end.
    const struct {
        const char* what;
        std::string xml;
        Kind fault;  // None: read
    } cases[] = {
        {"open elements", Repeated("<a>", 100000), Kind::PartTooDeep},
        {"64 levels", Repeated("<a>", 64) + Repeated("</a>", 64), Kind::None},
        {"65 levels", Repeated("<a>", 65) + Repeated("</a>", 65), Kind::PartTooDeep},
        {"63 levels under a root", "<r>" + Repeated("<a>", 63) + Repeated("</a>", 63) + "</r>", Kind::None},
        {"64 levels under a root", "<r>" + Repeated("<a>", 64) + Repeated("</a>", 64) + "</r>", Kind::PartTooDeep},
        {"siblings of 40 levels each",
         "<r>" + Repeated(Repeated("<a>", 40) + Repeated("</a>", 40), 2) + "</r>", Kind::None},
        {"inside an unknown declaration", "<?x " + Repeated("<a>", 50000) + "?><worksheet/>", Kind::None},
        {"behind stray end tags", Repeated("</z>", 2000) + Repeated("<b>", 2000) + Repeated("</b>", 2000),
         Kind::PartNotWellFormed},
        {"behind a closed root", "<r/>" + Repeated("<b>", 2000) + Repeated("</b>", 2000), Kind::PartNotWellFormed},
        {"markup in comments and sections", "<a><!-- <b><b><b> --><c x=\">\"/><![CDATA[<d><d>]]></a>", Kind::None},
        {"as many elements as a part may hold", "<r>" + Repeated("<a/>", 99999) + "</r>", Kind::None},
        {"one more", "<r>" + Repeated("<a/>", 100000) + "</r>", Kind::PartTooManyElements},
    };
    for (const auto& c : cases) {
        // Made anew for each case, so a kind left by the case before cannot pass for this one's.
        spreadsheet::TWorkbookFault fault;
        const auto document = ParseXmlPart(c.xml, "part", fault);
        if (c.fault == Kind::None) {
            EXPECT_NE(document, nullptr) << c.what << ": " << int(fault.kind);
        } else {
            EXPECT_EQ(document, nullptr) << c.what;
            EXPECT_EQ(fault.kind, c.fault) << c.what;
            EXPECT_EQ(fault.part, "part") << c.what;
        }
    }
}

TEST(CellText, ThePartIsReadAsItsElementsAndTexts) {
    spreadsheet::TWorkbookFault fault;
    const auto document = ParseXmlPart(
        "<?xml version=\"1.0\"?><x:r a=\"1&amp;2\"><t> a &lt; <![CDATA[<b>]]></t><!--c--><u/></x:r>", "part", fault);
    ASSERT_NE(document, nullptr) << int(fault.kind);
    const TiXmlElement& root = *document->RootElement();
    EXPECT_EQ(LocalName(root), "r");
    EXPECT_STREQ(root.Value(), "x:r");
    EXPECT_STREQ(root.Attribute("a"), "1&2");
    ASSERT_NE(FirstChild(root, "t"), nullptr);
    // Entity, plain text and CDATA section have to arrive as one text node with the spaces kept,
    // since only the first child is looked at.
    const TiXmlNode* text = FirstChild(root, "t")->FirstChild();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->Value(), " a < <b>");
    EXPECT_NE(FirstChild(root, "u"), nullptr);
}

}  // namespace
