// The command routine of qrvopcuaservice with stub windows, and the program
// itself for what it does before any window.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "OpcUaCommands.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

namespace {

using namespace qrv::opcuaimport;

// Runs the command routine on parameter files written to a temporary folder, with stubs in place
// of the windows and the network client, then checks the return value, what the windows were
// handed and the exact text of the file afterwards. The stubs record their input and hand back
// values chosen by the test, so a value found in the file can be traced to its source. A second
// fixture starts the real program for the cases that end before a window opens, and the last test
// takes the number parser alone.
class StubWindows : public IUaWindows {
public:
    // The copy is taken before the change, so importArgs keeps what the routine read while the
    // caller gets the new group size through the reference: 100 recorded, 65536 written to the
    // file.
    void RunOpcUaImportForm(TUaImportArgs& a) override {
        importArgs.push_back(a);
        a.groupSize = handBackGroupSize;
    }
    // Records the choice as it came in and overwrites it only when confirm is set, so a cancel
    // leaves the caller's texts untouched.
    bool RunUaServerSelectDialog(TUaServerChoice& c) override {
        serverChoices.push_back(c);
        if (confirm) c = chosen;
        return confirm;
    }
    // Stays false both when the dialog is not called and when it is called without properties.
    bool RunOptionsDialog(const cJSON* properties) override {
        optionsShown = properties != nullptr;
        return true;
    }
    std::vector<TUaImportArgs> importArgs;
    std::vector<TUaServerChoice> serverChoices;
    bool optionsShown = false;
    int handBackGroupSize = 100;
    bool confirm = false;
    TUaServerChoice chosen;
};

// Has no server behind it: every connection call reports failure or an empty result. Only
// GlobalInit leaves a trace, so a test can tell that it ran exactly once.
class NoClient : public IUaClient {
public:
    int GlobalInit() override { return ++inits; }
    int FindServers(const std::string&, const std::string&, TPStringList**) override { return -1; }
    int GetEndpoints(const std::string&, const std::string&, TPStringList**) override { return -1; }
    int TestConnection(const std::string&, int, const char*, const char*) override { return -1; }
    uint32_t CreateSession(const std::string&, int32_t&, int, int, const char*, const char*, int, int) override {
        return 0;
    }
    int Browse(uint32_t, int32_t&, const std::string&, TUaBrowseLists&) override { return 1; }
    void CloseSession(uint32_t) override {}
    std::vector<std::string> Messages() const override { return {}; }
    int inits = 0;
};

// Mixes readable and unreadable values: "abc" and "x" must fall back to defaults, "7" must
// survive. Other tests cut or replace exact pieces of this text, so a change of spelling or order
// here makes their find() miss.
const std::string kTags =
    "{\"Command\":{\"Name\":\"getopcuatags\",\"Parameters\":{\"CSVFile\":\"out.csv\",\"Property\":\"None\"}},"
    "\"Properties\":{\"ExtOption\":\"TRUE\",\"MaxGroupSizeRead\":\"abc\",\"MaxReferences\":\"7\",\"Timeout\":\"x\","
    "\"TypeConnection\":\"Anonymous\",\"Login\":\"\",\"Password\":\"\"},\"NodeProperties\":{\"TypeNode\":\"TCPIP\"}}";

class OpcUaCommands : public ::testing::Test {
protected:
    // Rewrites the file on each call, so one test can run several commands in a row; the stubs and
    // shown_ keep what they gathered from earlier calls.
    int Run(const std::string& content) {
        WriteWholeFile(path_, content);
        qrv::util::TUtilityContext context;
        context.showMessage = [this](const std::string& t) { shown_.push_back(t); };
        return qrv::util::RunCommandRoutine(OpcUaUtilityProfile(windows_, client_), {path_}, context);
    }
    TTempFolder dir_;
    // Built from dir_, which therefore has to be declared first.
    std::string path_ = dir_ / "qrvparameters.prf";
    StubWindows windows_;
    NoClient client_;
    std::vector<std::string> shown_;
};

TEST_F(OpcUaCommands, TagsReadTheOptionsWithTheirDefaultsAndWriteThemBack) {
    // Differs from the default of 100, so the 65536 in the written file can only have come from
    // the window.
    windows_.handBackGroupSize = 65536;
    EXPECT_EQ(Run(kTags), 0);
    ASSERT_EQ(windows_.importArgs.size(), 1u);
    const TUaImportArgs& a = windows_.importArgs[0];
    EXPECT_EQ(a.csvFile, "out.csv");
    EXPECT_EQ(a.server, "None");
    // The upper-case "TRUE" of the file reads as false and goes back as "false".
    EXPECT_FALSE(a.extOption);
    EXPECT_EQ(a.groupSize, 100);
    EXPECT_EQ(a.maxReferences, 7);
    EXPECT_EQ(a.timeout, 30);
    EXPECT_EQ(a.typeConnection, "Anonymous");
    EXPECT_EQ(client_.inits, 1);
    // The whole text is compared, so key order, tabs and CRLF line ends count too. Defaults are
    // written out: Timeout "x" comes back as "30", while NodeProperties keeps its value.
    EXPECT_EQ(ReadWholeFile(path_),
              "{\r\n\t\"Command\":\t{\r\n\t\t\"Name\":\t\"getopcuatags\",\r\n\t\t\"Parameters\":\t{\r\n"
              "\t\t\t\"CSVFile\":\t\"out.csv\",\r\n\t\t\t\"Property\":\t\"None\"\r\n\t\t}\r\n\t},\r\n"
              "\t\"Properties\":\t{\r\n\t\t\"ExtOption\":\t\"false\",\r\n\t\t\"MaxGroupSizeRead\":\t\"65536\",\r\n"
              "\t\t\"MaxReferences\":\t\"7\",\r\n\t\t\"Timeout\":\t\"30\",\r\n\t\t\"TypeConnection\":\t\"Anonymous\",\r\n"
              "\t\t\"Login\":\t\"\",\r\n\t\t\"Password\":\t\"\"\r\n\t},\r\n"
              "\t\"NodeProperties\":\t{\r\n\t\t\"TypeNode\":\t\"TCPIP\"\r\n\t}\r\n}\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out.csv"));
}

