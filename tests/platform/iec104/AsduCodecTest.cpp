/*
 * Checks the ASDU layer in both directions: objects built through the CS101 functions must encode
 * to known octets, and known octets must decode to the right type, address and value. Several
 * tests close the circle by adding a decoded object to a new ASDU and comparing its encoding with
 * the input. The create functions fill an sInformationObject that the test owns, while an object
 * from CS101_ASDU_getElement is handed over and must be released with InformationObject_destroy.
 * Limits and malformed input are tested around the 249 octets an ASDU may hold.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "iec104/Asdu.h"
#include "iec104/AsduCodec.h"
#include "iec104/InformationObject.h"
#include "iec104/InformationObjectCodec.h"

namespace iec104 {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes encoded(const sCS101_ASDU& asdu) {
    Bytes out;
    encodeAsdu(asdu, out);
    return out;
}

TEST(AsduCodec, EncodesMeasuredValueWithHeaderSizes) {
    // Parameters are given explicitly here; the other tests pass nullptr and get the same header
    // layout.
    sCS101_AppLayerParameters parameters;
    sCS101_ASDU asdu;
    CS101_ASDU_initializeStatic(&asdu, &parameters, false, CS101_COT_SPONTANEOUS, 0, 1, false,
                                false);
    sInformationObject io;
    ASSERT_TRUE(CS101_ASDU_addInformationObject(
        &asdu, MeasuredValueShort_create(&io, 100, 12.5f, IEC60870_QUALITY_INVALID)));
    // The header is type 13, count 1, cause 3, originator 0 and the common address 1 in two
    // octets. Then come the object address 100 in three octets, 12.5f (0x41480000) low octet
    // first, and the quality 0x80.
    EXPECT_EQ(encoded(asdu), (Bytes{0x0d, 0x01, 0x03, 0x00, 0x01, 0x00, 0x64, 0x00, 0x00, 0x00,
                                    0x00, 0x48, 0x41, 0x80}));
}

TEST(AsduCodec, EncodesPointsWithTimeTags) {
    sCP24Time2a t24;
    CP24Time2a_setMinute(&t24, 5);
    CP24Time2a_setSecond(&t24, 7);
    // Seconds and milliseconds share one 16-bit count, so setting the milliseconds to 0 must leave
    // the 7 seconds in place: 7000 is 0x1b58, the 58 1b in cp24.
    CP24Time2a_setMillisecond(&t24, 0);
    sCP56Time2a t56;
    CP56Time2a_createFromMsTimestamp(&t56, 1797888645123ULL);  // 2026-12-21 21:30:45.123
    sInformationObject io;
    struct Case {
        InformationObject object;
        Bytes element;
    };
    const Bytes cp24{0x58, 0x1b, 0x05};
    // 45.123 s is 45123 ms, or 0xb043. After it come minute 30, hour 21, day 21, month 12 and year
    // 26; the weekday bits above the day are zero.
    const Bytes cp56{0x43, 0xb0, 0x1e, 0x15, 0x15, 0x0c, 0x1a};
    // head is taken by value, so the time tag is appended to a copy.
    auto with = [](Bytes head, const Bytes& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    // Rows hold functions instead of finished objects because the creators all write to the same
    // io; objects made while the table is built would overwrite one another. In the octets, the
    // first is the type and the rest is the element that follows the object address.
    const std::vector<std::pair<std::function<InformationObject()>, Bytes>> cases = {
        {[&] { return SinglePointInformation_create(&io, 1, true, IEC60870_QUALITY_GOOD); },
         {0x01, 0x01}},
        {[&] {
             // State and quality share one octet: 0x81 is invalid (0x80) with the point on (0x01).
             return SinglePointWithCP24Time2a_create(&io, 1, true, IEC60870_QUALITY_INVALID, &t24);
         },
         with({0x02, 0x81}, cp24)},
        {[&] {
             return SinglePointWithCP56Time2a_create(&io, 1, false, IEC60870_QUALITY_GOOD, &t56);
         },
         with({0x1e, 0x00}, cp56)},
        {[&] {
             return DoublePointInformation_create(&io, 1, IEC60870_DOUBLE_POINT_ON,
                                                  IEC60870_QUALITY_GOOD);
         },
         {0x03, 0x02}},
        {[&] {
             return DoublePointWithCP24Time2a_create(&io, 1, IEC60870_DOUBLE_POINT_OFF,
                                                     IEC60870_QUALITY_GOOD, &t24);
         },
         with({0x04, 0x01}, cp24)},
        {[&] {
             // A double point uses two bits for its state, so on is 2 and, with the invalid flag,
             // the octet is 0x82.
             return DoublePointWithCP56Time2a_create(&io, 1, IEC60870_DOUBLE_POINT_ON,
                                                     IEC60870_QUALITY_INVALID, &t56);
         },
         with({0x1f, 0x82}, cp56)},
        {[&] {
             // -1.0f is 0xbf800000, stored low octet first. Unlike a point, a measured value has a
             // separate quality octet after it.
             return MeasuredValueShortWithCP56Time2a_create(&io, 1, -1.0f,
                                                            IEC60870_QUALITY_INVALID, &t56);
         },
         with({0x24, 0x00, 0x00, 0x80, 0xbf, 0x80}, cp56)},
    };
    for (const auto& [make, element] : cases) {
        sCS101_ASDU asdu;
        CS101_ASDU_initializeStatic(&asdu, nullptr, false, CS101_COT_SPONTANEOUS, 0, 1, false,
                                    false);
        ASSERT_TRUE(CS101_ASDU_addInformationObject(&asdu, make()));
        // Count 1, cause 3, originator 0, common address 1 and object address 1 match the values
        // used to build the ASDU above. The type octet is taken from the row, so the insert below
        // skips it.
        Bytes expected{element[0], 0x01, 0x03, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00};
        expected.insert(expected.end(), element.begin() + 1, element.end());
        EXPECT_EQ(encoded(asdu), expected) << int(element[0]);
        // Decoded and added to a new ASDU, the object encodes the same again.
        AsduDecodeResult back = decodeAsdu(expected);
        ASSERT_EQ(back.status, AsduDecodeStatus::Ok) << back.error;
        InformationObject object = CS101_ASDU_getElement(&back.asdu, 0);
        sCS101_ASDU again;
        CS101_ASDU_initializeStatic(&again, nullptr, false, CS101_COT_SPONTANEOUS, 0, 1, false,
                                    false);
        ASSERT_TRUE(CS101_ASDU_addInformationObject(&again, object));
        // The object is gone before the new ASDU is encoded, so adding must have taken over the
        // content and not just the pointer.
        InformationObject_destroy(object);
        EXPECT_EQ(encoded(again), expected) << int(element[0]);
    }
}

TEST(AsduCodec, RefusesObjectsBeyond249Octets) {
    struct Case {
        TypeID type;
        int fitting;
    };
    sCP56Time2a t56;
    CP56Time2a_createFromMsTimestamp(&t56, 0);
    // The header takes 6 octets, which leaves 243 for objects. With the 3-octet address an object
    // takes 8, 15 or 4 octets, so 30, 16 or 60 of them fit. In all three cases the ASDU ends at
    // 246 octets, and one more object would pass 249.
    for (const Case c : {Case{M_ME_NC_1, 30}, Case{M_ME_TF_1, 16}, Case{M_SP_NA_1, 60}}) {
        sCS101_ASDU asdu;
        CS101_ASDU_initializeStatic(&asdu, nullptr, false, CS101_COT_SPONTANEOUS, 0, 1, false,
                                    false);
        sInformationObject io;
        // Each call refills the same io, so an object must be added before the next one is made.
        auto make = [&](int ioa) {
            if (c.type == M_ME_NC_1) return MeasuredValueShort_create(&io, ioa, 1.0f, 0);
            if (c.type == M_ME_TF_1)
                return MeasuredValueShortWithCP56Time2a_create(&io, ioa, 1.0f, 0, &t56);
            return SinglePointInformation_create(&io, ioa, true, 0);
        };
        for (int i = 0; i < c.fitting; ++i)
            ASSERT_TRUE(CS101_ASDU_addInformationObject(&asdu, make(i + 1)));
        // A refused object must leave the ASDU as it was, which the count and the size below
        // confirm.
        EXPECT_FALSE(CS101_ASDU_addInformationObject(&asdu, make(1000)));
        EXPECT_EQ(CS101_ASDU_getNumberOfElements(&asdu), c.fitting);
        EXPECT_LE(encoded(asdu).size(), 249u);
    }
}

TEST(AsduCodec, RefusesAnObjectOfAnotherType) {
    sCS101_ASDU asdu;
    CS101_ASDU_initializeStatic(&asdu, nullptr, false, CS101_COT_SPONTANEOUS, 0, 1, false, false);
    sInformationObject io;
    ASSERT_TRUE(CS101_ASDU_addInformationObject(&asdu, MeasuredValueShort_create(&io, 1, 1.0f, 0)));
    // The first object settles the type of the ASDU; a single header type cannot describe a
    // mixture.
    EXPECT_FALSE(
        CS101_ASDU_addInformationObject(&asdu, SinglePointInformation_create(&io, 2, true, 0)));
}

// One command as octets, with the type, address and select flag expected after decoding. check
// looks at the value, whose accessor differs from type to type.
struct CommandCase {
    const char* name;
    Bytes bytes;
    TypeID type;
    int ioa;
    bool select;
    std::function<void(InformationObject)> check;
};

TEST(AsduCodec, DecodesCommands) {
    // A seven-octet time tag at midnight on day 1 of month 1, year 26. Day and month are set
    // because the decoder checks the date.
    const Bytes time{0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x1a};
    auto withTime = [&](Bytes b) {
        b.insert(b.end(), time.begin(), time.end());
        return b;
    };
    // Object addresses are three octets, low one first: 00 01 00 is 256 and 00 00 01 is 65536. The
    // top bit of the last command octet, before any time tag, is the select flag, so 0x82 in the
    // step command is select with state 2, higher. Scaled values are signed 16-bit numbers: fe ff
    // is -2, and 39 30 is 0x3039 or 12345.
    const std::vector<CommandCase> cases = {
        {"C_SC_NA_1 select on",
         {0x2d, 0x01, 0x06, 0x00, 0x01, 0x00, 0x0a, 0x00, 0x00, 0x81},
         C_SC_NA_1,
         10,
         true,
         [](InformationObject o) { EXPECT_TRUE(SingleCommand_getState(o)); }},
        {"C_SC_NA_1 execute off with QU 1",
         {0x2d, 0x01, 0x06, 0x00, 0x01, 0x00, 0x0a, 0x00, 0x00, 0x04},
         C_SC_NA_1,
         10,
         false,
         [](InformationObject o) {
             EXPECT_FALSE(SingleCommand_getState(o));
             // The qualifier of a single command keeps its bits where they stand in the octet: QU
             // 1 begins at bit 2 and so reads as 0x04.
             EXPECT_EQ(o->qualifier, 0x04);
         }},
        {"C_DC_NA_1 state 2",
         {0x2e, 0x01, 0x06, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00, 0x02},
         C_DC_NA_1,
         256,
         false,
         [](InformationObject o) { EXPECT_EQ(DoubleCommand_getState(o), 2); }},
        {"C_RC_NA_1 higher",
         {0x2f, 0x01, 0x06, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x82},
         C_RC_NA_1,
         65536,
         true,
         [](InformationObject o) { EXPECT_EQ(StepCommand_getState(o), IEC60870_STEP_HIGHER); }},
        {"C_SE_NA_1 -0.5",
         {0x30, 0x01, 0x06, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0xc0, 0x00},
         C_SE_NA_1,
         1,
         false,
         [](InformationObject o) {
             // Normalized values are a signed 16-bit number divided by 32768: 00 c0 is 0xc000, or
             // -16384, which gives -0.5.
             EXPECT_FLOAT_EQ(SetpointCommandNormalized_getValue(o), -0.5f);
         }},
        {"C_SE_NA_1 select QL 5",
         {0x30, 0x01, 0x06, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x40, 0x85},
         C_SE_NA_1,
         1,
         true,
         [](InformationObject o) {
             EXPECT_FLOAT_EQ(SetpointCommandNormalized_getValue(o), 0.5f);
             // 0x85 is select (0x80) and QL 5. For a setpoint the qualifier starts at bit 0, so it
             // reads as plain 5.
             EXPECT_EQ(o->qualifier, 5);
         }},
        {"C_SE_NB_1 -2",
         {0x31, 0x01, 0x06, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0xfe, 0xff, 0x80},
         C_SE_NB_1,
         1,
         true,
         [](InformationObject o) { EXPECT_EQ(SetpointCommandScaled_getValue(o), -2); }},
        {"C_SE_NC_1 12.5",
         {0x32, 0x01, 0x06, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x48, 0x41, 0x00},
         C_SE_NC_1,
         1,
         false,
         [](InformationObject o) { EXPECT_FLOAT_EQ(SetpointCommandShort_getValue(o), 12.5f); }},
        {"C_SC_TA_1", withTime({0x3a, 0x01, 0x06, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x01}),
         C_SC_TA_1, 1, false, [](InformationObject o) { EXPECT_TRUE(SingleCommand_getState(o)); }},
        {"C_DC_TA_1", withTime({0x3b, 0x01, 0x06, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x81}),
         C_DC_TA_1, 1, true, [](InformationObject o) { EXPECT_EQ(DoubleCommand_getState(o), 1); }},
        {"C_RC_TA_1", withTime({0x3c, 0x01, 0x06, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x01}),
         C_RC_TA_1, 1, false,
         [](InformationObject o) { EXPECT_EQ(StepCommand_getState(o), IEC60870_STEP_LOWER); }},
        {"C_SE_TA_1",
         withTime({0x3d, 0x01, 0x06, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x40, 0x00}),
         C_SE_TA_1, 1, false,
         [](InformationObject o) { EXPECT_FLOAT_EQ(SetpointCommandNormalized_getValue(o), 0.5f); }},
        {"C_SE_TB_1",
         withTime({0x3e, 0x01, 0x06, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x39, 0x30, 0x00}),
         C_SE_TB_1, 1, false,
         [](InformationObject o) { EXPECT_EQ(SetpointCommandScaled_getValue(o), 12345); }},
        {"C_SE_TC_1",
         withTime(
             {0x3f, 0x01, 0x06, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x80, 0xbf, 0x80}),
         C_SE_TC_1, 1, true,
         [](InformationObject o) { EXPECT_FLOAT_EQ(SetpointCommandShort_getValue(o), -1.0f); }},
        {"C_IC_NA_1 QOI 20",
         {0x64, 0x01, 0x06, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x14},
         C_IC_NA_1,
         0,
         false,
         [](InformationObject o) { EXPECT_EQ(InterrogationCommand_getQOI(o), 20); }},
        {"C_CS_NA_1", withTime({0x67, 0x01, 0x06, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00}), C_CS_NA_1,
         0, false,
         [](InformationObject o) {
             // The year is stored without its century: 0x1a is 26.
             EXPECT_EQ(CP56Time2a_getYear(ClockSynchronizationCommand_getTime(o)), 26);
         }},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        AsduDecodeResult r = decodeAsdu(c.bytes);
        // A failed decode ends the test here, since the element read below could not be relied on.
        ASSERT_EQ(r.status, AsduDecodeStatus::Ok) << r.error;
        EXPECT_EQ(CS101_ASDU_getTypeID(&r.asdu), c.type);
        EXPECT_EQ(CS101_ASDU_getCOT(&r.asdu), CS101_COT_ACTIVATION);
        EXPECT_EQ(CS101_ASDU_getCA(&r.asdu), 1);
        InformationObject io = CS101_ASDU_getElement(&r.asdu, 0);
        ASSERT_NE(io, nullptr);
        EXPECT_EQ(InformationObject_getObjectAddress(io), c.ioa);
        EXPECT_EQ(io->select, c.select);
        c.check(io);
        sCS101_ASDU again;
        // Cause, originator and common address repeat what the rows have in their headers;
        // otherwise the comparison of whole encodings would fail.
        CS101_ASDU_initializeStatic(&again, nullptr, false, CS101_COT_ACTIVATION, 0, 1, false,
                                    false);
        ASSERT_TRUE(CS101_ASDU_addInformationObject(&again, io));
        EXPECT_EQ(encoded(again), c.bytes) << "the decoded object encodes back";
        InformationObject_destroy(io);
        // The decoded ASDU must still encode in full after the object taken from it has been
        // destroyed.
        EXPECT_EQ(encoded(r.asdu), c.bytes);
    }
}

TEST(AsduCodec, CommandTypesAreTheTwoRanges) {
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    // The ranges are 45 to 50 and 58 to 63, so interrogation (100) and clock synchronization (103)
    // do not count as commands here, although the decoder reads them.
    for (int type = 0; type < 256; ++type) {
        const bool command = (type >= C_SC_NA_1 && type <= C_SE_NC_1) ||
                             (type >= C_SC_TA_1 && type <= C_SE_TC_1);
        EXPECT_EQ(isCommandType(uint8_t(type)), command) << type;
    }
}

TEST(AsduCodec, DecodesHeaderFlags) {
    // The third octet packs two flags above the cause: 0xc6 is test (0x80), negative (0x40) and
    // cause 6. The originator is 7, and 34 12 is the common address 0x1234, low octet first.
    AsduDecodeResult r =
        decodeAsdu(Bytes{0x2d, 0x01, 0xc6, 0x07, 0x34, 0x12, 0x01, 0x00, 0x00, 0x01});
    ASSERT_EQ(r.status, AsduDecodeStatus::Ok);
    EXPECT_TRUE(CS101_ASDU_isTest(&r.asdu));
    EXPECT_TRUE(CS101_ASDU_isNegative(&r.asdu));
    EXPECT_EQ(CS101_ASDU_getOA(&r.asdu), 7);
    EXPECT_EQ(CS101_ASDU_getCA(&r.asdu), 0x1234);
}

TEST(AsduCodec, ReadsSequencesOfObjects) {
    // 0x83 is the sequence flag (0x80) and a count of 3. Such an ASDU has a single address, here
    // 10, followed by the bare elements 01, 00 and 81. Later objects take the next addresses, so
    // index 2 has address 12, with the point on and the quality invalid.
    AsduDecodeResult r =
        decodeAsdu(Bytes{0x01, 0x83, 0x14, 0x00, 0x01, 0x00, 0x0a, 0x00, 0x00, 0x01, 0x00, 0x81});
    ASSERT_EQ(r.status, AsduDecodeStatus::Ok) << r.error;
    ASSERT_EQ(CS101_ASDU_getNumberOfElements(&r.asdu), 3);
    InformationObject last = CS101_ASDU_getElement(&r.asdu, 2);
    EXPECT_EQ(InformationObject_getObjectAddress(last), 12);
    EXPECT_TRUE(SinglePointInformation_getValue(last));
    EXPECT_EQ(InformationObject_getQuality(last), IEC60870_QUALITY_INVALID);
    InformationObject_destroy(last);
    // An index past the last object gives null, so there is nothing to destroy.
    EXPECT_EQ(CS101_ASDU_getElement(&r.asdu, 3), nullptr);
}

TEST(AsduCodec, KeepsUnknownTypesForTheirRefusal) {
    // Type 0x33 (51) lies just past the first command range. It has a status of its own instead of
    // Malformed, and the ASDU keeps its octets, so encoding gives back exactly what was received.
    const Bytes bytes{0x33, 0x01, 0x06, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x01, 0x02, 0x03, 0x04};
    AsduDecodeResult r = decodeAsdu(bytes);
    ASSERT_EQ(r.status, AsduDecodeStatus::UnknownType);
    EXPECT_EQ(encoded(r.asdu), bytes);
}

TEST(AsduCodec, RefusesMalformedAsdus) {
    // The object data must fill the ASDU exactly: a missing octet, an extra one and a count larger
    // than the content are all refused. The last three rows have a complete seven-octet time with
    // one wrong field each. February 30 shows that the day is checked against its month and not
    // just against 31.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"header short", {0x2d, 0x01, 0x06, 0x00, 0x01}},
        {"no objects", {0x2d, 0x00, 0x06, 0x00, 0x01, 0x00}},
        {"type 0", {0x00, 0x01, 0x06, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x01}},
        {"cause 0", {0x2d, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x01}},
        {"element short", {0x2d, 0x01, 0x06, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00}},
        {"element long", {0x2d, 0x01, 0x06, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00}},
        {"count says two", {0x2d, 0x02, 0x06, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x01}},
        {"month 13", {0x67, 0x01, 0x06, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0, 0, 0, 0, 1, 13, 26}},
        {"minute 60",
         {0x67, 0x01, 0x06, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0, 0, 60, 0, 1, 1, 26}},
        {"February 30",
         {0x67, 0x01, 0x06, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0, 0, 0, 0, 30, 2, 26}},
    };
    for (const auto& [name, bytes] : cases) {
        const AsduDecodeResult r = decodeAsdu(bytes);
        EXPECT_EQ(r.status, AsduDecodeStatus::Malformed) << name;
    }
    // 61 single commands make 250 octets, one more than an ASDU may hold;
    // 60 make 246.
    for (const int count : {60, 61}) {
        // Both counts are below 0x80, so the sequence flag stays clear and each command needs its
        // own address, which makes 4 octets per object.
        Bytes commands{0x2d, uint8_t(count), 0x06, 0x00, 0x01, 0x00};
        for (int i = 0; i < count; ++i) commands.insert(commands.end(), {uint8_t(i + 1), 0, 0, 0x01});
        EXPECT_EQ(decodeAsdu(commands).status,
                  count == 60 ? AsduDecodeStatus::Ok : AsduDecodeStatus::Malformed)
            << count;
    }
}

}  // namespace
}  // namespace iec104
