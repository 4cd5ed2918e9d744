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
    config::TPropertyList list({
        "Property{:}99=last{:}c{:}Integer{:}x{:}0{:}1",
        "Property{:}0=flag{:}c{:}TrueFalse{:}Истина{:}0{:}1",
        "Property{:}1=off{:}c{:}PropertyHide{:}TRUE{:}0{:}1",
        "Property{:}2=rate{:}c{:}Double{:}2.5{:}0{:}1",
        "Property{:}4=text{:}c{:}String{:}" + longText + "{:}0{:}1",
        "Property{:}5=key{:}c{:}Password{:}" + std::string(80, 'k') + "{:}0{:}1",
        "Property{:}6=odd{:}c{:}Color{:}red{:}0{:}1",
        "Property{:}7=count{:}c{:}Integer{:}-12{:}0{:}1",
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
    EXPECT_EQ(p[5]->Integer, -12);
    EXPECT_EQ(p[6]->Name, u"last");
    EXPECT_EQ(p[6]->Integer, 0);
}

TEST_F(ExtendedPropertiesTest, LongTextsAreNeverCutInsideACharacter) {
    // 40 two-byte letters and one more: 82 bytes, the 41st does not fit.
    std::string text;
    for (int i = 0; i < 41; ++i) text += "ж";
    LoadExtendedProperties(device,
                           config::TPropertyList({"Property{:}0=t{:}c{:}String{:}" + text}));
    ASSERT_EQ(device.ExtProperties.size(), 1u);
    EXPECT_EQ(device.ExtProperties[0]->Text.size(), 80u);
}

}  // namespace
}  // namespace qrv
