// Tag records: creation, plain fields, the write handshake and null tags.
#include <gtest/gtest.h>

#include <thread>

#include "TestSupport.h"

using namespace qrvtest;

TEST(TagRecord, CreationMapsAccessAndNeedsARecord) {
    Record plugin = NewRecord();
    // Creation keeps 1 and 2, turns 0 into 3 (read-write) and turns the other values tried here
    // into 1 (read-only). That includes 3: passing the stored code for read-write gives a
    // read-only tag.
    const struct {
        int32_t given;
        int32_t stored;
    } cases[] = {{0, 3}, {1, 1}, {2, 2}, {3, 1}, {-1, 1}};
    for (const auto& c : cases) {
        OpcQX_tag_t* tag = OwnedTag(plugin.get(), OPCQX_TYPE_INT32, c.given);
        EXPECT_EQ(qrv_getTagAccessType(tag), c.stored) << c.given;
        // Exactly one of the three queries holds for each stored code.
        EXPECT_EQ(qrv_isTagReadWrite(tag), c.stored == 3);
        EXPECT_EQ(qrv_isTagReadOnly(tag), c.stored == 1);
        EXPECT_EQ(qrv_isTagWriteOnly(tag), c.stored == 2);
    }
    EXPECT_EQ(qrv_createPluginTag(nullptr, 0, OPCQX_TYPE_INT32), nullptr);
}

TEST(TagRecord, FreshTagHasZeroFields) {
    Record plugin = NewRecord();
    OpcQX_tag_t* tag = OwnedTag(plugin.get(), OPCQX_TYPE_INT32);
    EXPECT_EQ(qrv_getTagInternalNumber(tag), 0);
    EXPECT_EQ(qrv_getTagQwality(tag), 0);
    // Names and identifiers are null until set, not empty strings, so callers must check before
    // using them as text.
    EXPECT_EQ(qrv_getTagFullName(tag), nullptr);
    EXPECT_EQ(qrv_getTagID(tag), nullptr);
    EXPECT_EQ(qrv_getTagMaxRepeatCount(tag), 0);
    EXPECT_EQ(qrv_getTagRepeatCountForWrite(tag), 0);
    EXPECT_FALSE(qrv_isTagDirty(tag));
    // A new tag starts with this flag set; it is qrv_setTagIBW that clears it.
    EXPECT_TRUE(qrv_isTagHBW(tag));
    EXPECT_FALSE(qrv_getTagNeedScan(tag));
    EXPECT_FALSE(qrv_getTagReadAfterWrite(tag));
    // With HDA off the getter returns false, and it accepts null for all three outputs.
    EXPECT_FALSE(qrv_getTagHDA(tag, nullptr, nullptr, nullptr));
    EXPECT_EQ(qrv_getTagData(tag), nullptr);
    // Starting from 1 proves that the getter really writes the zero stamp.
    OpcQX_FILETIME stamp = FileTime(1);
    ASSERT_TRUE(qrv_getTagTimeStamp(tag, &stamp));
    EXPECT_EQ(Ticks(stamp), 0u);
}

