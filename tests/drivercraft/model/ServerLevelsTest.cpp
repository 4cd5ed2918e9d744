// The server's placement rule over the protocol tree: the levels a node
// gets in the server and the server's refusals of the kinds it builds.
#include <gtest/gtest.h>

#include "model/ServerLevels.h"

namespace qrv::drivercraft::testing {
namespace {

// The tree's level of a static group's child is 4; the server's 3.
TEST(ServerLevels, KindsBeyondTheServersLevelsAreRefusedAtTheLevelTheyGetThere) {
    const ProgramServices services;
    const std::string where = " может стоять только под устройством, подустройством или группой до уровня дерева ";
    const std::string subdevices = "Подустройство" + where + "13";
    const std::string groups = "Группа" + where + "13";
    const std::string tags = "Тег" + where + "14";
    struct Case {
        const char* category;
        int treeLevel;
        std::string refusal;
    };
    const Case cases[] = {
        {"SubDevice", 14, ""},   {"SubDevice", 15, subdevices}, {"Group", 14, ""},         {"group", 15, groups},
        {"Tag", 15, ""},         {"Tag", 16, tags},         {"DynamicTag", 16, tags},  {"DynamicGroup", 40, ""},
        {"StaticGroup", 40, ""}, {"Device", 2, ""},         {"Protocol", 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServerLevelRefusal(services, c.category, c.treeLevel), c.refusal) << c.category << " " << c.treeLevel;
    EXPECT_EQ(ServerLevelOf(2), 2);
    EXPECT_EQ(ServerLevelOf(4), 3);
}

// A copy's nodes in tree order: the first beyond its level is named.
TEST(ServerLevels, TheFirstNodeOfASubtreeBeyondTheLevelsIsNamed) {
    const ProgramServices services;
    const config::JsonPtr subtree = config::ParseJson(
        R"({"Category":"Group","NameInTree":"Outer","tag":{"Category":"Tag","NameInTree":"T"},)"
        R"("group":{"Category":"Group","NameInTree":"Inner","tag":{"Category":"Tag","NameInTree":"Deep"}}})");
    EXPECT_EQ(SubtreeServerLevelRefusal(services, subtree.get(), 13), "");
    EXPECT_EQ(SubtreeServerLevelRefusal(services, subtree.get(), 14),
              "Группа Inner может стоять только под устройством, подустройством или группой до уровня дерева 13");
    EXPECT_EQ(SubtreeServerLevelRefusal(services, subtree.get(), 15),
              "Группа Outer может стоять только под устройством, подустройством или группой до уровня дерева 13");
}

}  // namespace
}  // namespace qrv::drivercraft::testing
