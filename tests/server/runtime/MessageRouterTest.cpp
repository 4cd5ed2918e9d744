/*
 * Follows messages through TMessageRouter to their three outputs: lists in memory, the server log
 * file, and the log files of a tag, its device and its node. The fixture builds one such chain,
 * creates the lists and opens the server log. Messages gather in an incoming list and reach a view
 * only on Refresh, which applies the tree selection and the pause flag. The level switches govern
 * the files, not the lists, so several tests read lists without turning on a switch. Once the
 * lists are freed, messages are dropped.
 */
#include "runtime/MessageRouter.h"

#include "core/ShownText.h"

#include <gtest/gtest.h>

#include <map>

#include "core/Device.h"
#include "core/Teg.h"
#include "RuntimeFixture.h"
#include "core/CommNode.h"
#include "core/Modbus.h"

namespace qrv {
namespace {

// Keeps what the last refresh showed. ShowLines replaces the whole content, so Lines staying empty
// means that the view was not called with any lines.
class RecordingView : public IMessageView {
public:
    bool IsViewVisible() const override { return true; }
    void ShowLines(const std::deque<std::string>& shown) override { Lines = shown; }
    std::deque<std::string> Lines;
};

// Tree nodes are plain tokens; `parents` says who lies below whom.
class FakeTree : public ITreeSelection {
public:
    bool IsSameOrBelow(const void* node, const void* ancestor) const override {
        // Climbs from the node to the root, and a node counts as lying below itself. With the
        // fixture's map, tagToken leads to deviceToken and then nodeToken, so the tag is below
        // both. Parents must not contain a cycle, or the climb would not end.
        for (const void* n = node; n; n = Parent(n))
            if (n == ancestor) return true;
        return false;
    }
    std::map<const void*, const void*> Parents;

private:
    const void* Parent(const void* node) const {
        auto it = Parents.find(node);
        // A node without an entry is a root; the null ends the climb.
        return it == Parents.end() ? nullptr : it->second;
    }
};

class MessageRouterTest : public testing::RuntimeTest {
protected:
    MessageRouterTest() {
        node.NameInTree = "N";
        node.TreeNode = &nodeToken;
        // Node, device and tag each carry a flag for their own log file, apart from the setting
        // for the whole core below.
        node.CreateLogFile = 1;
        device = std::make_unique<TDevice>(Devices, &node, nullptr);
        device->FullName = u"N.D";
        device->TreeNode = &deviceToken;
        device->CreateLogFile = 1;
        tag = std::make_unique<TTeg>(&node, device.get());
        tag->FullName = u"N.D.T";
        tag->TreeNode = &tagToken;
        tag->CreateLogFile = 1;
        tree.Parents = {{&tagToken, &deviceToken}, {&deviceToken, &nodeToken},
                        {&otherToken, &nodeToken}};
        // Must be set before OpenServerLog, which opens nothing while it is false.
        Core.Settings.CreateLogFile = true;
        router.CreateMessageLists();
        router.OpenServerLog(&model);
    }
    ~MessageRouterTest() override {
        // Some tests have already closed the log or freed the lists, so both calls have to accept
        // being repeated.
        router.CloseServerLog();
        router.FreeMessageLists();
    }

    std::string ServerLogText() {
        // Reads the file while the router still has it open, so the tests depend on a line having
        // reached the file by the time the log call returns.
        return ReadWholeFile(Data.Path() + "/SERVERLOGS/Server.log");
    }

