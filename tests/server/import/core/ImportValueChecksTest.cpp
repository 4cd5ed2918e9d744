/*
 * Feeds values to the checks that decide whether a converted cell may be imported, and pins the
 * lists of names they accept. The result is true when a value is refused, so an accepted name must
 * give false.
 */
#include "import/core/ImportValueChecks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace qrv::import;

struct CheckCase {
    std::string property;
    std::string value;
    bool rejected;
};

TEST(ImportValueChecks, ConvertedValuesByProperty) {
    // An identifier of exactly "0" is refused while "00" passes, so the text is compared, not its
    // number. Type and access names must match in letter case and without extra blanks.
    const CheckCase cases[] = {
        {"IDENT", "", true},
        {"IDENT", "0", true},
        {"IDENT", "00", false},
        {"IDENT", "Tank.Level", false},
        {"IDENT", " a b-c ", false},
        {"IDENT", "a&b", true},
        {"IDENT", "say \"x\"", true},
        {"IDENT", "Давление", false},
        {"DATATYPE", "byte", false},
        {"DATATYPE", "sbyte", false},
        {"DATATYPE", "bytestring", false},
        {"DATATYPE", "datetime", false},
        {"DATATYPE", "Float", true},
        {"DATATYPE", "float ", true},
        {"DATATYPE", "QRVDATETIME", true},
        {"DATATYPE", "", true},
        {"ACCESS", "ReadOnly", false},
        {"ACCESS", "WriteOnly", false},
        {"ACCESS", "readonly", true},
        {"ACCESS", "", true},
        {"COMMENT", "", false},
        {"COMMENT", "&\"0", false},
        // Properties the import takes whole: every value passes.
        {"Region", "", false},
        {"Address", "&", false},
        // The property name is compared with its case.
        {"ident", "", false},
        {"Datatype", "x", false},
    };
    for (const CheckCase& c : cases)
        EXPECT_EQ(CheckConvertedValue(c.property, c.value), c.rejected) << c.property << " [" << c.value << "]";
}

TEST(ImportValueChecks, NameListsInTheirOrder) {
    // Stops the test on a wrong size, because the index 13 below would otherwise read past the
    // end.
    ASSERT_EQ(kImportDataTypeNames.size(), 14u);
    EXPECT_EQ(kImportDataTypeNames[1], "byte");
    EXPECT_EQ(kImportDataTypeNames[2], "sbyte");
    EXPECT_EQ(kImportDataTypeNames[13], "datetime");
    for (std::string_view name : kImportDataTypeNames) EXPECT_FALSE(CheckDataTypeValue(name)) << name;
    // Ties lists and checks together: a name added to a list must also pass its check.
    for (std::string_view name : kImportAccessNames) EXPECT_FALSE(CheckAccessValue(name)) << name;
}

}  // namespace
