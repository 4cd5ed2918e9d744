// Typed values of tag records: every setter and getter over every type.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "ValueCases.h"

using namespace qrvtest;

namespace {

std::string TextAfter(const SetterCase& c, int32_t type) {
    // A new record and tag for each call keep one setter's value from leaking into the next case.
    // The text is returned as a std::string, so it outlives the record.
    Record plugin = NewRecord();
    OpcQX_tag_t* tag = OwnedTag(plugin.get(), type);
    c.set(tag);
    return Take(qrv_getTagAsString(tag));
}

}  // namespace

TEST(TagValue, EverySetterGivesItsTextOnEveryType) {
    // Each case carries one expected text per type, matched by position: text[i] belongs to
    // kAllTypes[i]. Reordering or extending the type list means changing each text array with it.
    for (const SetterCase& c : SetterCases())
        for (size_t i = 0; i < kAllTypes.size(); ++i)
            EXPECT_EQ(TextAfter(c, kAllTypes[i]), c.text[i]) << c.name << ", type " << kAllTypes[i];
}

TEST(TagValue, FreshTagsHoldZeroValues) {
    // Entries follow the order of kAllTypes and are read by the same index, so a new type needs a
    // new entry here.
    const std::array<const char*, 14> fresh = {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0.000000",
                                               "0.000000", "<null>", kZeroTime, "<null>"};
    Record plugin = NewRecord();
    for (size_t i = 0; i < kAllTypes.size(); ++i) {
        OpcQX_tag_t* tag = OwnedTag(plugin.get(), kAllTypes[i]);
        EXPECT_EQ(qrv_getTagDataType(tag), kAllTypes[i]);
        EXPECT_EQ(Take(qrv_getTagAsString(tag)), fresh[i]) << "type " << kAllTypes[i];
        // The buffer starts with other text, so a call that reports success without writing would
        // fail the comparison.
        char buffer[32] = "garbage";
        ASSERT_TRUE(qrv_getTagAsStringToBuffer(tag, buffer, sizeof buffer, nullptr, nullptr));
        // The two readers differ for a value without text: the returned string says "<null>",
        // while the buffer gets an empty string.
        EXPECT_STREQ(buffer, std::strcmp(fresh[i], "<null>") ? fresh[i] : "") << "type " << kAllTypes[i];
    }
    // An unknown type code gives an int32 value.
    EXPECT_EQ(qrv_getTagDataType(OwnedTag(plugin.get(), 14)), OPCQX_TYPE_INT32);
}

// One row of the getter table: a setter, the type of the tag it works on, and the result expected
// from each getter. Rows are filled by position, so the order of the fields must match the
// initializers.
struct GetterCase {
    const char* name;
    // A std::function is needed because some of the lambdas capture local values, which a plain
    // function pointer cannot do.
    std::function<void(OpcQX_tag_t*)> set;
    int32_t type;
    bool boolean;
    int8_t sbyte;
    uint8_t byte;
    int16_t int16;
    uint16_t uint16;
    int32_t int32;
    uint32_t uint32;
    int64_t int64;
    uint64_t uint64;
    double real;  // for both Float and Double; NaN checks isnan
    uint64_t dateTime;
};

