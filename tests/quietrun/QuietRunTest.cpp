// quietrun started as a program, and its usage box driven offscreen.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <chrono>
#include <thread>

#include "QuietRun.h"
#include "QuietStart.h"
#include "support/ProgramRun.h"
#include "support/QtApplication.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono_literals;

bool AppearsWithin(const std::string& path, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (std::filesystem::exists(path)) return true;
        std::this_thread::sleep_for(20ms);
    }
    return std::filesystem::exists(path);
}

class QuietRunProgram : public ::testing::Test {
protected:
    // Runs quietrun in the temporary folder; its exit code.
    int Run(const std::vector<std::string>& args) { return RunProgramIn(dir_.Path(), QRV_QUIETRUN_PATH, args); }
    std::string Script(const std::string& name, const std::string& body, bool executable = false) {
        const std::string path = dir_ / name;
        WriteWholeFile(path, body);
        ::chmod(path.c_str(), executable ? 0755 : 0644);
        return path;
    }
    TTempFolder dir_;
};

TEST_F(QuietRunProgram, EndsBeforeTheStartedScriptDoes) {
    const std::string marker = dir_ / "marker";
    Script("t.sh", "sleep 1\ntouch '" + marker + "'\n");
    EXPECT_EQ(Run({"t.sh"}), 0);
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_TRUE(AppearsWithin(marker, 10s));
}

TEST_F(QuietRunProgram, RunsAnExecutableItselfInASessionOfItsOwn) {
    const std::string out = dir_ / "out";
    const std::string path = Script("x", "#!/bin/sh\ncut -d' ' -f6 /proc/$$/stat > '" + out + ".tmp'\n"
                                         "mv '" + out + ".tmp' '" + out + "'\n", true);
    EXPECT_EQ(Run({path}), 0);
    ASSERT_TRUE(AppearsWithin(out, 10s));
    const std::string sid = ReadWholeFile(out);
    EXPECT_NE(std::stoi(sid), ::getsid(0));
}

TEST_F(QuietRunProgram, AnExecutableTheKernelCannotRunIsReadByTheShell) {
    const std::string marker = dir_ / "marker";
    const std::string path = Script("plain", "touch '" + marker + "'\n", true);
    EXPECT_EQ(Run({path}), 0);
    EXPECT_TRUE(AppearsWithin(marker, 10s));
}

TEST_F(QuietRunProgram, TakesAPathWithShellCharactersAsOneFile) {
    const std::string folder = dir_ / "a b;c$(touch x)";
    std::filesystem::create_directory(folder);
    const std::string marker = dir_ / "marker";
    WriteWholeFile(folder + "/run me;$(touch x).sh", "touch '" + marker + "'\n");
    EXPECT_EQ(Run({folder + "/run me;$(touch x).sh"}), 0);
    EXPECT_TRUE(AppearsWithin(marker, 10s));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "x"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/x"));
}

TEST_F(QuietRunProgram, PassesNoFurtherArgument) {
    const std::string out = dir_ / "count";
    Script("t.sh", "echo \"$#\" > '" + out + ".tmp'\nmv '" + out + ".tmp' '" + out + "'\n");
    EXPECT_EQ(Run({"t.sh", "second", "third"}), 0);
    ASSERT_TRUE(AppearsWithin(out, 10s));
    EXPECT_EQ(ReadWholeFile(out), "0\n");
}

TEST_F(QuietRunProgram, AMissingFileStartsNothingAndEndsWith0) {
    EXPECT_EQ(Run({"missing.bat"}), 0);
    EXPECT_FALSE(quietrun::StartQuietly(dir_ / "missing.bat"));
}

TEST(QuietRunUsage, ShowsTheUsageBoxAndEndsWith0AfterOk) {
    TestApplication();
    QString text, caption;
    int buttons = 0;
    TUiSteps steps;
    steps.OnModal<QMessageBox>([&](QMessageBox* box) {
        text = box->text();
        caption = box->windowTitle();
        buttons = int(box->buttons().size());
        box->button(QMessageBox::Ok)->click();
    });
    char name[] = "quietrun";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(quietrun::QuietRunMain(1, argv), 0);
    EXPECT_TRUE(steps.Done());
    EXPECT_EQ(text.toStdString(), "use : quietrun <filename.bat>");
    EXPECT_EQ(caption.toStdString(), "quietrun");
    EXPECT_EQ(buttons, 1);
}

}  // namespace
