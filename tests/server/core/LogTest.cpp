// TLog: line format, cap, crash marker and crash copy.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>

#include "support/DataFolder.h"
#include "core/Log.h"
#include "core/LogLine.h"

using namespace qrv;
namespace fs = std::filesystem;

namespace {

// The length counts the line feed: Line('a', 100) is 99 letters and "\n". It must be at least 1,
// since 0 - 1 wraps to the largest size_t.
std::string Line(char fill, size_t length) { return std::string(length - 1, fill) + "\n"; }

// Files of the folder whose names match the pattern.
std::vector<std::string> FilesMatching(const std::string& folder, const std::regex& pattern) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // regex_match needs the whole name to fit, so a name that only contains the pattern is not
        // counted.
        if (std::regex_match(name, pattern)) found.push_back(entry.path().string());
    }
    return found;
}

void WriteFile(const std::string& path, const std::string& text) {
    // The unnamed stream is closed at the end of this statement, so the text is in the file before
    // the caller opens it. An existing file is replaced.
    std::ofstream(path, std::ios::binary) << text;
}

// The digits after "Server" are required, so the live Server.log is not taken for a copy.
const std::regex kCrashCopyName(R"(Server\d{4}-\d{2}-\d{2} \d{2}-\d{2}-\d{2}-\d{3}\.log)");

}  // namespace

TEST(LogLine, PrefixPadsTheHourWithABlank) {
    win::SYSTEMTIME t;
    t.wYear = 2024;
    t.wMonth = 3;
    t.wDay = 5;
    t.wHour = 7;
    t.wMinute = 4;
    t.wSecond = 9;
    t.wMilliseconds = 12;
    // Only the hour is padded with a blank; month, day, minute and second get a zero, and
    // milliseconds are three digits wide.
    EXPECT_EQ(LogLinePrefix(t, 1), "[2024-03-05  7:04:09.012] Information : ");
    t.wHour = 17;
    EXPECT_EQ(LogLinePrefix(t, 4), "[2024-03-05 17:04:09.012] FATAL ERROR : ");
    // Level 0 has an empty word, which leaves two blanks between the bracket and the colon.
    EXPECT_EQ(LogLinePrefix(t, 0), "[2024-03-05 17:04:09.012]  : ");
}

TEST(LogLine, LevelWords) {
    const char* words[] = {"", "Information", "Warning", "Error", "FATAL ERROR",
                           "TRACE", "WRITE", "SCRIPT", "DEBUG"};
    // The index in the table is the level itself; 9 and -1 below then probe both sides of the
    // range.
    for (int level = 0; level <= 8; ++level) EXPECT_EQ(LogLevelWord(level), words[level]);
    EXPECT_EQ(LogLevelWord(9), "");
    EXPECT_EQ(LogLevelWord(-1), "");
}

TEST(LogLine, FileNamesStayInTheirFolderAndStayDistinct) {
    // The percent sign is escaped too, otherwise "a/b" and a literal "a%2Fb" would end in the same
    // file. A single dot stays, as in "N1.D1.T1", but dots in a row are escaped, so ".." cannot
    // name the parent folder.
    const std::pair<const char*, const char*> cases[] = {
        {"N1", "N1"},
        {"N1.D1.T1", "N1.D1.T1"},
        {"Узел 1", "Узел 1"},
        {"a/b", "a%2Fb"},
        {"a%2Fb", "a%252Fb"},
        {"a\\b", "a%5Cb"},
        {"..", "%2E%2E"},
        {"a...b", "a%2E%2E%2Eb"},
        {".hidden", ".hidden"},
        {"tab\there", "tab%09here"},
        {"del\x7F", "del%7F"},
    };
    for (const auto& [name, escaped] : cases) EXPECT_EQ(EscapeLogFileName(name), escaped) << name;
    EXPECT_EQ(LogFilePath("/data", "../x"), "/data/SERVERLOGS/%2E%2E%2Fx.log");
}