TEST(TagValue, EveryGetterReadsEveryType) {
    // The datetime and bytestring rows capture these locals by reference, so they must stay alive
    // until the loop has run.
    const OpcQX_FILETIME sample = FileTime(kSampleTime);
    const uint8_t bytes[] = {1, 2};
    const double nan = std::nan("");
    // The expected values pin exact conversions, including narrowing. Int32 -70000 read as a
    // 16-bit number is -70000 + 65536 = -4464, and unsigned 61072. Float -2.75 is cut toward zero
    // to -2. Double 1e20 gives INT64_MAX as int64, and its narrower results equal the low bits of
    // that number, all ones, so -1. NaN gives 0 for each integer getter.
    const GetterCase cases[] = {
        {"bool byte 5", [](OpcQX_tag_t* t) { qrv_setTagAsBoolean(t, 5, 0, nullptr); }, OPCQX_TYPE_BOOL, true,
         5, 5, 1, 1, 1, 1, 1, 1, 1.0, 0},
        {"sbyte -2", [](OpcQX_tag_t* t) { qrv_setTagAsSByte(t, -2, 0, nullptr); }, OPCQX_TYPE_SBYTE, false, -2,
         254, 0, 0, 0, 0, -2, UINT64_MAX - 1, 0.0, 0},
        {"byte 200", [](OpcQX_tag_t* t) { qrv_setTagAsByte(t, 200, 0, nullptr); }, OPCQX_TYPE_BYTE, false, -56,
         200, 0, 0, 0, 0, 200, 200, 0.0, 0},
        {"int16 -300", [](OpcQX_tag_t* t) { qrv_setTagAsInt16(t, -300, 0, nullptr); }, OPCQX_TYPE_INT16, false,
         -44, 212, -300, 65236, -300, 4294966996u, -300, UINT64_MAX - 299, -300.0, 0},
        {"uint16 65535", [](OpcQX_tag_t* t) { qrv_setTagAsUInt16(t, 65535, 0, nullptr); }, OPCQX_TYPE_UINT16,
         false, -1, 255, -1, 65535, 65535, 65535, 65535, 65535, 65535.0, 0},
        {"int32 -70000", [](OpcQX_tag_t* t) { qrv_setTagAsInt(t, -70000, 0, nullptr); }, OPCQX_TYPE_INT32, true,
         -112, 144, -4464, 61072, -70000, 4294897296u, -70000, UINT64_MAX - 69999, -70000.0, 0},
        {"uint32 4e9", [](OpcQX_tag_t* t) { qrv_setTagAsUInt(t, 4000000000u, 0, nullptr); }, OPCQX_TYPE_UINT32,
         true, 0, 0, 10240, 10240, -294967296, 4000000000u, 4000000000LL, 4000000000u, 4e9, 0},
        {"int64 -5e9-1", [](OpcQX_tag_t* t) { qrv_setTagAsInt64(t, -5000000001LL, 0, nullptr); }, OPCQX_TYPE_INT64,
         false, -1, 255, 0, 0, 0, 0, -5000000001LL, 18446744068709551615u, 0.0, 0},
        {"uint64 max", [](OpcQX_tag_t* t) { qrv_setTagAsUInt64(t, UINT64_MAX, 0, nullptr); }, OPCQX_TYPE_UINT64,
         false, -1, 255, 0, 0, 0, 0, -1, UINT64_MAX, 0.0, 0},
        {"float -2.75", [](OpcQX_tag_t* t) { qrv_setTagAsFloat(t, -2.75f, 0, nullptr); }, OPCQX_TYPE_FLOAT, true,
         -2, 254, -2, 65534, -2, 4294967294u, -2, UINT64_MAX - 1, -2.75, 0},
        {"double 1e20", [](OpcQX_tag_t* t) { qrv_setTagAsDouble(t, 1e20, 0, nullptr); }, OPCQX_TYPE_DOUBLE, true,
         -1, 255, -1, 65535, -1, UINT32_MAX, INT64_MAX, UINT64_MAX, 1e20, 0},
        {"double NaN", [nan](OpcQX_tag_t* t) { qrv_setTagAsDouble(t, nan, 0, nullptr); }, OPCQX_TYPE_DOUBLE, true,
         0, 0, 0, 0, 0, 0, 0, 0, nan, 0},
        {"string -7.9", SetText("-7.9"), OPCQX_TYPE_STRING, true, -7, 249, -7, 65529, -7, 4294967289u, -7,
         UINT64_MAX - 6, -7.9, 0},
        {"string beyond 32 bits", SetText("99999999999"), OPCQX_TYPE_STRING, true, -1, 255, -1, 65535,
         INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, 99999999999.0, 0},
        {"string without text", [](OpcQX_tag_t*) {}, OPCQX_TYPE_STRING, false, 0, 0, 0, 0, 0, 0, 0, 0, 0.0, 0},
        {"datetime", [&sample](OpcQX_tag_t* t) { qrv_setTagAsDateTime(t, &sample, 0, nullptr); },
         OPCQX_TYPE_DATETIME, false, 0, 0, 0, 0, 0, 0, int64_t(kSampleTime), kSampleTime, 0.0, kSampleTime},
        {"bytestring", [&bytes](OpcQX_tag_t* t) { qrv_setTagAsByteString(t, bytes, 2, 0, nullptr); },
         OPCQX_TYPE_BYTESTRING, false, 0, 0, 0, 0, 0, 0, 0, 0, 0.0, 0},
    };
    for (const GetterCase& c : cases) {
        // Names the row in each failure message, since all rows share the checks below.
        SCOPED_TRACE(c.name);
        Record plugin = NewRecord();
        OpcQX_tag_t* tag = OwnedTag(plugin.get(), c.type);
        c.set(tag);
        // True is expected from the rows of type bool, int32, uint32, float and double and from
        // strings with text. The rows of type sbyte, byte, int16, uint16, int64 and uint64 expect
        // false although their values are not zero, so callers cannot use this getter as a general
        // test for non-zero.
        EXPECT_EQ(qrv_getTagAsBoolean(tag), c.boolean);
        // For the integer types the byte getters keep the low eight bits: -300 ends in 0xD4, which
        // is -44 signed and 212 unsigned. A bool gives its stored byte, 5, where the wider getters
        // give 1.
        EXPECT_EQ(qrv_getTagAsSByte(tag), c.sbyte);
        EXPECT_EQ(qrv_getTagAsByte(tag), c.byte);
        // The 16-bit and 32-bit getters expect 0 from sbyte, byte, int64 and uint64 tags, even for
        // a value that would fit, such as -2. Only the byte and 64-bit getters pass those on.
        EXPECT_EQ(qrv_getTagAsInt16(tag), c.int16);
        EXPECT_EQ(qrv_getTagAsUInt16(tag), c.uint16);
        EXPECT_EQ(qrv_getTagAsInt(tag), c.int32);
        EXPECT_EQ(qrv_getTagAsUInt(tag), c.uint32);
        // A string goes through a 32-bit limit even here: "99999999999" gives INT32_MAX, not the
        // full number. Only the floating-point getters return it whole. A datetime gives its ticks
        // through both 64-bit getters.
        EXPECT_EQ(qrv_getTagAsInt64(tag), c.int64);
        EXPECT_EQ(qrv_getTagAsUInt64(tag), c.uint64);
        // NaN is not equal to itself, so these rows need isnan in place of an equality check.
        if (std::isnan(c.real)) {
            EXPECT_TRUE(std::isnan(qrv_getTagAsFloat(tag)));
            EXPECT_TRUE(std::isnan(qrv_getTagAsDouble(tag)));
        } else {
            // The table holds doubles, and a value such as 99999999999 has no exact float, so the
            // expectation is rounded in the same way before comparing.
            EXPECT_EQ(qrv_getTagAsFloat(tag), float(c.real));
            EXPECT_EQ(qrv_getTagAsDouble(tag), c.real);
        }
        // Starting from 1 shows that the getter writes 0 for a type without a date, and it still
        // returns true in that case.
        OpcQX_FILETIME value = FileTime(1);
        ASSERT_TRUE(qrv_getTagAsDateTime(tag, &value, nullptr, nullptr));
        EXPECT_EQ(Ticks(value), c.dateTime);
    }
}