TEST_F(OpcUaCommands, KeysMatchInAnyCaseAndAreWrittenBackInTheirOwnSpelling) {
    std::string content = kTags;
    // The lengths include the quotes: 16 letters and 2 quotes make 18.
    content.replace(content.find("\"MaxGroupSizeRead\""), 18, "\"maxgroupsizeread\"");
    content.replace(content.find("\"Timeout\""), 9, "\"TIMEOUT\"");
    // Adds a key that kTags does not have. Its "1" comes back as "100", the group size the window
    // handed back.
    content.replace(content.find("\"MaxReferences\":\"7\""), 19, "\"MaxReferences\":\"7\",\"maxgroupsizewrite\":\"1\"");
    EXPECT_EQ(Run(content), 0);
    const std::string written = ReadWholeFile(path_);
    EXPECT_NE(written.find("\"MaxGroupSizeRead\":\t\"100\""), std::string::npos);
    EXPECT_NE(written.find("\"MaxGroupSizeWrite\":\t\"100\""), std::string::npos);
    EXPECT_NE(written.find("\"Timeout\":\t\"30\""), std::string::npos);
}

TEST_F(OpcUaCommands, ServerChoiceReplacesSixTextsOnOkAndRewritesTheSameOnCancel) {
    const std::string content =
        "{\"Command\":{\"Name\":\"getopcuaserver\",\"Parameters\":{\"Property\":\"None\"}},\"Properties\":{"
        "\"TypeConnection\":\"Anonymous\",\"Login\":\"\",\"Password\":\"\",\"Certificate\":\"\",\"PrivateKey\":\"\","
        "\"Other\":\"1\"}}";
    EXPECT_EQ(Run(content), 0);
    // The values are unchanged after a cancel, but the file is still written again, now in the
    // indented layout.
    const std::string cancelled = ReadWholeFile(path_);
    EXPECT_EQ(cancelled,
              "{\r\n\t\"Command\":\t{\r\n\t\t\"Name\":\t\"getopcuaserver\",\r\n\t\t\"Parameters\":\t{\r\n"
              "\t\t\t\"Property\":\t\"None\"\r\n\t\t}\r\n\t},\r\n\t\"Properties\":\t{\r\n"
              "\t\t\"TypeConnection\":\t\"Anonymous\",\r\n\t\t\"Login\":\t\"\",\r\n\t\t\"Password\":\t\"\",\r\n"
              "\t\t\"Certificate\":\t\"\",\r\n\t\t\"PrivateKey\":\t\"\",\r\n\t\t\"Other\":\t\"1\"\r\n\t}\r\n}\r\n");
    windows_.confirm = true;
    // The first text goes to the command's Property, the other five to Properties; "Other" is no
    // part of the choice and must stay.
    windows_.chosen = {"opc.tcp://h:1 - [None,None,Binary]", "Password", "user", "secret", "c", "k"};
    EXPECT_EQ(Run(content), 0);
    const std::string chosen = ReadWholeFile(path_);
    for (const char* part : {"\"Property\":\t\"opc.tcp://h:1 - [None,None,Binary]\"", "\"TypeConnection\":\t\"Password\"",
                             "\"Login\":\t\"user\"", "\"Password\":\t\"secret\"", "\"Certificate\":\t\"c\"",
                             "\"PrivateKey\":\t\"k\"", "\"Other\":\t\"1\""})
        EXPECT_NE(chosen.find(part), std::string::npos) << part;
}

