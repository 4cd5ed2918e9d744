// The command routine of qrv61850service with a stub window, and the
// program itself for what it does before any window.
#include <gtest/gtest.h>

#include "Iec61850Commands.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

namespace {

using namespace qrv::iecimport;

// Records the requests to open the import form instead of showing one, so a test can check the
// arguments passed, or that no form was asked for.
class StubWindows : public IIecWindows {
public:
    void RunIec61850ImportForm(const std::string& server, const std::string& csvFile) override {
        forms.push_back({server, csvFile});
    }
    std::vector<std::pair<std::string, std::string>> forms;
};

class IecCommands : public ::testing::Test {
protected:
    // Writes the content to path_ and passes that path as the only argument, the way a command
    // file reaches the routine.
    int Run(const std::string& content) {
        WriteWholeFile(path_, content);
        return Run(std::vector<std::string>{path_});
    }
    // Returns the routine's exit code. Messages are swallowed by the empty callback, and form
    // requests end up in windows_.
    int Run(const std::vector<std::string>& args) {
        qrv::util::TUtilityContext context;
        context.showMessage = [](const std::string&) {};
        return qrv::util::RunCommandRoutine(Iec61850UtilityProfile(windows_), args, context);
    }
    TTempFolder dir_;
    // Built from dir_, so dir_ has to stay declared before it.
    std::string path_ = dir_ / "qrvparameters.prf";
    StubWindows windows_;
};

TEST_F(IecCommands, ImportTagsOpensTheFormWithTheServerAndThePath) {
    EXPECT_EQ(Run(R"({"Command":{"Name":"importtags","Parameters":{"Property":"10.0.0.5:102","CSVFile":"/tmp/x.csv"}}})"),
              0);
    ASSERT_EQ(windows_.forms.size(), 1u);
    EXPECT_EQ(windows_.forms[0], (std::pair<std::string, std::string>{"10.0.0.5:102", "/tmp/x.csv"}));
    // The command file is not written back.
    EXPECT_EQ(ReadWholeFile(path_),
              R"({"Command":{"Name":"importtags","Parameters":{"Property":"10.0.0.5:102","CSVFile":"/tmp/x.csv"}}})");
}

TEST_F(IecCommands, MissingParametersReadAsZeroButAMissingPathNamesNoFile) {
    const struct {
        const char* file;
        const char* server;
        const char* csv;
    } cases[] = {
        {R"({"Command":{"Name":"importtags","Parameters":{"CSVFile":"a.csv"}}})", "0", "a.csv"},
        {R"({"Command":{"Name":"importtags","Parameters":{"Property":""}}})", "", ""},
        {R"({"Command":{"Name":"importtags"}})", "0", ""},
        {R"({"command":{"name":"importtags","parameters":{"property":"p","csvfile":"c"}}})", "p", "c"},
    };
    for (const auto& c : cases) {
        // The stub lives for the whole test, so the previous case's form is dropped before
        // counting.
        windows_.forms.clear();
        EXPECT_EQ(Run(c.file), 0) << c.file;
        ASSERT_EQ(windows_.forms.size(), 1u) << c.file;
        EXPECT_EQ(windows_.forms[0].first, c.server) << c.file;
        EXPECT_EQ(windows_.forms[0].second, c.csv) << c.file;
    }
}

TEST_F(IecCommands, ExitCodesWithoutAWindow) {
    // No argument ends with 0, while an unreadable file, bad JSON or a command without a name ends
    // with -1. A name the routine does not know ends with 0 and opens nothing; "ImportTags" is
    // such a name, since command names, unlike keys, are compared with their letter case.
    EXPECT_EQ(Run(std::vector<std::string>{}), 0);
    EXPECT_EQ(Run(std::vector<std::string>{dir_ / "missing.prf"}), -1);
    EXPECT_EQ(Run("not json"), -1);
    EXPECT_EQ(Run(R"({"Command":{"Parameters":{}}})"), -1);
    EXPECT_EQ(Run(R"({"Command":{"Name":"ImportTags"}})"), 0);
    EXPECT_EQ(Run(R"({"Command":{"Name":"getopcuatags"}})"), 0);
    EXPECT_TRUE(windows_.forms.empty());
}

TEST_F(IecCommands, TheProgramEndsWithTheRoutinesCode) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    EXPECT_EQ(RunProgramIn(dir_.Path(), QRV_61850SERVICE_PATH, {}), 0);
    // A process exit status keeps only the low byte, so -1 arrives as 255.
    EXPECT_EQ(RunProgramIn(dir_.Path(), QRV_61850SERVICE_PATH, {dir_ / "missing.prf"}), -1 & 0xFF);
    WriteWholeFile(path_, R"({"Command":{"Name":"editoptions","Parameters":{}}})");
    EXPECT_EQ(RunProgramIn(dir_.Path(), QRV_61850SERVICE_PATH, {path_}), 0);
}

}  // namespace
