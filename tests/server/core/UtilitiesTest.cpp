// KillDir, UninstallService, FileTimeToDateTimeWords and SplitTextToList.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "support/DataFolder.h"
#include "core/DateTimeWords.h"
#include "core/KillDir.h"
#include "core/SplitText.h"
#include "core/TextTrim.h"
#include "core/UninstallService.h"

using namespace qrv;
namespace fs = std::filesystem;

namespace {

// The temporary stream closes at the end of the statement, so the file is complete when the caller
// goes on.
void Touch(const std::string& path) { std::ofstream(path) << "x"; }

}  // namespace

TEST(TextTrim, EachTrimTakesItsOwnBlanks) {
    struct Case {
        // The expected results follow the order of the calls below. TrimControls takes blanks and
        // all the tested control characters from both ends, TrimLeftControls the same from the
        // left only. TrimBlanksAndTabs stops at a line break, so the blank before "\r\n" stays.
        // TrimWhiteSpace takes line breaks, \v and \f, but not \x01.
        std::string text, controls, leftControls, blanksAndTabs, whiteSpace;
    };
    // The bytes of the Cyrillic row are negative where char is signed, so a plain comparison with
    // the blank would trim them away.
    const Case cases[] = {
        {" \tA b \r\n", "A b", "A b \r\n", "A b \r\n", "A b"},
        {"\x01x\x1f", "x", "x\x1f", "\x01x\x1f", "\x01x\x1f"},
        {"\v\fy \t", "y", "y \t", "\v\fy", "y"},
        {"  ", "", "", "", ""},
        {"", "", "", "", ""},
        {"Узел", "Узел", "Узел", "Узел", "Узел"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrimControls(c.text), c.controls) << c.text;
        EXPECT_EQ(TrimLeftControls(c.text), c.leftControls) << c.text;
        EXPECT_EQ(TrimBlanksAndTabs(c.text), c.blanksAndTabs) << c.text;
        EXPECT_EQ(TrimWhiteSpace(c.text), c.whiteSpace) << c.text;
    }
}

TEST(KillDir, DeletesTheTreeWithReadOnlyFilesAlsoWithATrailingSeparator) {
    TDataFolder folder;
    // The first round deletes the tree, so each round builds it anew for its own form of the path.
    for (const bool trailing : {false, true}) {
        const std::string tree = folder / "tree";
        fs::create_directories(tree + "/a/b");
        Touch(tree + "/top.txt");
        Touch(tree + "/a/b/deep.txt");
        // Read-only for everyone, which must not stop the deletion.
        chmod((tree + "/a/b/deep.txt").c_str(), 0444);
        EXPECT_TRUE(KillDir(trailing ? tree + "/" : tree));
        EXPECT_FALSE(fs::exists(tree));
    }
}

TEST(KillDir, MissingFolderIsGoneAlready) {
    TDataFolder folder;
    // Success means that the folder does not exist afterwards, not that something was deleted.
    EXPECT_TRUE(KillDir(folder / "never-made"));
}

TEST(KillDir, LinksAreRemovedAsLinksAndNothingOutsideIsDeleted) {
    TDataFolder folder;
    const std::string outside = folder / "outside";
    fs::create_directories(outside);
    Touch(outside + "/keep.txt");
    const std::string tree = folder / "tree";
    fs::create_directories(tree);
    // A deletion that followed this link would empty the outside folder, and keep.txt would be
    // lost.
    fs::create_directory_symlink(outside, tree + "/linked-folder");
    fs::create_symlink(outside + "/keep.txt", tree + "/linked-file");

    EXPECT_TRUE(KillDir(tree));
    EXPECT_FALSE(fs::exists(tree));
    EXPECT_TRUE(fs::exists(outside + "/keep.txt"));

    fs::create_directory_symlink(outside, folder / "link-as-folder");
    // Here the path itself is the link. It is removed, and the folder it points to keeps its
    // contents.
    EXPECT_TRUE(KillDir(folder / "link-as-folder"));
    // Asks about the link itself, where fs::exists would follow it to its target.
    EXPECT_FALSE(fs::is_symlink(folder / "link-as-folder"));
    EXPECT_TRUE(fs::exists(outside + "/keep.txt"));
}