TEST(TagValue, SettersStampEvenWhenTheValueCannotChange) {
    Record plugin = NewRecord();
    OpcQX_tag_t* tag = OwnedTag(plugin.get(), OPCQX_TYPE_DATETIME);
    const OpcQX_FILETIME stamp = FileTime(12345);
    // An integer does not convert to a date, so the value stays as it was. Dirty flag, quality and
    // time stamp are updated all the same, which means that a dirty tag is no proof of a changed
    // value.
    qrv_setTagAsInt(tag, 7, 28, &stamp);
    EXPECT_TRUE(qrv_isTagDirty(tag));
    EXPECT_EQ(qrv_getTagQwality(tag), 28);
    OpcQX_FILETIME got{};
    ASSERT_TRUE(qrv_getTagTimeStamp(tag, &got));
    EXPECT_EQ(Ticks(got), 12345u);
    EXPECT_EQ(Take(qrv_getTagAsString(tag)), kZeroTime);

    // A null time stamp means now.
    OpcQX_FILETIME before{};
    qrv_getTimeStamp(&before);
    // Even a null text counts as a set call on this tag. The stamp has to move from 12345 ticks up
    // to the present to pass the check below.
    qrv_setTagAsString(tag, nullptr, 192, nullptr);
    ASSERT_TRUE(qrv_getTagTimeStamp(tag, &got));
    EXPECT_GE(Ticks(got), Ticks(before));
    EXPECT_EQ(qrv_getTagQwality(tag), 192);
}

