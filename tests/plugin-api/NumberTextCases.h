/*
 * Keeps one set of inputs and expected results for reading numbers out of property texts and for
 * writing numbers into property descriptions. The reading half is a JSON text plus a table of
 * checks: a test parses the text, then passes the tree to each check, which calls a reader and
 * compares. The writing half builds an object with the property builders and prints it, to be
 * compared with a fixed text. Since the callers run the same data under different locales, a
 * decimal separator taken from the locale shows up as a difference.
 */
#pragma once
// Property readings and description texts that hold numbers, shared by the
// JSON tests and by the same tests under a Russian locale.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace qrvtest {

// The values are texts, apart from the nested object "Obj", so each reader has to convert. "Big"
// and "Huge" lie at the edges of the 32-bit ranges, "TooBig" lies beyond both, and "Dup" occurs
// twice. Changing a value or adding a key of the same name can alter the result of a case below.
inline const char* kPropertySet = R"({
  "Baud": "9600", "{#Port#}Address": "12", "Name": "Name-text", "Empty": "", "Ratio": "2.5",
  "Bad": "abc", "Neg": "-1", "Big": "-2147483648", "Huge": "4294967295", "TooBig": "99999999999",
  "Flag1": "TRUE", "Flag2": "2", "Flag3": "False", "Flag4": "0.5", "Lead": "  7x",
  "Flag5": "true", "Flag6": "True", "Flag7": "false", "Flag8": "FALSE",
  "Obj": {"a": "1"}, "Dup": "1", "Dup": "2", "Exp": "1e3"
})";

// One reading and its expected result. The check makes its own gtest expectations and returns
// nothing, so one table can mix readers of different types.
struct ReaderCase {
    // Shown as the trace of a failure, because the line reported there is the same for every test
    // that uses the table.
    const char* what;
    // Receives the root of the parsed kPropertySet; it only borrows the node, which the calling
    // test keeps.
    std::function<void(qrv_Object*)> check;
};