    // Declared before router, which is constructed with it.
    TServerSettings server;
    TMessageRouter router{Core, server};
    TModbus model;
    // Only the addresses of these serve, as identities of tree nodes; their values are not used.
    int nodeToken = 0, deviceToken = 0, tagToken = 0, otherToken = 0;
    TCommNode node{Core};
    // Device and tag are built with pointers to node, and the tag with one to the device. This
    // order of members destroys the tag first and the node last.
    std::unique_ptr<TDevice> device;
    std::unique_ptr<TTeg> tag;
    FakeTree tree;
};

TEST_F(MessageRouterTest, LevelsReachTheLogsByTheirSwitches) {
    struct Case {
        const char* word;
        // Null for "tracedebug", which depends on server.LogDebug instead.
        std::atomic<bool>* coreSwitch;
        bool debugSwitch;
        bool inServerLog;
        bool inObjectLogs;
    };
    // "trace" sent as a tag message reaches the object logs but not the server log, and
    // "tracedebug" the reverse. An unknown word is treated as "inf" and follows LogInfo.
    const Case cases[] = {
        {"inf", &Core.Settings.LogInfo, false, true, true},
        {"warn", &Core.Settings.LogWarning, false, true, true},
        {"err", &Core.Settings.LogError, false, true, true},
        {"trace", &Core.Settings.LogTrace, false, false, true},
        {"write", &Core.Settings.LogWrite, false, true, true},
        {"script", &Core.Settings.LogScript, false, true, true},
        {"tracedebug", nullptr, true, true, false},
        {"misspelt", &Core.Settings.LogInfo, false, true, true},
    };
    for (const auto& c : cases) {
        const std::string on = std::string("on-") + c.word;
        const std::string off = std::string("off-") + c.word;
        // Sent while the switches are off. The second message differs only in its text, so the
        // files show which of the two passed.
        router.LogTagMessage(off, c.word, "src", tag.get());
        if (c.coreSwitch) *c.coreSwitch = true;
        server.LogDebug = c.debugSwitch;
        router.LogTagMessage(on, c.word, "src", tag.get());
        // Switched off again, so that the next case cannot pass through a switch left on by this
        // one.
        if (c.coreSwitch) *c.coreSwitch = false;
        server.LogDebug = false;

        const std::string serverLog = ServerLogText();
        EXPECT_EQ(serverLog.find("<<src>> : " + on) != std::string::npos, c.inServerLog) << c.word;
        EXPECT_EQ(serverLog.find(off), std::string::npos) << c.word;
        // One tag message is written to the tag's log and also to those of its device and node.
        for (const char* name : {"N.D.T", "N.D", "N"}) {
            const std::string log = LogOf(name);
            EXPECT_EQ(log.find(on) != std::string::npos, c.inObjectLogs) << c.word << " " << name;
            EXPECT_EQ(log.find(off), std::string::npos) << c.word << " " << name;
        }
    }
}

TEST_F(MessageRouterTest, ScriptMessagesGoToTheScriptList) {
    router.LogNodeMessage("a", "script", "S", &node);
    router.LogNodeMessage("b", "err", "S", &node);
    const auto script = router.IncomingLines(MessageListKind::Script);
    const auto main = router.IncomingLines(MessageListKind::Main);
    // Only the word "script" selects the script list; the error from the same source goes to the
    // main list.
    ASSERT_EQ(script.size(), 1u);
    ASSERT_EQ(main.size(), 1u);
    EXPECT_NE(script[0].Text.find(" S:a"), std::string::npos);
    EXPECT_EQ(main[0].TreeNode, &nodeToken);
    // "YYYY-MM-DD HH:MM:SS.mmm S:b", the hour padded with a blank.
    EXPECT_EQ(main[0].Text.size(), std::string("2024-01-02 03:04:05.006 S:b").size());
    // The date and time take 23 characters: 10 for the date, a blank, and 12 for the time with
    // milliseconds.
    EXPECT_EQ(main[0].Text.substr(23), " S:b");
}

// A value of a megabyte in a line is cut in the list and in the logs, with
// its length; a line that fits stays whole, to its last byte.
TEST_F(MessageRouterTest, LinesCarryAtMostTheStatedLengthOfAValue) {
    Core.Settings.LogWrite = true;
    const std::string fits(kShownTextBytes, 'f');
    // The two bytes of "Ж" straddle the limit: the first would be the last byte allowed, the
    // second one too many. The cut therefore falls before the letter, leaving kShownTextBytes - 1
    // bytes of text.
    const std::string value = std::string(kShownTextBytes - 1, 'v') + "\xD0\x96" + std::string(1 << 20, 'w');
    router.LogTagMessage(fits, "write", "src", tag.get());
    router.LogTagMessage(value, "write", "src", tag.get());
    router.LogTraceMessage(value, 1, "src", device.get());
    const auto main = router.IncomingLines(MessageListKind::Main);
    ASSERT_EQ(main.size(), 2u);
    // The mark is an ellipsis with the full length of the value, not the length that was kept or
    // lost.
    const std::string mark = "\xE2\x80\xA6 (" + std::to_string(value.size()) + " bytes)";
    // The two-byte character at the limit is not split.
    EXPECT_EQ(main[0].Text.substr(main[0].Text.size() - mark.size()), mark);
    // The newest line comes first, so the shortened value is at index 0 and the one that fits,
    // though sent earlier, at index 1.
    EXPECT_NE(main[0].Text.find(" src:" + std::string(kShownTextBytes - 1, 'v') + mark), std::string::npos);
    EXPECT_NE(main[1].Text.find(" src:" + fits), std::string::npos);
    EXPECT_EQ(main[1].Text.find("\xE2\x80\xA6"), std::string::npos);
    const auto trace = router.IncomingLines(MessageListKind::Trace);
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_LT(trace[0].Text.size(), kShownTextBytes + 100);
    // Two lines of about one limit each stay below three limits, prefixes included.
    EXPECT_LT(ServerLogText().size(), 3 * kShownTextBytes);
    EXPECT_LT(LogOf("N.D.T").size(), 3 * kShownTextBytes);
}

TEST_F(MessageRouterTest, ListsKeepTheNewest1024AndARefreshMovesThemAll) {
    // Numbers 0 to 1029 are 1030 messages, six more than a list holds. The oldest, 0 to 5, fall
    // out and 6 is left at the back.
    for (int i = 0; i < 1030; ++i) router.LogServerMessage(std::to_string(i), "inf", "S");
    const auto lines = router.IncomingLines(MessageListKind::Main);
    ASSERT_EQ(lines.size(), 1024u);
    EXPECT_TRUE(lines.front().Text.ends_with(":1029"));
    EXPECT_TRUE(lines.back().Text.ends_with(":6"));
    RecordingView view;
    router.Refresh(MessageListKind::Main, view);
    ASSERT_EQ(view.Lines.size(), 1024u);
    EXPECT_TRUE(view.Lines.front().ends_with(":1029"));
    // The shown lines have the same limit: one new line at the front pushes 6 out, and 7 becomes
    // the last.
    router.LogServerMessage("new", "inf", "S");
    router.Refresh(MessageListKind::Main, view);
    ASSERT_EQ(view.Lines.size(), 1024u);
    EXPECT_TRUE(view.Lines.front().ends_with(":new"));
    EXPECT_TRUE(view.Lines.back().ends_with(":7"));
}

TEST_F(MessageRouterTest, SelectionFiltersTheShownLines) {
    TDevice other(Devices, &node, nullptr);
    other.TreeNode = &otherToken;
    // With the device selected, the tag's line passes because its node lies below. The other
    // device is a sibling, and a server message belongs to no tree node, so both are held back.
    router.SetSelection(&deviceToken, 2, &tree);
    router.LogTagMessage("tag", "inf", "S", tag.get());
    router.LogDeviceMessage("other", "inf", "S", &other);
    router.LogServerMessage("server", "inf", "S");
    RecordingView view;
    router.Refresh(MessageListKind::Main, view);
    ASSERT_EQ(view.Lines.size(), 1u);
    EXPECT_TRUE(view.Lines[0].ends_with(":tag"));

    // No message was sent since the last refresh, yet three lines appear: the filter hides lines
    // without discarding them, and a new selection is applied to those already received.
    router.SetSelection(&nodeToken, 0, &tree);
    router.Refresh(MessageListKind::Main, view);
    ASSERT_EQ(view.Lines.size(), 3u);
    EXPECT_TRUE(view.Lines[0].ends_with(":server"));
    EXPECT_TRUE(view.Lines[2].ends_with(":tag"));
}

TEST_F(MessageRouterTest, PausedViewIsNotRefreshed) {
    // A pause stops the refresh, not the collecting. The message waits and appears with the first
    // refresh after the pause ends.
    router.SetPaused(MessageListKind::Main, true);
    router.LogServerMessage("x", "inf", "S");
    RecordingView view;
    router.Refresh(MessageListKind::Main, view);
    EXPECT_TRUE(view.Lines.empty());
    router.SetPaused(MessageListKind::Main, false);
    router.Refresh(MessageListKind::Main, view);
    EXPECT_EQ(view.Lines.size(), 1u);
}

TEST_F(MessageRouterTest, TraceLines) {
    Core.Settings.LogTrace = true;
    router.LogTraceMessage("01 03", 3, "N::D", device.get());
    // The number 255 keeps this line out of the trace list, where 3 lets one in, but both reach
    // the server log.
    router.LogTraceMessage("hidden", 255, "N::D", device.get());
    const auto lines = router.IncomingLines(MessageListKind::Trace);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].TreeNode, &deviceToken);
    // "dd-mm-yyyy hh:nn:ss.mmm N::D:01 03"
    EXPECT_EQ(lines[0].Text.substr(23), " N::D:01 03");
    // Trace lines start with the day, so the first dash is at index 2; lines of the main list
    // start with the year.
    EXPECT_EQ(lines[0].Text[2], '-');
    const std::string log = ServerLogText();
    EXPECT_NE(log.find("01 03"), std::string::npos);
    EXPECT_NE(log.find("hidden"), std::string::npos);
    // The server log takes the text of a trace message without its source, unlike a tag message,
    // which is written with "<<src>>".
    EXPECT_EQ(log.find("N::D"), std::string::npos);
}