TEST(TagValue, NullAndEmptyArgumentsOfTheSpecialSettersChangeNothing) {
    Record plugin = NewRecord();
    OpcQX_tag_t* tag = OwnedTag(plugin.get(), OPCQX_TYPE_BYTESTRING);
    const uint8_t byte = 1;
    // Zero length and null data make this setter return before it stamps anything, in contrast to
    // the integer setter in the test above. A length of 0 is therefore no way to store an empty
    // byte string.
    qrv_setTagAsByteString(tag, &byte, 0, 192, nullptr);
    qrv_setTagAsByteString(tag, nullptr, 1, 192, nullptr);
    EXPECT_FALSE(qrv_isTagDirty(tag));
    EXPECT_EQ(qrv_getTagQwality(tag), 0);
    // The date setter reports the refusal through its result; the byte string setter returns
    // nothing, so there only the untouched tag shows it.
    EXPECT_FALSE(qrv_setTagAsDateTime(tag, nullptr, 192, nullptr));
    EXPECT_FALSE(qrv_isTagDirty(tag));
}

TEST(TagValue, DateTimeTextsAreCheckedAsWindowsDoes) {
    // A text that is no valid date leaves the zero time behind. The day is checked against its
    // month and year, so February 29 passes in 2024 and fails in 2021. Hours end at 23, minutes
    // and seconds at 59, and years before 1601 are refused. The time of day may be left out, the
    // month and day may not.
    const struct {
        const char* text;
        const char* stored;
    } cases[] = {
        {"2020-01-02 03:04:05.006", "2020-01-02 03:04:05.006"},
        {"2020-01-02", "2020-01-02 00:00:00.000"},
        {"1601-01-01 00:00:00.000", kZeroTime},
        {"9999-12-31 23:59:59.999", "9999-12-31 23:59:59.999"},
        {"2024-02-29 12:00:00.000", "2024-02-29 12:00:00.000"},
        {"2021-02-29 12:00:00.000", kZeroTime},  // not a leap year
        {"2020-00-10 00:00:00.000", kZeroTime},  // month 0 is not December
        {"2020-13-10 00:00:00.000", kZeroTime},
        {"2020-04-31 00:00:00.000", kZeroTime},
        {"2020-01-00 00:00:00.000", kZeroTime},
        {"2020-01-01 24:00:00.000", kZeroTime},
        {"2020-01-01 00:60:00.000", kZeroTime},
        {"2020-01-01 00:00:60.000", kZeroTime},
        {"1600-12-31 23:59:59.999", kZeroTime},
        {"2020", kZeroTime},
        {"now", kZeroTime},
    };
    Record plugin = NewRecord();
    for (const auto& c : cases) {
        // A new tag for each row, so a date accepted earlier cannot remain visible in a row that
        // is refused.
        OpcQX_tag_t* tag = OwnedTag(plugin.get(), OPCQX_TYPE_DATETIME);
        qrv_setTagAsString(tag, c.text, 192, nullptr);
        EXPECT_EQ(Take(qrv_getTagAsString(tag)), c.stored) << c.text;
    }
    OpcQX_tag_t* tag = OwnedTag(plugin.get(), OPCQX_TYPE_DATETIME);
    qrv_setTagAsString(tag, "2020-01-02 03:04:05.006", 192, nullptr);
    OpcQX_FILETIME value{};
    qrv_getTagAsDateTime(tag, &value, nullptr, nullptr);
    // Checks the stored number as well as the text, because parsing and printing could share an
    // error that cancels out in a round trip.
    EXPECT_EQ(Ticks(value), kSampleTime);
}

