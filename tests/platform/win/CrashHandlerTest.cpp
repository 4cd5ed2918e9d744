// The crash handler: a fatal signal ends the process with exit code 100
// after the report line and a dump report, which prunes the older dumps
// first; the dump writer of escaped exceptions; the signal-safe text. Each
// crash runs in a death-test child.
#include "win/CrashHandler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/CrashDumps.h"
#include "support/TempFolder.h"
#include "win/CrashDumps.h"
#include "win/CrashText.h"
#include "win/Thread.h"

namespace win {
namespace {

using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::Not;

// The child process writes its dump here and the parent reads it afterwards, so both have to
// arrive at the same folder.
const std::string& DataFolder() { return SharedCrashDataFolder(); }

// Seven dumps of earlier days, a file and a folder that are no dumps.
void MakeOlderDumps(const std::string& data) {
    const std::string folder = CrashDumpFolder(data);
    // Creates the dump folder on its way, which the files below need. The name ends like a dump
    // and sorts after any date of this age, so the sub-folder is last in the lists.
    std::filesystem::create_directories(folder + "/9999_sub.dmp");
    for (int day = 1; day <= 7; ++day)
        WriteWholeFile(folder + "/2020_01_0" + std::to_string(day) + " 00_00_00_000.dmp", "old");
    WriteWholeFile(folder + "/notes.txt", "kept");
}

class CrashHandlerTest : public ::testing::Test {
protected:
    // In the threadsafe style the child starts the test program anew and runs the test up to its
    // crash, this function included, so the logs are cleared there as well as in the parent.
    void SetUp() override {
        ::testing::FLAGS_gtest_death_test_style = "threadsafe";
        std::filesystem::remove_all(DataFolder() + "/SERVERLOGS");
    }
};

// Read at run time, so the compiler cannot see the faults coming.
volatile int divisor = 0;
// The pointer itself is volatile, not the int it points to: it is the address that has to be
// loaded at run time.
int* volatile nowhere = nullptr;

// The sanitizers' own checks would end the process before the processor does.
__attribute__((no_sanitize("undefined"))) int DivideByZero() { return 100 / divisor; }
__attribute__((no_sanitize("undefined"))) int ReadThroughNull() { return *nowhere; }
// Element 4 of an int array at null lies at 4 * 4 = 16, the address 0x10 that the dump has to
// name.
__attribute__((no_sanitize("undefined"))) void WriteThroughNull() { nowhere[4] = 1; }

class TDividingThread : public TThread {
protected:
    // The quotient goes into the exit code so that the division has a use and is not dropped.
    void Execute() override { std::exit(DivideByZero()); }
};

// The handler is installed on one thread and the fault comes on another, which works because
// signal handlers belong to the whole process. The wait keeps the function from returning before
// the thread has crashed.
void DivideByZeroOnAThread() {
    InstallCrashHandler(DataFolder());
    TDividingThread thread;
    thread.Resume();
    thread.WaitForEnd();
}

TEST_F(CrashHandlerTest, DivisionByZeroOnAThreadEndsWith100AndADump) {
    // Anchored at both ends: the report line has to be all that the child writes to stderr.
    EXPECT_EXIT(DivideByZeroOnAThread(), ::testing::ExitedWithCode(100), "^qrv: fatal signal 8 \\(SIGFPE\\)\n$");
    const std::string dump = OnlyCrashDump(DataFolder());
    EXPECT_THAT(dump, HasSubstr("ExceptionRecord:\nException code: EXCEPTION_INT_DIVIDE_BY_ZERO\n"
                                "Exception flags: EXCEPTION_NONCONTINUABLE\n"));
    EXPECT_THAT(dump, ContainsRegex("\nException address: 0x[0-9A-F]{16} \\[[^]]*platform_win_tests\\]\n"));
    // The line about reading or writing memory belongs to access violations only.
    EXPECT_THAT(dump, Not(HasSubstr("memory")));
    EXPECT_THAT(dump, ContainsRegex("\nContextRecord:\n#0 0x[0-9A-F]{16} \\[[^]]*platform_win_tests \\+0x"));
    EXPECT_THAT(ReadWholeFile(DataFolder() + "/SERVERLOGS/crash.log"),
                ContainsRegex("^[0-9-]{10} [0-9:]{8} UTC qrv: fatal signal 8 \\(SIGFPE\\)\n$"));
}

void ReadNull() {
    InstallCrashHandler(DataFolder());
    std::exit(ReadThroughNull());
}

void WriteNearNull() {
    InstallCrashHandler(DataFolder());
    WriteThroughNull();
}

TEST_F(CrashHandlerTest, AccessViolationNamesTheAccess) {
    EXPECT_EXIT(ReadNull(), ::testing::ExitedWithCode(100), "signal 11 \\(SIGSEGV\\)");
    const std::string read = OnlyCrashDump(DataFolder());
    EXPECT_THAT(read, HasSubstr("Exception code: EXCEPTION_ACCESS_VIOLATION\n"));
    EXPECT_THAT(read, HasSubstr("\nRead memory from address 0x0000000000000000\n"));

    // The first dump has to go, or the second crash would not leave the only one.
    std::filesystem::remove_all(CrashDumpFolder(DataFolder()));
    EXPECT_EXIT(WriteNearNull(), ::testing::ExitedWithCode(100), "signal 11 \\(SIGSEGV\\)");
    EXPECT_THAT(OnlyCrashDump(DataFolder()), HasSubstr("\nWrite memory to address 0x0000000000000010\n"));
}

void AbortAfterInstall() {
    InstallCrashHandler(DataFolder());
    // abort raises SIGABRT, which has no exception name of its own: the dump checked below says
    // "unknown exception" in Russian.
    std::abort();
}

TEST_F(CrashHandlerTest, ACrashPrunesToTheFourNewestBeforeItsDump) {
    MakeOlderDumps(DataFolder());
    EXPECT_EXIT(AbortAfterInstall(), ::testing::ExitedWithCode(100), "signal 6 \\(SIGABRT\\)");
    const auto names = CrashDumpNames(DataFolder());
    // Seven older dumps are cut to the four newest, 4 to 7 January; the new dump and the
    // sub-folder make six. Had the pruning come after the new dump was written, only three old
    // ones would be left.
    ASSERT_EQ(names.size(), 6u);  // the sub-folder named like a dump stays
    EXPECT_EQ(names[0], "2020_01_04 00_00_00_000.dmp");
    EXPECT_EQ(names[3], "2020_01_07 00_00_00_000.dmp");
    // The new dump is named by the time of the crash, so it sorts between the dumps of 2020 and
    // the sub-folder.
    EXPECT_TRUE(IsCrashDumpName(names[4])) << names[4];
    EXPECT_EQ(names[5], "9999_sub.dmp");
    const std::string dump = ReadWholeFile(CrashDumpFolder(DataFolder()) + "/" + names[4]);
    EXPECT_THAT(dump, HasSubstr("Exception code: неизвестное исключение\n"));
    EXPECT_TRUE(std::filesystem::exists(CrashDumpFolder(DataFolder()) + "/notes.txt"));
}

TEST(CrashDumpsTest, PruningLeavesFourAndDoesNothingWithoutFolder) {
    TTempFolder data;
    // With no dump folder there is nothing to prune, and none may be created by trying.
    PruneCrashDumps(data.Path());
    EXPECT_FALSE(std::filesystem::exists(CrashDumpFolder(data.Path())));

    MakeOlderDumps(data.Path());
    PruneCrashDumps(data.Path());
    EXPECT_EQ(CrashDumpNames(data.Path()),
              (std::vector<std::string>{"2020_01_04 00_00_00_000.dmp", "2020_01_05 00_00_00_000.dmp",
                                        "2020_01_06 00_00_00_000.dmp", "2020_01_07 00_00_00_000.dmp",
                                        "9999_sub.dmp"}));
    // A second run finds just four dumps and removes nothing: four files and the sub-folder.
    PruneCrashDumps(data.Path());
    EXPECT_EQ(CrashDumpNames(data.Path()).size(), 5u);
}

TEST(CrashDumpsTest, DumpWithoutExceptionHoldsTheBacktraceAndCreatesItsFolders) {
    TTempFolder root;
    const std::string data = root / "data";
    // Called directly, with no signal and no exception, and on a data folder that does not exist
    // yet.
    WriteCrashDump(data);
    const std::string dump = OnlyCrashDump(data);
    EXPECT_THAT(dump, Not(HasSubstr("ExceptionRecord:")));
    // The dump starts with the backtrace at once, and the backtrace has at least two frames.
    EXPECT_THAT(dump, ContainsRegex("^ContextRecord:\n#0 0x[0-9A-F]{16} \\[[^]]*\\]\n#1 "));
    struct stat status {};
    ASSERT_EQ(stat((CrashDumpFolder(data) + "/" + CrashDumpNames(data)[0]).c_str(), &status), 0);
    // Only the owner may read or write a dump; the mask leaves the permission bits and drops the
    // file type.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST(CrashTextTest, NumbersAndUtcTimes) {
    TCrashText text;
    // The second argument is the least number of digits, filled up with zeros: 42 with 4 gives
    // 0042. A number that needs more digits gets them, as the sixteen of the last one show.
    text.AddNumber(0).Add(" ").AddNumber(42, 4).Add(" ").AddHex(0xABC, 8).Add(" ").AddHex(0, 1);
    text.Add(" ").AddHex(~uint64_t(0));
    EXPECT_STREQ(text.CString(), "0 0042 0x00000ABC 0x0 0xFFFFFFFFFFFFFFFF");

    // Days around leap years and centuries, checked against the C library.
    for (time_t seconds : {time_t(0), time_t(951782400), time_t(951868799), time_t(4107542399),
                           time_t(1709647629), time_t(253402300799)}) {
        // Among the times are the first and the last second of 29 February 2000, a leap day in a
        // century year, and the last second of 28 February 2100, a year that has no such day.
        tm expected{};
        gmtime_r(&seconds, &expected);
        // 42999999 nanoseconds are just short of 43 milliseconds and have to be cut to 42, not
        // rounded.
        const TUtcTime utc = UtcTimeOf(timespec{seconds, 42999999});
        EXPECT_EQ(utc.year, unsigned(expected.tm_year + 1900)) << seconds;
        EXPECT_EQ(utc.month, unsigned(expected.tm_mon + 1)) << seconds;
        EXPECT_EQ(utc.day, unsigned(expected.tm_mday)) << seconds;
        EXPECT_EQ(utc.hour * 3600 + utc.minute * 60 + utc.second,
                  unsigned(expected.tm_hour * 3600 + expected.tm_min * 60 + expected.tm_sec))
            << seconds;
        EXPECT_EQ(utc.millisecond, 42u);
    }
}

TEST(CrashTextTest, CutsAtItsRoom) {
    TCrashText text;
    const std::string long_(TCrashText::Room + 10, 'x');
    text.Add(long_.c_str()).Add("y");
    // Room counts the characters without the closing zero. The long text fills it and loses its
    // last ten characters, and the "y" added to the full text is dropped without harm to what is
    // there.
    EXPECT_EQ(text.Length(), TCrashText::Room);
    EXPECT_EQ(std::string(text.CString()), std::string(TCrashText::Room, 'x'));
}

}  // namespace
}  // namespace win