class Log : public ::testing::Test {
protected:
    std::string Path() const { return folder.Logs() + "/Server.log"; }
    std::string Marker() const { return folder.Logs() + "/###Server###"; }
    TDataFolder folder;
};

TEST_F(Log, EachLevelWritesItsWordAfterTheTime) {
    const std::pair<std::function<void(TLog&, const std::string&)>, const char*> cases[] = {
        {&TLog::Information, "Information"}, {&TLog::Warning, "Warning"}, {&TLog::Error, "Error"},
        {&TLog::Trace, "TRACE"},             {&TLog::Write, "WRITE"},     {&TLog::Script, "SCRIPT"},
        {&TLog::Debug, "DEBUG"}};
    // Each entry is a pointer to a member function held in a std::function, so the log is passed
    // as the first argument.
    for (const auto& [write, word] : cases) {
        {
            // Each level gets its own log, and opening empties the file, so the whole file must be
            // the one line just written.
            TLog log;
            log.SetFileName(Path());
            write(log, "текст");
        }
        // The hour is matched as a blank or digit followed by a digit, so the test passes at any
        // time of day.
        const std::regex line(std::string(R"(\[\d{4}-\d{2}-\d{2} [ \d]\d:\d{2}:\d{2}\.\d{3}\] )") + word +
                              " : текст\n");
        EXPECT_TRUE(std::regex_match(ReadWholeFile(Path()), line)) << ReadWholeFile(Path());
    }
}

TEST_F(Log, OtherTimePrefixWritesTheBareText) {
    TLog log;
    // Zero drops the level word along with the time.
    log.TimePrefix = 0;
    log.SetFileName(Path());
    log.Information("bare");
    EXPECT_EQ(ReadWholeFile(Path()), "bare\n");
}

TEST_F(Log, EleventhLineOverASmallCapKeepsTheLinesAfterTheMiddle) {
    TLog log;
    log.TimePrefix = 0;
    // Ten lines of 100 bytes make 1000 and fit in 1024; the eleventh brings the file to 1100 and
    // sets off the cut. Byte 512 lies in the sixth line, i = 5, which spans bytes 500 to 599, so i
    // = 6 to 10 remain, 500 bytes in all.
    log.CapKB = 1;
    log.SetFileName(Path());
    std::string expected;
    for (int i = 0; i < 11; ++i) {
        const std::string line = Line(char('a' + i), 100);
        // The log adds its own line feed, so the one made by Line is cut off first.
        log.Information(line.substr(0, 99));
        if (i >= 6) expected += line;  // line 6 holds byte 512 and goes whole
    }
    EXPECT_EQ(ReadWholeFile(Path()), expected);
    EXPECT_LE(expected.size(), 1024u);
}

TEST_F(Log, CapWithoutALineFeedInTheSecondHalfEmptiesTheFile) {
    TLog log;
    log.TimePrefix = 0;
    log.CapKB = 1;
    log.SetFileName(Path());
    // With its line feed the text takes 1101 bytes, over the cap of 1024, and no later line
    // follows that could be kept.
    log.Information(std::string(1100, 'x'));
    EXPECT_EQ(ReadWholeFile(Path()), "");
    // The emptied file stays open, and the next line starts at its beginning.
    log.Information("next");
    EXPECT_EQ(ReadWholeFile(Path()), "next\n");
}

TEST_F(Log, ExistingFileStartsEmptyAndTheSamePathAgainDoesNothing) {
    WriteFile(Path(), "old run\n");
    TLog log;
    log.TimePrefix = 0;
    log.SetFileName(Path());
    EXPECT_EQ(ReadWholeFile(Path()), "");
    log.Information("one");
    // A second open of the same path must not empty the file again, or "one" would be lost.
    log.SetFileName(Path());
    EXPECT_EQ(ReadWholeFile(Path()), "one\n");
    EXPECT_EQ(log.OpenName(), Path());
}