TEST(TagValue, DateTimeBeyondTheCalendarPrintsZeros) {
    Record plugin = NewRecord();
    OpcQX_tag_t* tag = OwnedTag(plugin.get(), OPCQX_TYPE_DATETIME);
    const OpcQX_FILETIME far = FileTime(UINT64_MAX);
    // The setter takes any tick count without checking it. The limit shows only on printing, where
    // a value with no calendar date gives zeros in each part, which differs from the text of the
    // zero time.
    qrv_setTagAsDateTime(tag, &far, 192, nullptr);
    EXPECT_EQ(Take(qrv_getTagAsString(tag)), "0000-00-00 00:00:00.000");
}

TEST(TagValue, StringToBufferCutsToTheBufferAndEndsWithZero) {
    Record plugin = NewRecord();
    OpcQX_tag_t* tag = OwnedTag(plugin.get(), OPCQX_TYPE_STRING);
    const OpcQX_FILETIME stamp = FileTime(99);
    qrv_setTagAsString(tag, "abcdef", 64, &stamp);
    char buffer[8];
    // The filler shows both a missing end character and a write past the given size.
    std::memset(buffer, 'x', sizeof buffer);
    OpcQX_Int32 quality = 0;
    OpcQX_FILETIME time{};
    // The size counts the closing zero: 4 leaves room for "abc", and index 4 must keep its filler.
    // Cut text is still reported as success, so the result does not tell the caller that something
    // is missing.
    ASSERT_TRUE(qrv_getTagAsStringToBuffer(tag, buffer, 4, &quality, &time));
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(buffer[4], 'x');
    EXPECT_EQ(quality, 64);
    EXPECT_EQ(Ticks(time), 99u);
    // Six characters and the closing zero fill a size of 7 exactly, so nothing is cut.
    ASSERT_TRUE(qrv_getTagAsStringToBuffer(tag, buffer, 7, nullptr, nullptr));
    EXPECT_STREQ(buffer, "abcdef");
    // With a size of 1 there is room for the closing zero alone, which still counts as success.
    ASSERT_TRUE(qrv_getTagAsStringToBuffer(tag, buffer, 1, nullptr, nullptr));
    EXPECT_STREQ(buffer, "");
    // Without room for even the closing zero the call fails, and a negative size is treated the
    // same way.
    EXPECT_FALSE(qrv_getTagAsStringToBuffer(tag, buffer, 0, nullptr, nullptr));
    EXPECT_FALSE(qrv_getTagAsStringToBuffer(tag, buffer, -1, nullptr, nullptr));
    EXPECT_FALSE(qrv_getTagAsStringToBuffer(tag, nullptr, 8, nullptr, nullptr));
}

TEST(TagValue, ByteStringLengthQueryThenCopy) {
    Record plugin = NewRecord();
    OpcQX_tag_t* tag = OwnedTag(plugin.get(), OPCQX_TYPE_BYTESTRING);
    OpcQX_Int32 length = 0;
    // A length of -1 means that the tag holds no bytes.
    EXPECT_FALSE(qrv_getTagAsByteString(tag, nullptr, &length));
    EXPECT_EQ(length, -1);
    const uint8_t bytes[] = {0xDE, 0xAD, 0x01};
    qrv_setTagAsByteString(tag, bytes, 3, 192, nullptr);
    // A null buffer makes the call a length query: it returns false yet fills in the length.
    // Callers must look at the length here, not at the result.
    EXPECT_FALSE(qrv_getTagAsByteString(tag, nullptr, &length));
    EXPECT_EQ(length, 3);
    uint8_t copy[3] = {};
    // The variable still holds 3 from the query when the copy is made, matching the size of the
    // array.
    EXPECT_TRUE(qrv_getTagAsByteString(tag, copy, &length));
    EXPECT_EQ(0, std::memcmp(copy, bytes, 3));
    EXPECT_FALSE(qrv_getTagAsByteString(tag, copy, nullptr));

    OpcQX_tag_t* number = OwnedTag(plugin.get(), OPCQX_TYPE_INT32);
    EXPECT_FALSE(qrv_getTagAsByteString(number, nullptr, &length));
    // A tag of another type gives -1 too, replacing the 3 left from the copy above.
    EXPECT_EQ(length, -1);
}

