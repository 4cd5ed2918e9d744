/*
 * Checks the additional fields that a device page builds from entries named Property{:}N. The
 * parts of an entry are divided by {:} and hold, from the second on, the caption, the type, the
 * value and two bounds. Show turns each usable entry into a grid field, and Store writes the
 * field's value back into the same entry. The tests pin down which entries are skipped or hidden,
 * and that their text survives a store unchanged.
 */
#include "PageTestSupport.h"

namespace qrv::config::testing {
namespace {

class ExtraPropertyFieldsTest : public PageTest {
protected:
    ExtraPropertyFieldsTest() { host.node = &node; }

    TPropertyList Device(std::vector<std::string> entries) {
        // The two intervals are there so that the page finds its required numbers and the tests
        // see only the effect of their own entries.
        TPropertyList list(
            {"Category=Device", "SubTypeDevice=X", "ReadingInterval=1", "BReadingInterval=0"});
        for (std::string& entry : entries) list.AddLine(std::move(entry));
        return list;
    }
    std::vector<std::string> ExtraCaptions() const {
        std::vector<std::string> names;
        for (const TField& field : grid.Fields)
            if (field.Category == "Дополнительные свойства") names.push_back(field.Name);
        return names;
    }

    TPropertyList node{{"Category=Bus", "TypeNode=PROGRAM"}};
};

TEST_F(ExtraPropertyFieldsTest, EntriesInNumberOrderWithTheirTypes) {
    // Entries are listed out of order on purpose. Sorting is by number, so 12 comes last, where
    // sorting as text would put it before 5. Entry 7 has an unknown type and entry 9 lacks its
    // value and bounds, so neither gets a field.
    TPropertyList device = Device({"Property{:}5=e{:}Five{:}String{:}text{:} {:} ",
                                   "Property{:}0=a{:}Zero{:}TrueFalse{:}Ложь{:} {:} ",
                                   "Property{:}1=b{:}One{:}Integer{:}abc{:}x{:}y",
                                   "Property{:}7=c{:}Seven{:}Unknown{:}1{:} {:} ",
                                   "Property{:}8=d{:}Eight{:}Double{:}2.5{:}1{:}3",
                                   "Property{:}9=short{:}Nine{:}String",
                                   "Property{:}12=p{:}Twelve{:}Password{:}pw{:} {:} "});
    Show(device);
    EXPECT_EQ(ExtraCaptions(),
              (std::vector<std::string>{"Zero", "One", "Five", "Eight", "Twelve"}));
    EXPECT_EQ(Shown("Zero"), "false");
    // "abc" is no integer and shows as 0; the bounds x and y give way to the range 0 to 100.
    EXPECT_EQ(Shown("One"), "0");
    EXPECT_EQ(Field("One").MinIntValue, 0);
    EXPECT_EQ(Field("One").MaxIntValue, 100);
    EXPECT_EQ(Field("Eight").DataType, dtExtended);
    EXPECT_EQ(Field("Twelve").DataType, dtChangePassword);

    Edit("Eight", "2.75");
    Store(device);
    EXPECT_EQ(device.Value("Property{:}0"), "a{:}Zero{:}TrueFalse{:}false{:} {:} ");
    // Only the value part is rewritten: abc becomes 0, while the unreadable bounds stay in the
    // text as they were.
    EXPECT_EQ(device.Value("Property{:}1"), "b{:}One{:}Integer{:}0{:}x{:}y");
    EXPECT_EQ(device.Value("Property{:}5"), "e{:}Five{:}String{:}text{:} {:} ");
    EXPECT_EQ(device.Value("Property{:}7"), "c{:}Seven{:}Unknown{:}1{:} {:} ");
    // A stored double gets six decimals, so 2.75 becomes 2.750000.
    EXPECT_EQ(device.Value("Property{:}8"), "d{:}Eight{:}Double{:}2.750000{:}1{:}3");
    EXPECT_EQ(device.Value("Property{:}9"), "short{:}Nine{:}String");
    EXPECT_EQ(device.Value("Property{:}12"), "p{:}Twelve{:}Password{:}pw{:} {:} ");
}

TEST_F(ExtraPropertyFieldsTest, StringBoundsBecomeBlanks) {
    TPropertyList device = Device({"Property{:}0=s{:}S{:}String{:}v{:}lo{:}hi"});
    Show(device);
    Store(device);
    // For a string both bounds are replaced with a single space, even when the user changed
    // nothing.
    EXPECT_EQ(device.Value("Property{:}0"), "s{:}S{:}String{:}v{:} {:} ");
}

TEST_F(ExtraPropertyFieldsTest, HideEntryHidesTheFollowingEntries) {
    // While its value is false, a PropertyHide entry hides as many following entries as its first
    // bound says: 2 covers A and B, and C stays visible.
    TPropertyList device = Device({"Property{:}0=h{:}Hide{:}PropertyHide{:}false{:}2{:} ",
                                   "Property{:}1=a{:}A{:}String{:}1{:} {:} ",
                                   "Property{:}2=b{:}B{:}String{:}2{:} {:} ",
                                   "Property{:}3=c{:}C{:}String{:}3{:} {:} "});
    Show(device);
    EXPECT_EQ(ExtraCaptions(), (std::vector<std::string>{"Hide", "C"}));
    Edit("C", "changed");
    Store(device);
    EXPECT_EQ(device.Value("Property{:}3"), "c{:}C{:}String{:}changed{:} {:} ");
    // A hidden entry has no field to store from and keeps its old text.
    EXPECT_EQ(device.Value("Property{:}1"), "a{:}A{:}String{:}1{:} {:} ");

    Edit("Hide", "true");
    Store(device);
    EXPECT_EQ(device.Value("Property{:}0"), "h{:}Hide{:}PropertyHide{:}true{:}2{:} ");
    EXPECT_EQ(ExtraCaptions(), (std::vector<std::string>{"Hide", "A", "B", "C"}));

    // A count of 50 with just one entry behind it hides that entry and stops at the end of the
    // list. The Russian word for false works like false.
    TPropertyList all = Device({"Property{:}0=h{:}Hide{:}PropertyHide{:}Ложь{:}50{:} ",
                                "Property{:}1=a{:}A{:}String{:}1{:} {:} "});
    Show(all);
    EXPECT_EQ(ExtraCaptions(), (std::vector<std::string>{"Hide"}));
    // Showing the same list a second time must not bring the hidden entry back.
    Show(all);
    EXPECT_EQ(ExtraCaptions(), (std::vector<std::string>{"Hide"}));
}

}  // namespace
}  // namespace qrv::config::testing