// The table is built on the first call and then shared, so callers get a reference that stays
// valid for the whole run.
inline const std::vector<ReaderCase>& ReaderCases() {
    // Integers are read from the front of the text: "2.5" gives 2 and "  7x" gives 7. A text
    // without a number, or one out of range, gives the default. For uint a negative number is
    // taken modulo 2^32, so "-1" reads as 4294967295. A bool is a true or false word, else an
    // integer compared with 0: "2" is true, "0.5" reads as 0 and is false. Keys must match in case
    // here, unlike in qrv_getObjectItem.
    static const std::vector<ReaderCase> cases = {
        {"int", [](qrv_Object* s) { EXPECT_EQ(qrv_property_as_int(s, "Baud", -1), 9600); }},
        {"int behind a prefix", [](qrv_Object* s) { EXPECT_EQ(qrv_property_as_int(s, "Address", -1), 12); }},
        {"prefix is not part of the key",
         [](qrv_Object* s) { EXPECT_EQ(qrv_property_as_int(s, "{#Port#}Address", -1), -1); }},
        {"int of a word", [](qrv_Object* s) { EXPECT_EQ(qrv_property_as_int(s, "Bad", -1), -1); }},
        {"int of 2.5", [](qrv_Object* s) { EXPECT_EQ(qrv_property_as_int(s, "Ratio", -1), 2); }},
        {"int after blanks", [](qrv_Object* s) { EXPECT_EQ(qrv_property_as_int(s, "Lead", -1), 7); }},
        {"int out of range", [](qrv_Object* s) { EXPECT_EQ(qrv_property_as_int(s, "TooBig", -1), -1); }},
        {"int of an object", [](qrv_Object* s) { EXPECT_EQ(qrv_property_as_int(s, "Obj", -1), -1); }},
        {"int missing", [](qrv_Object* s) { EXPECT_EQ(qrv_property_as_int(s, "Nope", 77), 77); }},
        {"first duplicate decides", [](qrv_Object* s) { EXPECT_EQ(qrv_property_as_int(s, "Dup", -1), 1); }},
        {"keys are exact", [](qrv_Object* s) { EXPECT_EQ(qrv_property_as_int(s, "baud", -1), -1); }},
        {"uint of a negative reading",
         [](qrv_Object* s) { EXPECT_EQ(qrv_property_as_uint(s, "Big", 1), 2147483648u); }},
        {"uint -1", [](qrv_Object* s) { EXPECT_EQ(qrv_property_as_uint(s, "Neg", 1), 4294967295u); }},
        {"uint maximum", [](qrv_Object* s) { EXPECT_EQ(qrv_property_as_uint(s, "Huge", 1), 4294967295u); }},
        {"uint out of range", [](qrv_Object* s) { EXPECT_EQ(qrv_property_as_uint(s, "TooBig", 1), 1u); }},
        {"bool TRUE", [](qrv_Object* s) { EXPECT_TRUE(qrv_property_as_bool(s, "Flag1", false)); }},
        {"bool 2", [](qrv_Object* s) { EXPECT_TRUE(qrv_property_as_bool(s, "Flag2", false)); }},
        {"bool False", [](qrv_Object* s) { EXPECT_FALSE(qrv_property_as_bool(s, "Flag3", true)); }},
        {"bool 0.5", [](qrv_Object* s) { EXPECT_FALSE(qrv_property_as_bool(s, "Flag4", true)); }},
        {"bool of a word", [](qrv_Object* s) { EXPECT_TRUE(qrv_property_as_bool(s, "Name", true)); }},
        {"bool words",
         [](qrv_Object* s) {
             // Each default is the opposite of the expected answer, so a word that is not
             // recognised fails the check.
             EXPECT_TRUE(qrv_property_as_bool(s, "Flag5", false));
             EXPECT_TRUE(qrv_property_as_bool(s, "Flag6", false));
             EXPECT_FALSE(qrv_property_as_bool(s, "Flag7", true));
             EXPECT_FALSE(qrv_property_as_bool(s, "Flag8", true));
         }},
        {"float", [](qrv_Object* s) { EXPECT_EQ(qrv_property_as_float(s, "Ratio", -1.0f), 2.5f); }},
        {"float exponent", [](qrv_Object* s) { EXPECT_EQ(qrv_property_as_float(s, "Exp", -1.0f), 1000.0f); }},
        {"float of a word", [](qrv_Object* s) { EXPECT_EQ(qrv_property_as_float(s, "Bad", -1.5f), -1.5f); }},
        {"double", [](qrv_Object* s) { EXPECT_EQ(qrv_property_as_double(s, "Ratio", -1.0), 2.5); }},
        {"double of an integer", [](qrv_Object* s) { EXPECT_EQ(qrv_property_as_double(s, "Baud", -1.0), 9600.0); }},
        {"double of nothing", [](qrv_Object* s) { EXPECT_EQ(qrv_property_as_double(s, "Empty", 0.25), 0.25); }},
        {"string", [](qrv_Object* s) { EXPECT_EQ(Take(qrv_property_as_string(s, "Name", "d")), "Name-text"); }},
        {"string empty gives the default",
         [](qrv_Object* s) { EXPECT_EQ(Take(qrv_property_as_string(s, "Empty", "d")), "d"); }},
        {"string missing", [](qrv_Object* s) { EXPECT_EQ(Take(qrv_property_as_string(s, "Nope", "d")), "d"); }},
        {"string null default",
         [](qrv_Object* s) { EXPECT_EQ(qrv_property_as_string(s, "Nope", nullptr), nullptr); }},
        {"string of an object", [](qrv_Object* s) { EXPECT_EQ(Take(qrv_property_as_string(s, "Obj", "d")), "d"); }},
        {"string of a number", [](qrv_Object* s) { EXPECT_EQ(Take(qrv_property_as_string(s, "Ratio", "d")), "2.5"); }},
    };
    return cases;
}

