/*
 * Feeds small property lists to LoadExtendedProperties and checks the typed entries it leaves in
 * device.ExtProperties. A line carries a number, then fields split by "{:}": name, a second field,
 * type word, value and further fields. The tests cover which lines become entries and in what
 * order, how long texts are cut, and what a value that cannot be read turns into. TDevice needs a
 * TCommNode, so the fixture declares node before device.
 */
#include "runtime/ExtendedProperties.h"

#include <gtest/gtest.h>

#include "core/CommNode.h"
#include "core/Device.h"
#include "RuntimeFixture.h"

namespace qrv {
namespace {

class ExtendedPropertiesTest : public testing::RuntimeTest {
protected:
    TCommNode node{Core};
    TDevice device{Devices, &node, nullptr};
};

TEST_F(ExtendedPropertiesTest, EntriesByNumberAndType) {
    const std::string longText(100, 'x');
    // Entries come out by number, not by line order: 99 stands first here but ends up last, at
    // index 6. The gap at 3 does not stop the load. Ten lines give seven entries, because 6 has an
    // unknown type word, 8 ends before its type, and 100 is past the last number taken.
    config::TPropertyList list({
        "Property{:}99=last{:}c{:}Integer{:}x{:}0{:}1",
        "Property{:}0=flag{:}c{:}TrueFalse{:}Истина{:}0{:}1",
        "Property{:}1=off{:}c{:}PropertyHide{:}TRUE{:}0{:}1",
        "Property{:}2=rate{:}c{:}Double{:}2.5{:}0{:}1",
        "Property{:}4=text{:}c{:}String{:}" + longText + "{:}0{:}1",
        "Property{:}5=key{:}c{:}Password{:}" + std::string(80, 'k') + "{:}0{:}1",
        "Property{:}6=odd{:}c{:}Color{:}red{:}0{:}1",
        "Property{:}7=count{:}c{:}Integer{:}-12{:}0{:}1",
        "Property{:}8=short{:}c",
        "Property{:}100=late{:}c{:}Integer{:}1{:}0{:}1",
    });
    LoadExtendedProperties(device, list);
    ASSERT_EQ(device.ExtProperties.size(), 7u);
    const auto& p = device.ExtProperties;
    EXPECT_EQ(p[0]->Name, u"flag");
    EXPECT_EQ(p[0]->Type, 0);
    EXPECT_TRUE(p[0]->Bool);
    EXPECT_EQ(p[1]->Type, 5);
    EXPECT_FALSE(p[1]->Bool);
    EXPECT_EQ(p[2]->Type, 2);
    EXPECT_DOUBLE_EQ(p[2]->Double, 2.5);
    EXPECT_EQ(p[3]->Type, 3);
    EXPECT_EQ(p[3]->Text, std::string(81, 'x'));
    EXPECT_EQ(p[4]->Type, 4);
    EXPECT_EQ(p[4]->Text, std::string(80, 'k'));
    EXPECT_EQ(p[5]->Type, 1);
    EXPECT_EQ(p[5]->Integer, -12);
    EXPECT_EQ(p[6]->Name, u"last");
    EXPECT_EQ(p[6]->Type, 1);
    EXPECT_EQ(p[6]->Integer, 0);
}

TEST_F(ExtendedPropertiesTest, TextsKeepTheirFirst81Characters) {
    const auto letters = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += "ж";
        return text;
    };
    // The limit of 81 counts characters, not bytes. "ж" takes two bytes in UTF-8, so 41 letters
    // are 82 bytes and still stay whole, while 82 letters lose one.
    const std::pair<std::string, std::string> cases[] = {
        {letters(41), letters(41)},
        {letters(81), letters(81)},
        {letters(82), letters(81)},
        {std::string(80, 'x') + "жж", std::string(80, 'x') + "ж"},
        {"", ""},
    };
    for (const auto& [text, kept] : cases) {
        device.ExtProperties.clear();
        LoadExtendedProperties(device,
                               config::TPropertyList({"Property{:}0=t{:}c{:}String{:}" + text}));
        ASSERT_EQ(device.ExtProperties.size(), 1u);
        EXPECT_EQ(device.ExtProperties[0]->Text, kept) << text;
    }
}

TEST_F(ExtendedPropertiesTest, ValuesThatDoNotReadGiveFalseOrZero) {
    const std::pair<std::string, std::string> cases[] = {
        {"TrueFalse", "True"}, {"TrueFalse", "true"}, {"TrueFalse", "TRUE"},
        {"TrueFalse", "1"},    {"TrueFalse", "Ложь"}, {"Integer", "2.5"},
        {"Integer", ""},       {"Double", "2,5"},     {"Double", "abc"},
    };
    for (const auto& [type, value] : cases) {
        device.ExtProperties.clear();
        LoadExtendedProperties(
            device, config::TPropertyList({"Property{:}0=p{:}c{:}" + type + "{:}" + value}));
        ASSERT_EQ(device.ExtProperties.size(), 1u);
        const TDEVICEPROPERTY& p = *device.ExtProperties[0];
        // Unlike "Истина", which the first test reads as true, "TRUE" and "1" give false.
        EXPECT_EQ(p.Bool, type == "TrueFalse" && (value == "True" || value == "true")) << value;
        EXPECT_EQ(p.Integer, 0) << value;
        EXPECT_EQ(p.Double, 0) << value;
    }
}

}  // namespace
}  // namespace qrv