TEST(KillDir, AFileOfThatNameIsLeftAlone) {
    TDataFolder folder;
    Touch(folder / "plain");
    // Unlike a missing folder, a plain file makes the call fail, and the file stays.
    EXPECT_FALSE(KillDir(folder / "plain"));
    EXPECT_TRUE(fs::exists(folder / "plain"));
}

namespace {

// A service manager that plays a script: which calls fail, how the stop
// goes, and what it was asked.
struct TServiceScript {
    uint32_t connectError = 0;
    uint32_t openError = 0;
    // When false, the stop request fails with 1062 and the state is left unset.
    bool stopAccepted = true;
    std::vector<win::ServiceState> statesAfterStop;  // one per query
    uint32_t deleteError = 0;
    // Filled by the fakes in the order of the calls. Closing is noted by their destructors, so a
    // handle that is kept open, or closed in the wrong order, changes the list.
    std::vector<std::string> calls;
};

// Answers from the shared script and notes each call in it. The script is held by reference and
// must outlive the handle, whose destructor still writes to it.
class TFakeService : public win::IServiceHandle {
public:
    explicit TFakeService(TServiceScript& script) : script_(script) {}
    ~TFakeService() override { script_.calls.push_back("close service"); }
    bool ControlStop(win::ServiceState& state, uint32_t& error) override {
        script_.calls.push_back("stop");
        if (!script_.stopAccepted) {
            error = 1062;  // not active
            return false;
        }
        state = win::ServiceState::StopPending;
        return true;
    }
    bool QueryStatus(win::ServiceState& state) override {
        script_.calls.push_back("query");
        // Once the listed states are used up a query fails; it does not repeat the last state, so
        // a list that is too short shows in the result.
        if (queried_ >= script_.statesAfterStop.size()) return false;
        state = script_.statesAfterStop[queried_++];
        return true;
    }
    bool Delete(uint32_t& error) override {
        script_.calls.push_back("delete");
        error = script_.deleteError;
        return error == 0;
    }

private:
    TServiceScript& script_;
    size_t queried_ = 0;
};

class TFakeConnection : public win::IServiceManagerConnection {
public:
    explicit TFakeConnection(TServiceScript& script) : script_(script) {}
    ~TFakeConnection() override { script_.calls.push_back("close manager"); }
    std::unique_ptr<win::IServiceHandle> OpenService(const std::string& name, uint32_t& error) override {
        script_.calls.push_back("open " + name);
        // Written on success too, as 0. A refused open is noted in calls, but no service handle
        // exists, so no "close service" follows.
        error = script_.openError;
        return error ? nullptr : std::make_unique<TFakeService>(script_);
    }

private:
    TServiceScript& script_;
};

class TFakeManager : public win::IServiceManager {
public:
    explicit TFakeManager(TServiceScript& script) : script_(script) {}
    // A refused connection leaves no entry in calls, so that case is judged by the printed text.
    std::unique_ptr<win::IServiceManagerConnection> Connect(uint32_t& error) override {
        error = script_.connectError;
        return error ? nullptr : std::make_unique<TFakeConnection>(script_);
    }

private:
    TServiceScript& script_;
};

// Runs one whole uninstall against the script and returns what was printed. The script stays with
// the caller, who can read its calls afterwards.
std::string Uninstall(TServiceScript& script) {
    TFakeManager manager(script);
    std::ostringstream out;
    UninstallService(manager, "Svc", out, 0);
    return out.str();
}

}  // namespace

TEST(UninstallService, StopsWhileStopPendingThenDeletes) {
    TServiceScript script;
    // Three states make three queries, the last of which ends the wait. The two pending ones
    // lengthen the row of dots to three; a first answer of Running, as in the next test, leaves
    // one dot.
    script.statesAfterStop = {win::ServiceState::StopPending, win::ServiceState::StopPending,
                              win::ServiceState::Stopped};
    EXPECT_EQ(Uninstall(script), "Stopping Svc...\nSvc is stopped.\nSvc is removed.\n");
    // The service handle has to be closed before the manager connection it came from.
    EXPECT_EQ(script.calls, (std::vector<std::string>{"open Svc", "stop", "query", "query", "query",
                                                      "delete", "close service", "close manager"}));
}