// Every typed property builder once, and the object they make.
inline std::string TypedPropertiesText() {
    Json properties(qrv_CreateObject());
    qrv_Object* p = properties.get();
    // The sixth argument has two uses. For a combo it is the list of choices, and minval becomes
    // "0"; for other types it is the minimum, which comboval repeats, as the "1" of Port shows.
    qrv_addProperty(p, "Mode", "Mode of work", "combo", "fast", "fast,slow", "9");
    qrv_addProperty(p, "Port", "TCP port", "int32", "502", "1", "65535");
    // The number after the object selects the three visibility entries. It is a code and not a set
    // of bits: 1 gives visible, 3 visible and _visr_, 4 _visr_ alone, 8 visible and _visar_, 16
    // _visar_ alone, while 0 and 2 give none. qrv_addProperty has no such number and writes
    // visibleintable instead.
    qrv_addBooleanProperty(p, 1, "Swap", "Swap words", true);
    qrv_addComboProperty(p, 3, "Parity", "Parity", "none", "none,odd,even");
    qrv_addIntegerProperty(p, 4, "Address", "Bus address", 1, -5, 247);
    // Unsigned values are written as signed 32-bit numbers: 4294967295 becomes "-1" and 2147483648
    // becomes "-2147483648". The uint reader turns them back into the same values.
    qrv_addUIntegerProperty(p, 8, "Mask", "Bit mask", 4294967295u, 0, 2147483648u);
    // Floats and doubles are written with six decimals and a point, so 2.5 becomes "2.500000" and
    // -1e3 becomes "-1000.000000".
    qrv_addFloatProperty(p, 16, "Scale", "Scale", 2.5f, -1.25f, 100.0f);
    qrv_addDoubleProperty(p, 0, "Offset", "Offset", 0.1, -1e3, 1e3);
    qrv_addStringProperty(p, 2, "Topic", "MQTT topic", "plant/line1");
    return Print(p);
}

// The comparison is by exact text, so the order of the entries, the quotes around numbers and the
// number of decimals all count. A boolean property appears as a combo with the choices
// "true,false".
inline const char* kTypedPropertiesGolden =
    R"({"Mode":{"type":"combo","inival":"fast","minval":"0","maxval":"9","comboval":"fast,slow",)"
    R"("description":"Mode of work","visible":"true","visibleintable":"false"},)"
    R"("Port":{"type":"int32","inival":"502","minval":"1","maxval":"65535","comboval":"1",)"
    R"("description":"TCP port","visible":"true","visibleintable":"false"},)"
    R"("Swap":{"type":"combo","inival":"true","minval":"0","maxval":"0","comboval":"true,false",)"
    R"("description":"Swap words","visible":"true","_visr_":"false","_visar_":"false"},)"
    R"("Parity":{"type":"combo","inival":"none","minval":"0","maxval":"0","comboval":"none,odd,even",)"
    R"("description":"Parity","visible":"true","_visr_":"true","_visar_":"false"},)"
    R"("Address":{"type":"int32","inival":"1","minval":"-5","maxval":"247","comboval":"-5",)"
    R"("description":"Bus address","visible":"false","_visr_":"true","_visar_":"false"},)"
    R"("Mask":{"type":"uint32","inival":"-1","minval":"0","maxval":"-2147483648","comboval":"0",)"
    R"("description":"Bit mask","visible":"true","_visr_":"false","_visar_":"true"},)"
    R"("Scale":{"type":"float","inival":"2.500000","minval":"-1.250000","maxval":"100.000000",)"
    R"("comboval":"-1.250000","description":"Scale","visible":"false","_visr_":"false","_visar_":"true"},)"
    R"("Offset":{"type":"double","inival":"0.100000","minval":"-1000.000000","maxval":"1000.000000",)"
    R"("comboval":"-1000.000000","description":"Offset","visible":"false","_visr_":"false","_visar_":"false"},)"
    R"("Topic":{"type":"string","inival":"plant/line1","minval":"0","maxval":"0","comboval":"0",)"
    R"("description":"MQTT topic","visible":"false","_visr_":"false","_visar_":"false"}})";

}  // namespace qrvtest