TEST_F(MessageRouterTest, NothingOutsideRunMode) {
    Core.Settings.LogInfo = true;
    // Freeing the lists stops file logging too: the level is on and the server log is still open,
    // but the message reaches neither file.
    router.FreeMessageLists();
    router.LogTagMessage("dropped", "inf", "S", tag.get());
    EXPECT_FALSE(router.HasMessageLists());
    EXPECT_EQ(ServerLogText().find("dropped"), std::string::npos);
    EXPECT_EQ(LogOf("N.D.T").find("dropped"), std::string::npos);
}

TEST_F(MessageRouterTest, ReopeningCapsServerLogAtMaxSizeRecordsOrClosesIt) {
    // One unit of MaxSizeRecords stands for 1024 bytes of log.
    model.MaxSizeRecords = 1;
    // The limit is taken over when the log is opened, so it has to be opened again after the
    // change.
    router.OpenServerLog(&model);
    Core.Settings.LogInfo = true;
    // Forty lines of more than 60 bytes come to over 2400, well past the limit. The newest must
    // remain and the oldest go.
    for (int i = 0; i < 40; ++i)
        router.LogTagMessage("line " + std::to_string(i) + std::string(60, '.'), "inf", "S",
                             tag.get());
    const std::string text = ServerLogText();
    EXPECT_LE(text.size(), 1024u);
    EXPECT_NE(text.find("line 39"), std::string::npos);
    EXPECT_EQ(text.find("line 0."), std::string::npos);
    Core.Settings.CreateLogFile = false;
    router.OpenServerLog(&model);
    EXPECT_FALSE(router.IsServerLogOpen()) << "the log that was open is closed";
}

TEST_F(MessageRouterTest, NoServerLogWithoutFileLogging) {
    router.CloseServerLog();
    // Removes the file made by the fixture, after closing it, so that the last check shows that
    // neither refused opening creates it again.
    std::filesystem::remove(Data.Path() + "/SERVERLOGS/Server.log");
    Core.Settings.CreateLogFile = false;
    router.OpenServerLog(&model);
    EXPECT_FALSE(router.IsServerLogOpen());
    Core.Settings.CreateLogFile = true;
    // File logging is on this time; the missing model alone keeps the log closed.
    router.OpenServerLog(nullptr);
    EXPECT_FALSE(router.IsServerLogOpen());
    EXPECT_FALSE(std::filesystem::exists(Data.Path() + "/SERVERLOGS/Server.log"));
}

}  // namespace
}  // namespace qrv
