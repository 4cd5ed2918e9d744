// The number texts and readings of the library do not follow the process
// locale: the same tables under a Russian locale, whose decimal separator is
// a comma.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

#include "NumberTextCases.h"
#include "ValueCases.h"

using namespace qrvtest;

namespace {

// The locale is compiled into the build tree (QRV_TEST_LOCALE_DIR), so
// nothing is installed on the machine.
class RussianLocale : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("LOCPATH", QRV_TEST_LOCALE_DIR, 1);
        ASSERT_NE(std::setlocale(LC_ALL, "ru_RU.UTF-8"), nullptr) << "no ru_RU.UTF-8 in " QRV_TEST_LOCALE_DIR;
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    }
    void TearDown() override {
        std::setlocale(LC_ALL, "C");
        unsetenv("LOCPATH");
    }
};

}  // namespace

TEST_F(RussianLocale, TheLocaleItselfWouldUseCommas) {
    char text[16];
    std::snprintf(text, sizeof text, "%f", 2.5);
    EXPECT_STREQ(text, "2,500000");
    EXPECT_EQ(std::atof("2.5"), 2.0);
}

TEST_F(RussianLocale, SetterTextsAreTheSame) {
    Record plugin = NewRecord();
    for (const SetterCase& c : SetterCases())
        for (size_t i = 0; i < kAllTypes.size(); ++i) {
            OpcQX_tag_t* tag = OwnedTag(plugin.get(), kAllTypes[i]);
            c.set(tag);
            EXPECT_EQ(Take(qrv_getTagAsString(tag)), c.text[i]) << c.name << ", type " << kAllTypes[i];
        }
}

TEST_F(RussianLocale, TextsReadAsNumbersAreTheSame) {
    Record plugin = NewRecord();
    OpcQX_tag_t* tag = OwnedTag(plugin.get(), OPCQX_TYPE_STRING);
    qrv_setTagAsString(tag, "-7.9", 192, nullptr);
    EXPECT_EQ(qrv_getTagAsDouble(tag), -7.9);
    EXPECT_EQ(qrv_getTagAsFloat(tag), -7.9f);
}

TEST_F(RussianLocale, PropertyReadingsAreTheSame) {
    Json set(qrv_ParseObject(kPropertySet));
    ASSERT_NE(set, nullptr);
    for (const ReaderCase& c : ReaderCases()) {
        SCOPED_TRACE(c.what);
        c.check(set.get());
    }
}

TEST_F(RussianLocale, DescriptionNumbersAreTheSame) { EXPECT_EQ(TypedPropertiesText(), kTypedPropertiesGolden); }