TEST_F(Log, DisabledLogOpensAndWritesNothing) {
    TLog log;
    // Set before SetFileName, because the file would otherwise be created at that call.
    log.Enabled = false;
    log.SetFileName(Path());
    log.Information("x");
    EXPECT_FALSE(log.IsOpen());
    EXPECT_FALSE(fs::exists(Path()));
}

TEST_F(Log, MissingFolderLeavesTheLogClosed) {
    TLog log;
    // The log does not create the folder. Writing to a log that failed to open is allowed and does
    // nothing.
    log.SetFileName(folder.Path() + "/nowhere/Server.log");
    log.Information("x");
    EXPECT_FALSE(log.IsOpen());
    EXPECT_EQ(log.OpenName(), "");
}

TEST_F(Log, MarkerExistsWhileOpenOnlyWithCopyAfterFall) {
    {
        // The scope ends the log's life before the next check: its destructor takes the marker
        // away.
        TLog log(true);
        log.SetFileName(Path());
        EXPECT_EQ(log.MarkerName(), Marker());
        EXPECT_TRUE(fs::exists(Marker()));
    }
    EXPECT_FALSE(fs::exists(Marker()));
    {
        TLog log(false);
        log.SetFileName(Path());
        EXPECT_FALSE(fs::exists(Marker()));
    }
}

TEST_F(Log, WithoutCopyAfterFallAMarkerLeftBehindMakesNoCopy) {
    WriteFile(Path(), "crashed run\n");
    // The marker is what tells the next open that the last run did not end properly. A log made
    // with false ignores it and just empties the old file.
    WriteFile(Marker(), "");
    {
        TLog log(false);
        log.SetFileName(Path());
    }
    EXPECT_TRUE(FilesMatching(folder.Logs(), kCrashCopyName).empty());
    EXPECT_EQ(ReadWholeFile(Path()), "");
    EXPECT_TRUE(fs::exists(Marker()));  // not this log's marker: left alone
}

TEST_F(Log, LogLeftOpenByACrashIsCopiedToADatedNameAtTheNextOpen) {
    // The crash is played in a child process, so the marker and text are left by a process that
    // has really gone.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto* log = new TLog(true);
        log->SetFileName(Path());
        log->Information("before the crash");
        // _exit flushes no stream buffers either, so the line is found later only if it had left
        // the process by then.
        _exit(0);  // no destructor: the marker stays as after a crash
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(fs::exists(Marker()));

    TLog log(true);
    // The order inside this call matters: the old text has to be copied under the dated name
    // before the file is emptied for the new run.
    log.SetFileName(Path());
    const auto copies = FilesMatching(folder.Logs(), kCrashCopyName);
    ASSERT_EQ(copies.size(), 1u);
    // The time is not known, so the search starts at the bracket that closes it.
    EXPECT_NE(ReadWholeFile(copies[0]).find("] Information : before the crash\n"), std::string::npos);
    EXPECT_EQ(ReadWholeFile(Path()), "");
    // This marker now stands for the log just opened.
    EXPECT_TRUE(fs::exists(Marker()));
}

TEST(LogNames, MarkerAndCrashCopy) {
    // Only the last extension is dropped, so the dot inside "N1.D1" stays.
    EXPECT_EQ(LogMarkerName("/d/SERVERLOGS/N1.D1.log"), "/d/SERVERLOGS/###N1.D1###");
    win::SYSTEMTIME t;
    t.wYear = 2024;
    t.wMonth = 3;
    t.wDay = 5;
    t.wHour = 7;
    t.wMinute = 4;
    t.wSecond = 9;
    t.wMilliseconds = 12;
    // The time uses hyphens instead of colons, and the hour is padded with a zero: 7 gives "07"
    // here but " 7" in a log line.
    EXPECT_EQ(LogCrashCopyName("/d/SERVERLOGS/Server.log", t),
              "/d/SERVERLOGS/Server2024-03-05 07-04-09-012.log");
}
