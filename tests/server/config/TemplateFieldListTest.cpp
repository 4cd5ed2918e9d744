/*
 * Checks the life cycle of a template field list, its per-field flags and its index checks.
 */
#include "config/TemplateFieldList.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qrv::config {
namespace {

TEST(TemplateFieldList, ClearCreatesAndFlagsStayApart) {
    TemplateFieldList list;
    EXPECT_EQ(list.GetTemplateFieldCount(), 0);
    // A new list counts zero fields yet does not exist; ClearTemplateFields creates it, and
    // FreeTemplateFields takes it back to that state.
    EXPECT_FALSE(list.Exists());
    list.ClearTemplateFields();
    EXPECT_TRUE(list.Exists());
    EXPECT_EQ(list.GetTemplateFieldCount(), 0);
    for (const char* name : {"Address", "Region", "Scale"}) list.AddTemplateField(name);
    // The script flag of one field must leave its field flag and the flags of its neighbours
    // alone.
    list.SetTemplateFieldIsScript(2, true);
    EXPECT_TRUE(list.GetTemplateFieldIsScript(2));
    EXPECT_FALSE(list.GetTemplateFieldIsField(2));
    EXPECT_FALSE(list.GetTemplateFieldIsScript(1));
    EXPECT_EQ(list.GetTemplateFieldName(1), "Region");
    list.ClearTemplateFields();
    EXPECT_EQ(list.GetTemplateFieldCount(), 0);
    list.FreeTemplateFields();
    EXPECT_FALSE(list.Exists());
}

TEST(TemplateFieldList, IndexOutsideTheListThrows) {
    TemplateFieldList list;
    EXPECT_THROW(list.GetTemplateFieldName(0), std::out_of_range);
    list.ClearTemplateFields();
    list.AddTemplateField("A");
    // With one field, index 1 is the first past the end. Setters and getters both throw, also for
    // -1 and for a list not yet created.
    EXPECT_THROW(list.SetTemplateFieldIsField(1, true), std::out_of_range);
    EXPECT_THROW(list.GetTemplateFieldIsScript(-1), std::out_of_range);
}

}  // namespace
}  // namespace qrv::config
