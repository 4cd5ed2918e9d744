#include "config/PropertyList.h"

#include <gtest/gtest.h>

#include "config/TextCase.h"

namespace qrv::config {
namespace {

TEST(PropertyList, ReadsTheFirstLineWhoseNameMatchesWithoutCase) {
    const TPropertyList list({"Access=ReadOnly", "access=ReadWrite", "Имя=Первый", "ИМЯ=Второй"});
    EXPECT_EQ(list.Value("Access"), "ReadOnly");
    EXPECT_EQ(list.Value("ACCESS"), "ReadOnly");
    EXPECT_EQ(list.Value("имя"), "Первый");
    EXPECT_EQ(list.Value("Missing"), "");
}

TEST(PropertyList, LineWithoutEqualsSignIsNeverFound) {
    const TPropertyList list({"orphan", "=empty name", "Key=a=b"});
    EXPECT_EQ(list.Value("orphan"), "");
    EXPECT_EQ(list.Value(""), "");
    EXPECT_EQ(list.Value("Key"), "a=b");
    EXPECT_EQ(TPropertyList::NameOf("orphan"), "");
    EXPECT_EQ(TPropertyList::NameOf("Key=a=b"), "Key");
}

TEST(PropertyList, WriteReplacesInPlaceAppendsOrDeletes) {
    struct Case {
        std::vector<std::string> before;
        std::string name, value;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {{"A=1", "B=2"}, "b", "3", {"A=1", "b=3"}},
        {{"A=1"}, "C", "4", {"A=1", "C=4"}},
        {{"A=1", "B=2", "b=5"}, "B", "", {"A=1", "b=5"}},
        {{"A=1"}, "Z", "", {"A=1"}},
        {{"NameInTree=T1"}, "NameInTree", "", {}},
    };
    for (const Case& c : cases) {
        TPropertyList list(c.before);
        list.SetValue(c.name, c.value);
        EXPECT_EQ(list.Lines(), c.after) << c.name << "=" << c.value;
    }
}

}  // namespace
}  // namespace qrv::config
