/*
 * Checks the text that TMessages and TLog leave in a log file by reading the file back from a
 * temporary folder. The first test goes through TMessages with its real time prefix. The other two
 * drive TLog directly with an empty prefix, so the byte counts depend on the messages alone.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "UtilityLog.h"
#include "support/TempFolder.h"

namespace {

using qrv::opcclient::TLog;
using qrv::opcclient::TMessages;

TEST(UtilityLog, LinesHaveTheTimePrefixAndASecondRunHoldsOnlyItsOwn) {
    TTempFolder dir;
    const std::string path = dir / "qrvopcservice.log";
    {
        TMessages messages;
        messages.LogPath = path;
        std::vector<std::string> listed;
        messages.List = [&](const std::string& t) { listed.push_back(t); };
        messages.AddMessage("first run");
        EXPECT_EQ(listed, std::vector<std::string>{"first run"});
    }
    {
        // The block above has already destroyed the first TMessages, so this one opens a path that
        // holds a finished log. Its first message must replace that text, not follow it.
        TMessages messages;
        messages.LogPath = path;
        messages.AddMessage("second run");
        messages.AddMessage("Error CLSIDFromProgID");
    }
    const std::string text = ReadWholeFile(path);
    EXPECT_EQ(text.find("first run"), std::string::npos);
    const std::regex line(R"(^\[\d{2}\.\d{2}\.\d{4} \d{2}:\d{2}:\d{2}\.\d{3}\] Inf : (second run|Error CLSIDFromProgID)$)");
    std::istringstream in(text);
    int lines = 0;
    for (std::string l; std::getline(in, l); ++lines) EXPECT_TRUE(std::regex_match(l, line)) << l;
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

TEST(UtilityLog, CrossingTheCapKeepsWhatFollowsTheFirstLineFeedAfterHalfOfIt) {
    TTempFolder dir;
    const std::string path = dir / "log";
    TLog log;
    log.Prefix = [] { return std::string(); };
    log.SetSizeCap(100);
    log.SetFileName(path);
    // Lines of 99 bytes and a line feed: byte 51 200 falls inside line 512
    // (bytes 51 200 .. 51 299), whose line feed ends the dropped part.
    std::string content;
    for (int i = 0; i < 1024; ++i) {
        char text[100];
        // 4 digits and 95 digits make 99 characters, which with the closing null fill the buffer
        // exactly.
        std::snprintf(text, sizeof text, "%04d%095d", i, 0);
        log.Information(text);
        content += std::string(text) + "\n";
    }
    EXPECT_EQ(ReadWholeFile(path).size(), 102400u) << "exactly at the cap: not trimmed";
    // 1024 lines of 100 bytes make 102400, the cap of 100 counted in units of 1024 bytes. These 5
    // bytes cross it, and the kept text starts at 51300.
    log.Information("next");
    content += "next\n";
    EXPECT_EQ(ReadWholeFile(path), content.substr(51300));
}

TEST(UtilityLog, ALongLineIsCutAtACharacterAndKeepsItsLineFeed) {
    TTempFolder dir;
    const std::string path = dir / "log";
    TLog log;
    log.Prefix = [] { return std::string(); };
    log.SetFileName(path);
    std::string longLine(4091, 'a');
    longLine += "ЖЖЖ";  // two-byte characters across the limit
    log.Information(longLine);
    log.Information("after");
    const std::string text = ReadWholeFile(path);
    const size_t feed = text.find('\n');
    ASSERT_NE(feed, std::string::npos);
    EXPECT_EQ(feed, 4091u) << "the first Ж would end beyond 4092 bytes";
    EXPECT_EQ(text.substr(feed + 1), "after\n");
    // Exactly 4092 bytes pass uncut, so the limit is inclusive and does not count the line feed.
    log.Information(std::string(4092, 'b'));
    EXPECT_NE(ReadWholeFile(path).find(std::string(4092, 'b') + "\n"), std::string::npos);
}

}  // namespace
