// TDebugLog and DebugServer.log.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>
#include <vector>

#include "support/DataFolder.h"
#include "core/DebugLog.h"
#include "core/DebugServerLog.h"

using namespace qrv;
namespace fs = std::filesystem;

namespace {

// The text of the file's only line after its prefix.
std::string TextAfterPrefix(const std::string& file) {
    const std::string marker = "] Information : ";
    const size_t at = file.find(marker);
    if (at == std::string::npos || file.empty() || file.back() != '\n') return "<no line>";
    return file.substr(at + marker.size(), file.size() - at - marker.size() - 1);
}

}  // namespace

TEST(DebugLog, EveryOpenStartsAFreshFileNamedAfterTheNode) {
    TDataFolder folder;
    const std::string path = folder.Logs() + "/dl_N1.log";
    std::ofstream(path) << "previous run\n";
    TDebugLog log(folder.Path(), "N1");
    EXPECT_EQ(log.Path(), path);
    EXPECT_TRUE(log.IsOpen());
    EXPECT_EQ(ReadWholeFile(path), "");
    log.Printf(1, "%s result = %d", "GetDataFromController N1", -1);
    EXPECT_TRUE(std::regex_match(
        ReadWholeFile(path),
        std::regex(R"(\[\d{4}-\d{2}-\d{2} [ \d]\d:\d{2}:\d{2}\.\d{3}\] Information : GetDataFromController N1 result = -1\n)")));
}

TEST(DebugLog, LongLinesAreCutTo254BytesAtACharacterBoundary) {
    TDataFolder folder;
    {
        TDebugLog log(folder.Path(), "N1");
        log.Printf(1, "%s", std::string(300, 'a').c_str());
    }
    EXPECT_EQ(TextAfterPrefix(ReadWholeFile(folder.Logs() + "/dl_N1.log")), std::string(254, 'a'));

    std::string cyrillic = "a";
    for (int i = 0; i < 200; ++i) cyrillic += "я";
    {
        TDebugLog log(folder.Path(), "N1");
        log.Printf(1, "%s", cyrillic.c_str());
    }
    EXPECT_EQ(TextAfterPrefix(ReadWholeFile(folder.Logs() + "/dl_N1.log")), cyrillic.substr(0, 253));
}

TEST(DebugLog, CutKeepsShortTextsAndWholeCharacters) {
    EXPECT_EQ(CutAtUtf8Boundary("abc", 3), "abc");
    EXPECT_EQ(CutAtUtf8Boundary("abcd", 3), "abc");
    EXPECT_EQ(CutAtUtf8Boundary("ab€", 4), "ab");  // the euro sign has three bytes
    EXPECT_EQ(CutAtUtf8Boundary("ab€", 5), "ab€");
}

TEST(DebugLog, DefaultCapKeepsTheLinesAfterOffset5120000) {
    TDataFolder folder;
    TDebugLog log(folder.Path(), "N1");
    EXPECT_EQ(log.CapKB, 10000);
    const std::string line(999, 'x');
    for (int i = 0; i < 10240; ++i) log.AppendLine(line);
    EXPECT_EQ(fs::file_size(log.Path()), 10240000u);
    log.AppendLine("last");
    // Line 5120 holds offset 5120000 and goes whole: lines 5121 to 10239
    // stay, then the new one.
    EXPECT_EQ(fs::file_size(log.Path()), 5119000u + 5u);
    const std::string text = ReadWholeFile(log.Path());
    EXPECT_EQ(text.substr(0, 1000), line + "\n");
    EXPECT_EQ(text.substr(text.size() - 5), "last\n");
}

TEST(DebugLog, UncreatableFileLeavesTheLogClosed) {
    TDataFolder folder;
    TDebugLog log(folder.Path() + "/missing", "N1");
    EXPECT_FALSE(log.IsOpen());
    log.Printf(1, "%s", "dropped");
    EXPECT_TRUE(log.Open());  // as specified: true also when creating failed
}

TEST(DebugServerLog, WrittenOnlyWithTheSwitchOnAndWhileOpen) {
    TDataFolder folder;
    TShellState shell;
    TMainSettings settings;
    shell.DataFolder = folder.Path();
    TDebugServerLog log(shell, settings);
    const std::string path = folder.Logs() + "/DebugServer.log";

    EXPECT_TRUE(log.OpenDebugServerLog());
    EXPECT_FALSE(fs::exists(path));

    shell.DebugLogEnabled = true;
    log.WriteDebugServerLog("before open");
    EXPECT_TRUE(log.OpenDebugServerLog());
    log.WriteDebugServerLog("opened");
    log.CloseDebugServerLog();
    log.WriteDebugServerLog("after close");
    const std::string text = ReadWholeFile(path);
    EXPECT_EQ(text.find("before open"), std::string::npos);
    EXPECT_NE(text.find("] Information : opened\n"), std::string::npos);
    EXPECT_EQ(text.find("after close"), std::string::npos);
}

TEST(DebugServerLog, ClosingWhileOthersWriteIsSafe) {
    TDataFolder folder;
    TShellState shell;
    TMainSettings settings;
    shell.DataFolder = folder.Path();
    shell.DebugLogEnabled = true;
    TDebugServerLog log(shell, settings);
    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    for (int i = 0; i < 4; ++i)
        writers.emplace_back([&] {
            while (!stop) log.WriteDebugServerLog("line");
        });
    for (int i = 0; i < 200; ++i) {
        log.OpenDebugServerLog();
        log.CloseDebugServerLog();
    }
    stop = true;
    for (auto& writer : writers) writer.join();
    SUCCEED() << "no writer used a freed log (the sanitizer run watches this)";
}