TEST(UninstallService, OutcomesAndErrors) {
    // A service that was not running, or that fails to stop, is still deleted; only a failed
    // connect, open or delete ends in an error line. The codes are printed as eight hex digits:
    // 1060 is 0x00000424 and 1072 is 0x00000430.
    const struct {
        const char* what;
        std::function<void(TServiceScript&)> setUp;
        const char* output;
    } cases[] = {
        {"already stopped", [](TServiceScript& s) { s.stopAccepted = false; }, "Svc is removed.\n"},
        {"fails to stop", [](TServiceScript& s) { s.statesAfterStop = {win::ServiceState::Running}; },
         "Stopping Svc.\nSvc failed to stop.\nSvc is removed.\n"},
        {"no manager", [](TServiceScript& s) { s.connectError = 5; },
         "OpenSCManager failed w/err 0x00000005\n"},
        {"no service", [](TServiceScript& s) { s.openError = 1060; },
         "OpenService failed w/err 0x00000424\n"},
        {"delete refused",
         [](TServiceScript& s) {
             s.stopAccepted = false;
             s.deleteError = 1072;
         },
         "DeleteService failed w/err 0x00000430\n"},
    };
    for (const auto& c : cases) {
        // A new script for each row, so neither settings nor noted calls carry over.
        TServiceScript script;
        c.setUp(script);
        EXPECT_EQ(Uninstall(script), c.output) << c.what;
    }
}

TEST(DateTimeWords, FromFileTime) {
    TDateTimeWords words;
    // A value that the conversion has to replace: a zero FILETIME is the start of 1601, a valid
    // date and not an error.
    words.Year = 99;
    EXPECT_EQ(FileTimeToDateTimeWords(&words, win::FILETIME{}), 0);
    EXPECT_EQ(words.Year, 1601);
    EXPECT_EQ(words.Month, 1);
    EXPECT_EQ(words.Day, 1);
    EXPECT_EQ(words.Hour + words.Minute + words.Second + words.Millisecond, 0);

    // 2024-02-29 13:45:30.250 UTC
    const uint64_t ticks = win::kUnixEpochFileTime + (1709214330ULL * 1000 + 250) * win::kFileTimeTicksPerMs;
    // A leap day, which a calendar without the leap year rule would turn into 1 March.
    ASSERT_EQ(FileTimeToDateTimeWords(&words, win::UInt64ToFileTime(ticks)), 0);
    EXPECT_EQ(words.Year, 2024);
    EXPECT_EQ(words.Month, 2);
    EXPECT_EQ(words.Day, 29);
    EXPECT_EQ(words.Hour, 13);
    EXPECT_EQ(words.Minute, 45);
    EXPECT_EQ(words.Second, 30);
    EXPECT_EQ(words.Millisecond, 250);

    EXPECT_EQ(FileTimeToDateTimeWords(nullptr, win::FILETIME{}), -1);
    // This time is out of range. The call fails and also clears the words, so the 2024 from before
    // does not remain.
    EXPECT_EQ(FileTimeToDateTimeWords(&words, win::FILETIME{0xFFFFFFFFu, 0xFFFFFFFFu}), -1);
    EXPECT_EQ(words.Year, 0);
}

TEST(SplitText, PiecesBecomeLines) {
    using Lines = std::vector<std::string>;
    // Line breaks split a piece further, and "\r\n" counts as one break, while a lone "\r" or "\n"
    // counts too. An empty piece in the middle is kept, one at the end is dropped, and an empty
    // text gives no lines at all. With an empty separator the text stays whole.
    const struct {
        const char* text;
        const char* separator;
        Lines lines;
    } cases[] = {
        {"12.5{:}192{:}30000000,1000{:}1", "{:}", {"12.5", "192", "30000000,1000", "1"}},
        {"no separator", "{:}", {"no separator"}},
        {"a{:}{:}b", "{:}", {"a", "", "b"}},
        {"a{:}", "{:}", {"a"}},
        {"", "{:}", {}},
        {"two\r\nlines{:}x", "{:}", {"two", "lines", "x"}},
        {"cr\ronly\nlf", "{:}", {"cr", "only", "lf"}},
        {"a{:}b", "", {"a{:}b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitTextToList(c.text, c.separator), c.lines) << c.text;
}
