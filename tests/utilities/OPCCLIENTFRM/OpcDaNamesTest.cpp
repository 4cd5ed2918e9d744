#include <gtest/gtest.h>

#include "OpcDaNames.h"
#include "com/Variant.h"

namespace {

using namespace qrv::opcclient;

TEST(OpcDaNames, TypeNamesAccessTextsAndImages) {
    const std::pair<com::VARTYPE, const char*> names[] = {
        {com::VT_I2, "int16"},   {com::VT_I4, "int32"},   {com::VT_R4, "float"},   {com::VT_R8, "double"},
        {com::VT_DATE, "datetime"}, {com::VT_BSTR, "string"}, {com::VT_BOOL, "bool"}, {com::VT_I1, "sbyte"},
        {com::VT_UI1, "byte"},   {com::VT_UI2, "uint16"}, {com::VT_UI4, "uint32"}, {com::VT_I8, "int64"},
        {com::VT_UI8, "uint64"}, {com::VT_INT, "int32"},  {com::VT_UINT, "uint32"}, {com::VT_CY, "float"},
        {com::VT_EMPTY, "float"},
    };
    for (const auto& [type, name] : names) EXPECT_EQ(TypeNameOfVarType(type), name) << type;
    EXPECT_EQ(AccessText(3), "ReadWrite");
    EXPECT_EQ(AccessText(1), "ReadOnly");
    EXPECT_EQ(AccessText(2), "WriteOnly");
    EXPECT_EQ(AccessText(0), "ReadOnly");
    EXPECT_EQ(TagImageIndex(com::VT_I2), 4);
    EXPECT_EQ(TagImageIndex(com::VT_R8), 4);
    EXPECT_EQ(TagImageIndex(com::VT_CY), 6);
    EXPECT_EQ(TagImageIndex(com::VT_DATE), 6);
    EXPECT_EQ(TagImageIndex(com::VT_BOOL), 5);
    EXPECT_EQ(TagImageIndex(com::VT_I1), 4);
    EXPECT_EQ(TagImageIndex(com::VT_UINT), 4);
    EXPECT_EQ(TagImageIndex(com::VT_BSTR), 6);
}

}  // namespace