TEST(TagRecord, CreateNewStoresItsArguments) {
    Record plugin = NewRecord();
    // Neighbouring arguments get different values, such as repeat counts 3 and 5, so that two
    // swapped fields would show. The closing true, false, true, 100 mean HDA on, automatic off, by
    // change on, count 100.
    OpcQX_tag_t* tag = qrv_addPluginAllTag(
        plugin.get(), qrv_createPluginTagNew(plugin.get(), 1, OPCQX_TYPE_DOUBLE, 4711, 0xFFFE, "Node.Dev.T1", "",
                                             "Dev", "", nullptr, "T1", true, 3, 5, true, false, true, 100));
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(qrv_getTagDataType(tag), OPCQX_TYPE_DOUBLE);
    EXPECT_EQ(qrv_getTagAccessType(tag), 1);
    EXPECT_EQ(qrv_getTagInternalNumber(tag), 4711);
    EXPECT_EQ(qrv_getTagQwality(tag), 0xFFFE);
    EXPECT_STREQ(qrv_getTagFullName(tag), "Node.Dev.T1");
    EXPECT_STREQ(qrv_getTagName(tag), "");  // an empty name is copied
    EXPECT_STREQ(qrv_getTagDeviceID(tag), "Dev");
    EXPECT_EQ(qrv_getTagSubDeviceID(tag), nullptr);  // empty identifiers are not
    EXPECT_EQ(qrv_getTagGroupID(tag), nullptr);
    EXPECT_STREQ(qrv_getTagID(tag), "T1");
    EXPECT_TRUE(qrv_getTagReadAfterWrite(tag));
    EXPECT_EQ(qrv_getTagMaxRepeatCountForWrite(tag), 3);
    EXPECT_EQ(qrv_getTagRepeatCountForWrite(tag), 5);
    EXPECT_FALSE(qrv_getTagNeedScan(tag));
    // Both flags start as the opposite of what is expected, so an output the getter left alone
    // would fail the checks.
    bool automatic = true, byChange = false;
    OpcQX_Int32 count = 0;
    ASSERT_TRUE(qrv_getTagHDA(tag, &automatic, &byChange, &count));
    EXPECT_FALSE(automatic);
    EXPECT_TRUE(byChange);
    EXPECT_EQ(count, 100);
}

TEST(TagRecord, NameSettersCopyAnyTextIdentifierSettersOnlyNonEmpty) {
    Record plugin = NewRecord();
    OpcQX_tag_t* tag = OwnedTag(plugin.get(), OPCQX_TYPE_INT32);
    char name[] = "first";
    qrv_setTagName(tag, name);
    // Changing the caller's buffer afterwards must not reach the tag, which holds its own copy.
    name[0] = 'F';
    EXPECT_STREQ(qrv_getTagName(tag), "first");
    qrv_setTagName(tag, "");
    EXPECT_STREQ(qrv_getTagName(tag), "");
    qrv_setTagName(tag, nullptr);
    // After a null the name is still an empty string and does not become null.
    EXPECT_STREQ(qrv_getTagName(tag), "");
    qrv_setTagFullName(tag, "N.D.T");
    EXPECT_STREQ(qrv_getTagFullName(tag), "N.D.T");

    using Setter = void (*)(OpcQX_tag_t*, const char*);
    using Getter = char* (*)(OpcQX_tag_t*);
    // The four identifier setters follow one rule, so one loop covers them: empty and null are
    // ignored. An identifier can be replaced but not cleared this way, unlike a name, which
    // accepts the empty string.
    const std::pair<Setter, Getter> identifiers[] = {{qrv_setTagDeviceID, qrv_getTagDeviceID},
                                                     {qrv_setTagSubDeviceID, qrv_getTagSubDeviceID},
                                                     {qrv_setTagGroupID, qrv_getTagGroupID},
                                                     {qrv_setTagID, qrv_getTagID}};
    for (const auto& [set, get] : identifiers) {
        set(tag, "id1");
        set(tag, "");
        set(tag, nullptr);
        // "id1" must survive the two ignored calls.
        EXPECT_STREQ(get(tag), "id1");
        set(tag, "id2");
        EXPECT_STREQ(get(tag), "id2");
    }
}

