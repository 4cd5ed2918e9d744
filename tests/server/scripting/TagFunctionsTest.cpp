// The tag functions of `server` run as Lua chunks over the fixture model.
#include <cstdint>
#include <string>

#include "ScriptFunctionsFixture.h"
#include "core/HdaHistory.h"
#include "scripting/TagContext.h"
#include "support/TimeZone.h"

using namespace qrv;

namespace {

// Adds a look into the write queues to the script fixture, as most writes here are judged by what
// they queue for a node thread.
class TagFunctionsTest : public ScriptFunctionsTest {
protected:
    // The reference is const and nothing is taken out, so entries of earlier calls in the same
    // test stay and count in Size().
    const TWriteQueue& WritesOf(TCommNode& node) { return ThreadOf(node).IncomingWrites; }
};

TEST_F(TagFunctionsTest, ReadTagOfANeverReadTagGivesZeroAndQuality65534) {
    Bind(N, nullptr, nullptr, nullptr);
    // The time is a string even for a tag without a reading, so a script can join it to a text
    // without testing for nil.
    EXPECT_EQ(Run("local v, q, t = server.ReadTag('N.D.G.T') return v, q, type(t)"), "0|65534|string");
    // The brackets make the empty value of a string tag visible between the separators.
    EXPECT_EQ(Run("local v, q = server.ReadTag('N.D.S.T') return '[' .. v .. ']', q"), "[]|65534");
    EXPECT_EQ(Run("return server.ReadTag('$(N).D.G.T')"), Run("return server.ReadTag('N.D.G.T')"));
}

TEST_F(TagFunctionsTest, MissingTagsAndNamesHaveTheirMessages) {
    Bind(N, nullptr, nullptr, nullptr);
    // The messages are compared letter for letter, including the function name in front, which
    // need not be the name the script called: WriteTagToHda reports as WriteTag.
    const struct {
        const char* code;
        const char* message;
    } cases[] = {
        {"server.ReadTag('N.X')", "ReadTag : Tag N.X not found"},
        {"server.WriteTag('N.X', 1)", "WriteTag : тег не найден N.X"},
        {"server.WriteTag('', 1)", "WriteTag : нет имени тега"},
        {"server.WriteTagToHda('N.D.G.T', 1)", "WriteTag : тег не является тегом HDA"},
        {"server.ReadHDAFromTag('N.D.G.T')", "ReadHDAFromTag : тег не является тегом HDA"},
        {"server.ReadHDAFromTag('N.D.H', 5)", "ReadHDAFromTag : второй аргумент должен быть timestamp"},
        {"server.ReadCurrentTag()", "ReadCurrentTag : функция должна быть вызвана в контексте тега"},
        {"server.WriteCurrentTag(1)", "WriteCurrenTag : функция должна быть вызвана в контексте тега"},
        {"server.UndoCurrentTag()", "UndoCurrenTag : функция должна быть вызвана в контексте тега"},
        {"server.IsWriteFromScript()", "IsWriteTagFromScript : функция должна быть вызвана в контексте тега"},
        {"server.WriteTag('N.D.G.T', nil)", "Write... В функции записи неправильно задано значение тега"},
        {"server.WriteTag('N.D.G.T', 1, 192, 'abcdefg')", "Write... : длина строки должна быть 8 символов"},
    };
    // Run turns a raised error into "error: " and its text, which tells it apart from a returned
    // value.
    for (const auto& c : cases) EXPECT_EQ(Run(c.code), std::string("error: ") + c.message) << c.code;
    // The last two cases name an existing tag and fail on the value or the time stamp, so this
    // also shows that arguments are checked before anything is queued.
    EXPECT_TRUE(WritesOf(*N).Empty());
}

TEST_F(TagFunctionsTest, WriteTagQueuesAStructuredScriptEntry) {
    Bind(N, nullptr, nullptr, nullptr);
    // False is the normal result of a write that was queued; the queue, not the result, shows what
    // happened.
    EXPECT_EQ(Run("return server.WriteTag('N.D.G.T', 5)"), "false");
    // The script is bound to N, yet the entry goes to the queue of M, because the full tag name
    // decides which node thread gets it.
    EXPECT_EQ(Run("return server.WriteTag('M.E.V', 6, 64, time.TimeToTimeStamp(1000000000, 250))"), "false");
    ASSERT_EQ(WritesOf(*N).Size(), 1u);
    const TWriteEntry& entry = WritesOf(*N)[0];
    EXPECT_EQ(entry.Tag, T);
    EXPECT_EQ(entry.ValueText, "5");
    // The call gave no quality and no time, so 192 is the default, and the entry counts as stamped
    // all the same.
    EXPECT_EQ(entry.Quality, 192);
    EXPECT_TRUE(entry.Stamped);
    EXPECT_TRUE(entry.FromScript);
    ASSERT_EQ(WritesOf(*M).Size(), 1u);
    const TWriteEntry& other = WritesOf(*M)[0];
    EXPECT_EQ(other.Quality, 64);
    // FILETIME counts 100-ns ticks from 1601, 11644473600 seconds before the Unix epoch. The sum
    // is 12644473600 s, or 126444736000000000 ticks, and 250 ms add 2500000.
    EXPECT_EQ(win::FileTimeToUInt64(other.TimeStamp), (1000000000ull + 11644473600ull) * 10000000 + 2500000);
    EXPECT_EQ(T->RequestRecord->Quality, kQualityNeverRead);  // nothing changes locally
}

// Names that differ only in letter case, in one bucket of the registry:
// each write goes to its own tag, and a third spelling finds none.
TEST_F(TagFunctionsTest, CaseTwinsAreWrittenEachByItsOwnName) {
    // A single bucket forces the names to collide. The registry is made before the tags are added,
    // so that both are entered in it.
    core_.Registries.CreateTagRegistry(1);
    TTeg* lower = AddTag(*D, "Tag", 6);
    TTeg* upper = AddTag(*D, "TAG", 6);
    Bind(N, nullptr, nullptr, nullptr);
    EXPECT_EQ(Run("return server.WriteTag('N.D.Tag', 1)"), "false");
    EXPECT_EQ(Run("return server.WriteTag('N.D.TAG', 2)"), "false");
    // The third spelling lands in the same bucket as the twins, so only a comparison by exact case
    // can refuse it.
    EXPECT_EQ(Run("return server.WriteTag('N.D.tag', 3)"), "error: WriteTag : тег не найден N.D.tag");
    ASSERT_EQ(WritesOf(*N).Size(), 2u);
    EXPECT_EQ(WritesOf(*N)[0].Tag, lower);
    EXPECT_EQ(WritesOf(*N)[0].ValueText, "1");
    EXPECT_EQ(WritesOf(*N)[1].Tag, upper);
    EXPECT_EQ(WritesOf(*N)[1].ValueText, "2");
}

TEST_F(TagFunctionsTest, SilentWritesReturnFalseAndQueueNothing) {
    Bind(N, nullptr, nullptr, nullptr);
    // Not-a-number and 1e39 are dropped for this tag with the same false that a queued write
    // returns, so a script can't tell them apart by the result.
    EXPECT_EQ(Run("return server.WriteTag('N.D.G.T2', 0/0)"), "false");
    EXPECT_EQ(Run("return server.WriteTag('N.D.G.T2', 1e39)"), "false");
    // For a disabled tag even a plain 1 is dropped, again without an error.
    T2->Enabled = false;
    EXPECT_EQ(Run("return server.WriteTag('N.D.G.T2', 1)"), "false");
    EXPECT_TRUE(WritesOf(*N).Empty());
    // The same 1e39 is queued for another tag, so the refusal depends on the tag and not on the
    // number alone.
    EXPECT_EQ(Run("return server.WriteTag('N.D.G.T', 1e39)"), "false");
    EXPECT_EQ(WritesOf(*N).Size(), 1u);
}

TEST_F(TagFunctionsTest, LocalWriteAppliesDistributesAndUndoRestores) {
    // With a current tag bound, WriteCurrentTag changes the tag's record at once instead of
    // queueing.
    BindTag(T);
    EXPECT_EQ(Run("return server.WriteCurrentTag(3, 100)"), "false");
    // The time text is marked by hand to show that reading returns the stored text and that an
    // undo leaves it alone.
    const std::string firstText = T->RequestRecord->TimeText = "first";
    EXPECT_EQ(Run("return server.ReadCurrentTag()"), "3|100|first");
    const auto stampOf3 = T->RequestRecord->TimeStamp;
    EXPECT_EQ(Run("return server.WriteCurrentTag(7)"), "false");
    T->RequestRecord->TimeText = "second";
    EXPECT_EQ(Run("local v, q, t = server.ReadCurrentTag() return v, q, t, server.IsWriteFromScript()"), "7|192|second|true");
    // The undo goes back one write: value 3, quality 100 and the time stamp return, while the text
    // stays "second", as the next read shows.
    EXPECT_EQ(Run("return server.UndoCurrentTag()"), "false");
    EXPECT_EQ(Run("return server.ReadCurrentTag()"), "3|100|second");
    EXPECT_EQ(win::FileTimeToUInt64(T->RequestRecord->TimeStamp), win::FileTimeToUInt64(stampOf3));
    // Two writes were distributed; the undo and the reads added no call.
    EXPECT_EQ(distribution_.calls, 2);
    EXPECT_TRUE(WritesOf(*N).Empty());
}

TEST_F(TagFunctionsTest, UndoRestoresA64BitValueExactly) {
    BindTag(H);
    // 5000000000 is above 4294967296, the range of 32 bits, so an undo copy kept in a narrower
    // field would come back changed.
    Run("server.WriteCurrentTag(5000000000) server.WriteCurrentTag(1) server.UndoCurrentTag()");
    EXPECT_EQ(H->RequestRecord->ValueInt64, 5000000000);
    // The inner parentheses cut the results down to the value, and %.0f prints all its digits.
    EXPECT_EQ(Run("return string.format('%.0f', (server.ReadCurrentTag()))"), "5000000000");
}

TEST_F(TagFunctionsTest, HistoryWritesAndReadsFromAStartTime) {
    Bind(N, nullptr, nullptr, nullptr);
    // An empty history gives the count 0 and nil for both the lists and the last stamp.
    EXPECT_EQ(Run("return server.ReadHDAFromTag('N.D.H')"), "0|nil|nil");
    EXPECT_EQ(Run("return server.WriteTagToHda('N.D.H', 10, 192, time.TimeToTimeStamp(1600000000, 0))"), "false");
    EXPECT_EQ(Run("return server.WriteTagToHda('N.D.H', 11, 192, time.TimeToTimeStamp(1600000001, 0))"), "false");
    // WriteTagToHda updates the record and its history but distributes nothing, unlike
    // WriteCurrentTagToHda.
    EXPECT_EQ(distribution_.calls, 0);
    EXPECT_EQ(H->RequestRecord->ValueInt64, 11);
    // The second result holds three parallel lists: values in t[1], qualities in t[2] and stamps
    // in t[3]. The third result is the stamp of the newest record, from which a script can read
    // on.
    EXPECT_EQ(Run("local n, t, last = server.ReadHDAFromTag('N.D.H') "
                  "return n, t[1][1], t[1][2], t[2][2], #t[3], (time.TimeStampToTime(last))"),
              "2|10|11|192|2|1600000001");
    // The start time is exclusive: reading from 1600000000 leaves out the record of that very
    // second and gives just the 11.
    EXPECT_EQ(Run("local n, t, last = server.ReadHDAFromTag('N.D.H', time.TimeToTimeStamp(1600000000, 0)) "
                  "return n, t[1][1]"),
              "1|11");
    // With nothing newer the given stamp comes back, so a loop can pass it on unchanged and lose
    // no place.
    EXPECT_EQ(Run("local s = time.TimeToTimeStamp(1600000001, 0) local n, t, back = server.ReadHDAFromTag('N.D.H', s) "
                  "return n, t, back == s"),
              "0|nil|true");
}

// Records carry the node's 100-ns times; a script that reads on from the
// stamp it was given must get each record once, in local time and in UTC.
TEST_F(TagFunctionsTest, AReadLoopByTheReturnedStampCountsEachRecordOnce) {
    // In POSIX notation UTC-3 lies three hours ahead of UTC, so a mix-up of local and UTC stamps
    // would move the start time by hours.
    const qrvtest::TTimeZone zone("UTC-3");
    Bind(N, nullptr, nullptr, nullptr);
    for (const char* utc : {"false", "true"}) {
        H->RequestRecord->History->Records.clear();
        // Both are Lua globals, so they last from one Run to the next; last starts as nil to read
        // from the beginning.
        Run("total, last = 0, nil");
        const uint64_t base = win::FileTimeToUInt64(win::GetSystemTimeAsFileTime());
        for (int i = 0; i < 28; ++i) {
            H->RequestRecord->ValueInt64 = i;
            H->RequestRecord->Quality = 192;
            // Records are 70000 ticks, or 7 ms, apart. The odd 4321 ticks (432.1 µs) vary the part
            // below a millisecond, where a stamp cut to whole milliseconds would lie before its
            // record and fetch it again.
            H->RequestRecord->TimeStamp = win::UInt64ToFileTime(base + uint64_t(i) * 70000 + 4321);
            ASSERT_EQ(qrv::AddHDARecord(*H->RequestRecord), 1);
            // The stamp moves on only when something was read, as a script would do it.
            Run(std::string("local n, t, s = server.ReadHDAFromTag('N.D.H', last, ") + utc +
                ") if n > 0 then total = total + n last = s end");
        }
        // More than 28 would mean a record read twice, fewer a record passed over.
        EXPECT_EQ(Run("return total"), "28") << "utc " << utc;
    }
}

TEST_F(TagFunctionsTest, WriteCurrentTagToHdaNeedsAHistoryTag) {
    BindTag(T);
    EXPECT_EQ(Run("return server.WriteCurrentTagToHda(1)"), "error: WriteCurrenTag : тег не является тегом HDA");
    BindTag(SU);
    EXPECT_EQ(Run("return server.WriteCurrentTagToHda(4)"), "false");
    EXPECT_EQ(SU->RequestRecord->History->Records.size(), 1u);
    // The refused write on the first tag distributed nothing, so the one call belongs to the write
    // that succeeded.
    EXPECT_EQ(distribution_.calls, 1);
}

TEST_F(TagFunctionsTest, TagsByNumberInADeviceScript) {
    Bind(N, D, nullptr, nullptr);
    // The count of 5 takes in the subdevice's tags, but without a context name the numbers of a
    // device script end at 2. Number 3 is refused below, and N.D.S.U is reached as number 1 of
    // 'N.D.S'.
    EXPECT_EQ(Run("return server.GetCountTags()"), "5");
    EXPECT_EQ(Run("local v, q, t, name = server.ReadTagByNumber(2) return name"), "N.D.H");
    EXPECT_EQ(Run("return server.ReadTagByNumber(3)"), "error: ReadTagByNumber : недопустимый номер тега");
    EXPECT_EQ(Run("return server.WriteTagByNumber(3, 1)"),
              "error: WriteTagByNumber : номер тега не соответствует реальному количеству");
    // 1e300 fits no integer type, so it must be refused as a number before it can serve as an
    // index.
    EXPECT_EQ(Run("return server.WriteTagByNumber(1e300, 1)"),
              "error: WriteTagByNumber : номер тега не соответствует реальному количеству");
    EXPECT_EQ(Run("local v, q, t, name = server.ReadTagByNumber(1, 'N.D.S') return name"), "N.D.S.U");
    EXPECT_EQ(Run("return server.GetCountTags('M')"), "1");
}

TEST_F(TagFunctionsTest, TagsByNumberInATagScriptAndByContextName) {
    BindTag(T2);
    // In a tag script without a context name the number doesn't matter: even 99 means the bound
    // tag, and the count is 1.
    EXPECT_EQ(Run("local v, q, t, name = server.ReadTagByNumber(99) return name"), "N.D.G.T2");
    EXPECT_EQ(Run("return server.GetCountTags()"), "1");
    EXPECT_EQ(Run("return server.GetCountTags('a.b.c.d')"), "error: getCountTags : Name not found");
    EXPECT_EQ(Run("return server.GetCountTags('Nowhere')"), "error: getCountTags : Name not found");
    EXPECT_EQ(Run("return server.GetCountTags('')"), "error: getCountTags : Name not found");
    EXPECT_EQ(Run("return server.ReadTagByNumber(0, 'N.Nope')"),
              "error: ReadTagByNumber : неопределен контекст вызова функции");
    // With three arguments the middle one names the context; with two, as further down, the second
    // is the value. Success is true here, whereas WriteTag returns false.
    EXPECT_EQ(Run("return server.WriteTagByNumber(0, 'M', 5)"), "true");
    ASSERT_EQ(ThreadOf(*M).IncomingWrites.Size(), 1u);
    EXPECT_EQ(ThreadOf(*M).IncomingWrites[0].Tag, V);
    EXPECT_EQ(Run("return server.WriteTagByNumber(0, 5)"), "true");
    EXPECT_EQ(ThreadOf(*N).IncomingWrites[0].Tag, T2);
    EXPECT_EQ(Run("return server.WriteTagByNumberToHda(0, 5)"),
              "error: WriteTagByNumberToHda : тег не является тегом HDA");
}

TEST_F(TagFunctionsTest, RelativeNamesByContext) {
    Bind(N, D, nullptr, nullptr);
    // In a device script the name is appended to the device: N.D and S.T give N.D.S.T. The second
    // result of the call is the attribute list, whose entry 2 is the full name.
    EXPECT_EQ(Run("return select(2, server.GetAttributeTagByRelativeName('S.T'))[2]"), "N.D.S.T");
    EXPECT_EQ(Run("local v, q = server.ReadTagByRelativeName('G.T') return q"), "65534");
    // A bare name isn't searched for in the groups of the device, so T needs its group in front.
    EXPECT_EQ(Run("return server.ReadTagByRelativeName('T')"), "error: ReadTagByRelativeName : тег не найден T");
    BindTag(T);
    // In a tag script a bare name replaces the last part of the bound tag's name: N.D.G.T and T2
    // give N.D.G.T2.
    EXPECT_EQ(Run("return server.WriteTagByRelativeName('T2', 8)"), "true");
    EXPECT_EQ(ThreadOf(*N).IncomingWrites[0].Tag, T2);
    EXPECT_EQ(Run("return server.ReadTagByRelativeName('X')"), "error: ReadTagByRelativeName : тег не найден");
    EXPECT_EQ(Run("return server.WriteTagByRelativeName('X', 1)"), "error: WriteTagByRelativeName : тег не найден X");
    BindTag(ST);
    // From N.D.S.T the name S.U is found and the bare U is not. The history write goes straight
    // into the record, so it is checked there and not in a queue.
    EXPECT_EQ(Run("return server.WriteTagByRelativeNameToHda('S.U', 2)"), "true");
    EXPECT_EQ(SU->RequestRecord->ValueInt32, 2);
    EXPECT_EQ(Run("return server.WriteTagByRelativeNameToHda('U', 2)"),
              "error: WriteTagByRelativeNameToHda : тег не найден U");
    Bind(N, nullptr, nullptr, nullptr);
    EXPECT_EQ(Run("return server.WriteTagByRelativeNameToHda('Q', 2)"),
              "error: WriteTagByRelativeNameToHda :тег не найден Q");
    // A second argument names the context in place of the binding, and both ways must lead to the
    // same tag.
    EXPECT_EQ(Run("return server.ReadTagByRelativeName('D.G.T', 'N')"), Run("return server.ReadTag('N.D.G.T')"));
    Bind(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(Run("return server.ReadTagByRelativeName('T')"),
              "error: ReadTagByRelativeName : неопределен контекст вызова функции");
}

TEST(ComposeRelativeTagName, DeviceAndSubDeviceForms) {
    // In the device form a bare name replaces the last part, and a longer one everything after the
    // device: G2.T3 turns Node.Dev.G1.T1 into Node.Dev.G2.T3. In the subdevice form only the last
    // part is replaced, so G1 stays in Node.Dev.Sub.G1.G2.T3.
    const struct {
        const char* full;
        const char* relative;
        bool subdeviceForm;
        const char* composed;
    } cases[] = {
        {"Node.Dev.G1.T1", "T2", false, "Node.Dev.G1.T2"},
        {"Node.Dev.G1.T1", "G2.T3", false, "Node.Dev.G2.T3"},
        {"Node.Dev.G1.T1", "A.B.C", false, "Node.Dev.A.B.C"},
        {"Node.Dev.Sub.G1.T1", "G2.T3", true, "Node.Dev.Sub.G1.G2.T3"},
        {"Node.Dev.Sub.T1", "T2", true, "Node.Dev.Sub.T2"},
    };
    for (const auto& c : cases) EXPECT_EQ(ComposeRelativeTagName(c.full, c.relative, c.subdeviceForm), c.composed);
}

TEST_F(TagFunctionsTest, AttributeTables) {
    BindTag(SU);
    SU->Comment = u"level";
    SU->CreateRequestRecord();
    // Scripts read the attributes by position, so their order is fixed: 1 is the short name, 2 the
    // full name, 3 the comment, 8 the value type and 9 the access.
    EXPECT_EQ(Run("local f, a = server.GetAttributeCurrentTag() "
                  "return f, a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11]"),
              "false|U|N.D.S.U|level|PROTOCOL|0|0|NONE|int32|ReadWrite|true|true");
    Bind(N, D, nullptr, nullptr);
    EXPECT_EQ(Run("return select(2, server.GetAttributeTagByNumber(0))[2]"), "N.D.G.T");
    EXPECT_EQ(Run("return server.GetAttributeTag('')"), "error: GetAttributeTag : нет имени тега");
    EXPECT_EQ(Run("return server.GetAttributeTag('N.Q')"), "error: GetAttributeTag : тег не найден N.Q");
    EXPECT_EQ(Run("return server.GetAttributeTagByNumber(9)"), "error: GetAttributeTagByNumber : недопустимый номер тега");
    // Access 7 is reported as NONE, and clearing IsProtocolTag turns entry 4 from PROTOCOL into
    // SERVER_ONLY.
    T2->Access = 7;
    T2->IsProtocolTag = 0;
    EXPECT_EQ(Run("local f, a = server.GetAttributeTag('N.D.G.T2') return a[4], a[8], a[9]"), "SERVER_ONLY|double|NONE");
    BindTag(T);
    // The message shows the composed name N.D.G.Q and not the Q that was passed, so it tells where
    // the tag was looked for.
    EXPECT_EQ(Run("return server.GetAttributeTagByRelativeName('Q')"),
              "error: GetAttributeTagByRelativeName : тег не найден N.D.G.Q");
    EXPECT_EQ(Run("return select(2, server.GetAttributeTagByRelativeName('S.T'))[2]"), "N.D.S.T");
}

}  // namespace