TEST_F(OpcUaCommands, MissingKeysEndWith255WithoutAWindow) {
    // Each piece takes one comma with it so that the rest remains valid JSON; Password is the last
    // key, so its comma stands in front.
    for (const char* key : {"\"CSVFile\":\"out.csv\",", "\"Timeout\":\"x\",", ",\"Password\":\"\""}) {
        std::string content = kTags;
        content.erase(content.find(key), std::strlen(key));
        // The routine returns -1, which a process exit code shows as 255, its low eight bits.
        EXPECT_EQ(Run(content), -1) << key;
        EXPECT_EQ(ReadWholeFile(path_), content);
    }
    EXPECT_TRUE(windows_.importArgs.empty());
    EXPECT_EQ(Run("{\"Command\":{\"Name\":\"editoptions\",\"Parameters\":{}}}"), -1);
    EXPECT_FALSE(windows_.optionsShown);
    // An empty Properties object is enough for the dialog; only its absence is an error.
    EXPECT_EQ(Run("{\"Command\":{\"Name\":\"editoptions\",\"Parameters\":{}},\"Properties\":{}}"), 0);
    EXPECT_TRUE(windows_.optionsShown);
}

// The program itself, before any window opens.
class OpcUaServiceProgram : public ::testing::Test {
protected:
    int Run(const std::vector<std::string>& args) { return RunProgramIn(dir_.Path(), QRV_OPCUASERVICE_PATH, args); }
    TTempFolder dir_;
};

TEST_F(OpcUaServiceProgram, ExitCodesBeforeAnyWindow) {
    // Lets Qt start on a machine without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    EXPECT_EQ(Run({}), 255);
    EXPECT_EQ(Run({dir_ / "missing.prf"}), 255);
    const std::string path = dir_ / "qrvparameters.prf";
    // In turn: JSON cut short, no Command, no Parameters, no Properties. Each must leave the file
    // byte for byte as it was.
    for (const std::string& bad : {std::string("{\"Command\":"), std::string("{\"Properties\":{}}"),
                                   std::string("{\"Command\":{\"Name\":\"getopcuatags\"},\"Properties\":{}}"),
                                   std::string("{\"Command\":{\"Name\":\"getopcuatags\",\"Parameters\":{}}}")}) {
        WriteWholeFile(path, bad);
        EXPECT_EQ(Run({path}), 255) << bad;
        EXPECT_EQ(ReadWholeFile(path), bad);
    }
    std::string other = kTags;
    // Command names, unlike keys, are matched with their case: this spelling is no known command,
    // so the program ends with 0 and leaves the file alone.
    other.replace(other.find("getopcuatags"), 12, "GetOpcUaTags");
    WriteWholeFile(path, other);
    EXPECT_EQ(Run({path}), 0);
    EXPECT_EQ(ReadWholeFile(path), other);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out.csv"));
}

// Leading blanks and a sign are accepted, but one trailing blank gives the default, as does a
// number too large for int such as 99999999999.
TEST(StrToIntDefTest, WholeNumbersElseTheDefault) {
    EXPECT_EQ(StrToIntDef("42", 1), 42);
    EXPECT_EQ(StrToIntDef("  -7", 1), -7);
    EXPECT_EQ(StrToIntDef("+7", 1), 7);
    EXPECT_EQ(StrToIntDef("7 ", 1), 1);
    EXPECT_EQ(StrToIntDef("abc", 100), 100);
    EXPECT_EQ(StrToIntDef("", 30), 30);
    EXPECT_EQ(StrToIntDef("99999999999", 5), 5);
}

}  // namespace