TEST(TagRecord, PlainFieldsStoreWhatIsGiven) {
    Record plugin = NewRecord();
    OpcQX_tag_t* tag = OwnedTag(plugin.get(), OPCQX_TYPE_INT32);
    int own = 0;
    // Each number differs from the others, so a setter that wrote to a neighbouring field would be
    // caught. The negative count shows that no range is enforced.
    qrv_setTagMaxRepeatCount(tag, 4);
    qrv_setTagMaxRepeatCountForWrite(tag, 5);
    qrv_setTagRepeatCount(tag, -6);
    qrv_setTagRepeatCountForWrite(tag, 7);
    qrv_setTagInternalNumber(tag, 8);
    // The tag hands back the same pointer it was given.
    qrv_setTagData(tag, &own);
    qrv_setTagNeedScan(tag, true);
    EXPECT_TRUE(qrv_setTagReadAfterWrite(tag, true));
    qrv_setTagAccessWriteOnly(tag);
    EXPECT_EQ(qrv_getTagMaxRepeatCount(tag), 4);
    EXPECT_EQ(qrv_getTagMaxRepeatCountForWrite(tag), 5);
    EXPECT_EQ(qrv_getTagRepeatCount(tag), -6);
    EXPECT_EQ(qrv_getTagRepeatCountForWrite(tag), 7);
    EXPECT_EQ(qrv_getTagInternalNumber(tag), 8);
    EXPECT_EQ(qrv_getTagData(tag), &own);
    EXPECT_TRUE(qrv_getTagNeedScan(tag));
    EXPECT_TRUE(qrv_getTagReadAfterWrite(tag));
    EXPECT_TRUE(qrv_isTagWriteOnly(tag));
    qrv_setTagAccessReadOnly(tag);
    EXPECT_TRUE(qrv_isTagReadOnly(tag));
    qrv_setTagAccessReadWrite(tag);
    // The setter stores 3, while creation given 3 stores 1; code that needs read-write must pass 0
    // on creation or call this setter.
    EXPECT_EQ(qrv_getTagAccessType(tag), 3);

    EXPECT_TRUE(qrv_setTagHDA(tag, true, true, false, 50));
    bool automatic = false;
    OpcQX_Int32 count = 0;
    // An output the caller does not need may be null; the other ones are still filled.
    EXPECT_TRUE(qrv_getTagHDA(tag, &automatic, nullptr, &count));
    EXPECT_TRUE(automatic);
    EXPECT_EQ(count, 50);
    EXPECT_TRUE(qrv_setTagHDA(tag, false, true, true, 50));
    // Once switched off, the getter reports false, whatever the other arguments of the last set
    // call were.
    EXPECT_FALSE(qrv_getTagHDA(tag, &automatic, nullptr, &count));
}

TEST(TagRecord, QualityAndTimeStamp) {
    Record plugin = NewRecord();
    OpcQX_tag_t* tag = OwnedTag(plugin.get(), OPCQX_TYPE_INT32);
    const OpcQX_FILETIME given = FileTime(kSampleTime);
    EXPECT_TRUE(qrv_setTagTimeStamp(tag, &given));
    OpcQX_FILETIME got{};
    EXPECT_TRUE(qrv_getTagTimeStamp(tag, &got));
    EXPECT_EQ(Ticks(got), kSampleTime);
    EXPECT_FALSE(qrv_getTagTimeStamp(tag, nullptr));
    EXPECT_FALSE(qrv_setTagTimeStamp(nullptr, &given));

    OpcQX_FILETIME before{};
    qrv_getTimeStamp(&before);
    // Setting the quality also sets the time stamp to the current time. Without that the tag would
    // keep the sample time from 2020 and fall below the first clock reading. The call must
    // therefore stay between the two readings.
    qrv_setTagQwality(tag, 24);
    EXPECT_EQ(qrv_getTagQwality(tag), 24);
    OpcQX_FILETIME after{};
    qrv_getTimeStamp(&after);
    qrv_getTagTimeStamp(tag, &got);
    EXPECT_GE(Ticks(got), Ticks(before));
    EXPECT_LE(Ticks(got), Ticks(after));

    // A null stamp is a valid argument meaning the current time, whereas a null output for the
    // getter is an error.
    EXPECT_TRUE(qrv_setTagTimeStamp(tag, nullptr));
    qrv_getTagTimeStamp(tag, &got);
    EXPECT_GE(Ticks(got), Ticks(before));
}

TEST(TagRecord, WriteHandshake) {
    Record plugin = NewRecord();
    OpcQX_tag_t* tag = OwnedTag(plugin.get(), OPCQX_TYPE_INT32);
    // A quality other than 192 goes in first, so that the 192 checked below can only come from
    // qrv_setTagHBW.
    qrv_setTagQwality(tag, 0xFFFE);
    // This pair works on one flag: qrv_setTagIBW clears it and qrv_setTagHBW sets it again, the
    // latter also overwriting the quality.
    qrv_setTagIBW(tag);
    EXPECT_FALSE(qrv_isTagHBW(tag));
    qrv_setTagHBW(tag);
    EXPECT_TRUE(qrv_isTagHBW(tag));
    EXPECT_EQ(qrv_getTagQwality(tag), 192);  // even though no value was ever set

    qrv_setTagDirty(tag, true);
    EXPECT_TRUE(qrv_isTagDirty(tag));
    qrv_setTagDirty(tag, false);
    EXPECT_FALSE(qrv_isTagDirty(tag));
}

