/*
 * Checks the texts made from history records: first one value for each kind of type code, then a
 * whole read of a tag's history. The read case puts a record into the history through AddHDARecord
 * and expects ReadTagHistoryTexts to give it back as a flat list of five texts. Tags without
 * history and unknown tags must give false and leave the list empty.
 */
#include "serving/ua/HdaHistoryTexts.h"

#include <gtest/gtest.h>

#include "OPCUAFixture.h"
#include "core/HdaHistory.h"

namespace qrv::serving::testing {
namespace {

// For the plain test only. In the fixture's test below, Record("Kept") is the fixture's own
// member, which gives a tag's live record.
HDARecord Record(uint16_t type) {
    HDARecord record;
    record.TypeCode = type;
    return record;
}

TEST(HdaRecordValueText, ByTypeCode) {
    HDARecord flag = Record(1);
    flag.Value.Bool = 1;
    HDARecord small = Record(2);
    small.Value.Int32 = -5;
    HDARecord word = Record(7);
    word.Value.UInt32 = 4000000000u;
    HDARecord wide = Record(8);
    wide.Value.Int64 = -9000000000LL;
    HDARecord huge = Record(9);
    huge.Value.UInt64 = 18446744073709551615ULL;
    // Floating values are written with 15 significant digits. The float 0.1f therefore shows its
    // rounding as 0.100000001490116, and 1e20 takes the exponent form.
    HDARecord single = Record(10);
    single.Value.Float = 0.1f;
    HDARecord real = Record(11);
    real.Value.Double = 1.0 / 3.0;
    HDARecord large = Record(11);
    large.Value.Double = 1e20;
    HDARecord text = Record(12);
    text.Text = "Текст";
    // Type code 14 has no text form here, so the result is empty.
    HDARecord other = Record(14);
    const std::pair<const HDARecord*, const char*> cases[] = {
        {&flag, "1"},      {&small, "-5"}, {&word, "4000000000"}, {&wide, "-9000000000"},
        {&huge, "18446744073709551615"}, {&single, "0.100000001490116"}, {&real, "0.333333333333333"},
        {&large, "1e+20"}, {&text, "Текст"}, {&other, ""},
    };
    for (const auto& [record, expected] : cases) EXPECT_EQ(HdaRecordValueText(*record), expected) << record->TypeCode;
}

class HdaHistoryTextsTest : public OPCUATest {};

TEST_F(HdaHistoryTextsTest, FiveTextsARecordAndNoneForATagWithoutHistory) {
    config::TreeNode* device = UADevice();
    Tag(device, "Kept", "double", {"IsHDA=true", "HDACountRecords=10"});
    Tag(device, "Plain", "double");
    BuildRunMode();
    _ZaprosFT& kept = Record("Kept");
    kept.ValueDouble = 1.5;
    kept.Quality = 192;
    // High half 7, low half 48928: a whole millisecond, as records keep it.
    kept.TimeStamp = win::UInt64ToFileTime((uint64_t(7) << 32) | 48928);
    ASSERT_EQ(AddHDARecord(kept), 1);

    USStringList list;
    std::string continuation;
    ASSERT_TRUE(ReadTagHistoryTexts(Core, "N.D.Kept", nullptr, nullptr, true, 0, &continuation, list));
    ASSERT_EQ(list.Count, 5);
    std::vector<std::string> texts;
    for (int i = 0; i < list.Count; ++i) texts.push_back(static_cast<const char*>(list.Get(i)));
    // The order is value, high half of the time, low half, quality, type code. The halves 7 and
    // 48928 make 30064820000 units of 100 ns, which is 3006482 ms.
    EXPECT_EQ(texts, (std::vector<std::string>{"1.5", "7", "48928", "192", "11"}));
    for (int i = 0; i < list.Count; ++i) EXPECT_EQ(list.Items[i]->Value, 0);

    // A continuation left over from an earlier read must be emptied when the tag has no history.
    continuation = "7l,5l";
    USStringList none;
    EXPECT_FALSE(ReadTagHistoryTexts(Core, "N.D.Plain", nullptr, nullptr, true, 0, &continuation, none));
    EXPECT_EQ(continuation, "");
    // An unknown tag ends like one without history, and the continuation pointer may be null.
    EXPECT_FALSE(ReadTagHistoryTexts(Core, "N.D.Missing", nullptr, nullptr, true, 0, nullptr, none));
    EXPECT_EQ(none.Count, 0);
}

}  // namespace
}  // namespace qrv::serving::testing