TEST(TagValue, ReplacedValueObjectIsTakenOver) {
    Record plugin = NewRecord();
    OpcQX_tag_t* tag = OwnedTag(plugin.get(), OPCQX_TYPE_INT32);
    // Kept because the set call below swaps the object without freeing the old one; the test has
    // to do that itself.
    TagVariantValue* old = qrv_getTagVariantValue(tag);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->Type, OPCQX_TYPE_INT32);
    EXPECT_EQ(old->Reserved, 0);

    // Value and text both come from qrv_malloc on the tag's own record, since the tag takes them
    // over and later releases them. Memory from new or a plain literal would not match that
    // release.
    auto* value = static_cast<TagVariantValue*>(qrv_malloc(plugin.get(), sizeof(TagVariantValue)));
    value->Type = OPCQX_TYPE_STRING;
    value->Value.String = static_cast<char*>(qrv_malloc(plugin.get(), 4));
    // Copies four bytes, so the closing zero goes along with "abc".
    std::memcpy(value->Value.String, "abc", 4);
    qrv_setTagVariantValue(tag, value);
    // Null is ignored: the object set just before must still be in place below.
    qrv_setTagVariantValue(tag, nullptr);
    // The old value is an integer with no separate memory behind it, so freeing the object is
    // enough.
    qrv_free(plugin.get(), old);

    EXPECT_EQ(qrv_getTagVariantValue(tag), value);
    // The data type comes from the value object, so the swap has turned an int32 tag into a string
    // tag.
    EXPECT_EQ(qrv_getTagDataType(tag), OPCQX_TYPE_STRING);
    EXPECT_EQ(Take(qrv_getTagAsString(tag)), "abc");
    // Setting a new text releases the taken-over one (the sanitizer run
    // would report a leak otherwise).
    qrv_setTagAsString(tag, "xyz", 192, nullptr);
    EXPECT_EQ(Take(qrv_getTagAsString(tag)), "xyz");
}

TEST(TagValue, NullTagGivesZeroFromEveryGetter) {
    // The outputs start as 5 and 7 so that the checks below can show that a null tag leaves them
    // untouched.
    OpcQX_FILETIME ft = FileTime(5);
    OpcQX_Int32 length = 7;
    char buffer[4] = "x";
    EXPECT_FALSE(qrv_getTagAsBoolean(nullptr));
    EXPECT_EQ(qrv_getTagAsSByte(nullptr), 0);
    EXPECT_EQ(qrv_getTagAsByte(nullptr), 0);
    EXPECT_EQ(qrv_getTagAsInt16(nullptr), 0);
    EXPECT_EQ(qrv_getTagAsUInt16(nullptr), 0);
    EXPECT_EQ(qrv_getTagAsInt(nullptr), 0);
    EXPECT_EQ(qrv_getTagAsUInt(nullptr), 0u);
    EXPECT_EQ(qrv_getTagAsInt64(nullptr), 0);
    EXPECT_EQ(qrv_getTagAsUInt64(nullptr), 0u);
    EXPECT_EQ(qrv_getTagAsFloat(nullptr), 0.0f);
    EXPECT_EQ(qrv_getTagAsDouble(nullptr), 0.0);
    // Null, not the "<null>" text that a tag without text gives, so callers must check the pointer
    // before using it.
    EXPECT_EQ(qrv_getTagAsString(nullptr), nullptr);
    EXPECT_FALSE(qrv_getTagAsStringToBuffer(nullptr, buffer, 4, nullptr, nullptr));
    EXPECT_FALSE(qrv_getTagAsDateTime(nullptr, &ft, nullptr, nullptr));
    EXPECT_FALSE(qrv_getTagAsByteString(nullptr, nullptr, &length));
    EXPECT_EQ(Ticks(ft), 5u);
    EXPECT_EQ(length, 7);
    qrv_setTagAsInt(nullptr, 1, 192, nullptr);
    qrv_setTagAsString(nullptr, "1", 192, nullptr);
    EXPECT_FALSE(qrv_setTagAsDateTime(nullptr, &ft, 192, nullptr));
}