TEST(TagRecord, TypeQueries) {
    Record plugin = NewRecord();
    const struct {
        int32_t type;
        bool (*query)(OpcQX_tag_t*);
    } cases[] = {{OPCQX_TYPE_STRING, qrv_isTagTypeString}, {OPCQX_TYPE_BOOL, qrv_isTagTypeBoolean},
                 {OPCQX_TYPE_INT32, qrv_isTagTypeInt},     {OPCQX_TYPE_UINT32, qrv_isTagTypeUInt},
                 {OPCQX_TYPE_FLOAT, qrv_isTagTypeFloat},   {OPCQX_TYPE_DOUBLE, qrv_isTagTypeDouble}};
    for (const auto& tagCase : cases) {
        OpcQX_tag_t* tag = OwnedTag(plugin.get(), tagCase.type);
        // Each of the six types is tried with each query, 36 pairs in all, and only the query for
        // the tag's own type may answer true.
        for (const auto& queryCase : cases)
            EXPECT_EQ(queryCase.query(tag), queryCase.type == tagCase.type) << tagCase.type;
        EXPECT_FALSE(tagCase.query(nullptr));
    }
    // This call returns nothing that is checked; it only has to come back.
    qrv_getTag();
}

TEST(TagRecord, ValueIsSafeToReadFromAnotherThread) {
    Record plugin = NewRecord();
    OpcQX_tag_t* tag = OwnedTag(plugin.get(), OPCQX_TYPE_STRING);
    std::thread writer([tag] {
        // Each pass replaces the text with another of different length, so a reader that shared
        // the tag's storage without locking could see freed or half-written text.
        for (int i = 0; i < 2000; ++i) qrv_setTagAsString(tag, i % 2 ? "odd" : "even", 192, nullptr);
    });
    for (int i = 0; i < 2000; ++i) {
        const std::string text = Take(qrv_getTagAsString(tag));
        // The "<null>" text is what a string tag gives before its first write, which the reader
        // may well see. EXPECT matters here: an ASSERT would leave the function before the join,
        // and destroying a running std::thread ends the process.
        EXPECT_TRUE(text == "odd" || text == "even" || text == "<null>") << text;
    }
    // The writer uses the tag, so it must finish before the record goes away at the end of the
    // scope.
    writer.join();
}

TEST(TagRecord, NullTagIsTolerated) {
    // The value -1 separates a null tag from a new one, whose number is 0. Most other getters give
    // zero, false or null, and a quality of 0 looks the same as on a new tag.
    EXPECT_EQ(qrv_getTagInternalNumber(nullptr), -1);
    EXPECT_EQ(qrv_getTagAccessType(nullptr), 0);
    EXPECT_EQ(qrv_getTagFullName(nullptr), nullptr);
    EXPECT_EQ(qrv_getTagVariantValue(nullptr), nullptr);
    EXPECT_EQ(qrv_getTagQwality(nullptr), 0);
    EXPECT_EQ(qrv_getTagDataType(nullptr), 0);
    // False here, although a new tag answers true.
    EXPECT_FALSE(qrv_isTagHBW(nullptr));
    EXPECT_FALSE(qrv_isTagDirty(nullptr));
    EXPECT_FALSE(qrv_setTagReadAfterWrite(nullptr, true));
    EXPECT_FALSE(qrv_setTagHDA(nullptr, true, true, true, 1));
    // These setters return nothing, so passing means getting through the calls without a crash.
    qrv_setTagName(nullptr, "x");
    qrv_setTagID(nullptr, "x");
    qrv_setTagQwality(nullptr, 192);
    qrv_setTagHBW(nullptr);
    qrv_setTagIBW(nullptr);
    qrv_setTagDirty(nullptr, true);
    qrv_setTagVariantValue(nullptr, nullptr);
    qrv_setTagAccessReadOnly(nullptr);
}
