// The command routine with stub commands: exit codes, what is checked
// before a command runs, and what it leaves in the file.
#include <gtest/gtest.h>

#include <filesystem>

#include "CommandRoutine.h"
#include "support/MoFile.h"
#include "support/TempFolder.h"

namespace {

using namespace qrv::util;

// Runs RunCommandRoutine on a real file with stub commands and judges it by four traces: the exit
// code, the commands that ran, the messages shown and the bytes left in the file. The fixture
// fills a context and a profile with two commands; tests adjust these first and then call Run,
// which writes the content and passes its path as the only argument. The text below satisfies the
// checks for "tags", so tests can start from it and change one thing.
const std::string kFull =
    "{\"Command\":{\"Name\":\"tags\",\"Parameters\":{\"CSVFile\":\"out.csv\",\"Property\":\"p\"}},"
    "\"Properties\":{\"Login\":\"u\"},\"NodeProperties\":{\"TypeNode\":\"TCPIP\"}}";

class CommandRoutine : public ::testing::Test {
protected:
    CommandRoutine() {
        context_.programFolder = dir_ / "program";
        context_.showMessage = [this](const std::string& text) { shown_.push_back(text); };
        // The listed keys must be present before the command may run; without CSVFile, for
        // example, the routine ends with -1.
        profile_.commands.push_back({"tags",
                                     {{TCommandSection::Parameters, "CSVFile"}, {TCommandSection::Properties, "Login"}},
                                     [this](TImportCommand& c) {
                                         // Asks for the key in lower case on purpose of the
                                         // lookup, which ignores case.
                                         ran_.push_back(c.Text(TCommandSection::Parameters, "csvfile"));
                                         c.Replace(TCommandSection::Properties, "Login", "v");
                                         // The file has no Password, so this must change nothing;
                                         // the file expected after a run shows no such member.
                                         c.Replace(TCommandSection::Properties, "Password", "added?");
                                         c.WriteBack();
                                     }});
        // Requires no keys, so the exception comes from the command itself and not from a check.
        profile_.commands.push_back({"fails", {}, [](TImportCommand&) { throw std::runtime_error("broken"); }});
    }
    int Run(const std::string& content) {
        WriteWholeFile(path_, content);
        return RunCommandRoutine(profile_, {path_}, context_);
    }
    TTempFolder dir_;
    std::string path_ = dir_ / "qrvparameters.prf";
    TUtilityContext context_;
    TUtilityProfile profile_;
    std::vector<std::string> ran_, shown_;
};

struct FailureCase {
    const char* name;
    std::string content;
    bool fullChecks;
    int exit;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class CommandRoutineChecks : public CommandRoutine, public ::testing::WithParamInterface<FailureCase> {};

// Whatever the exit code, a command that is not run leaves no message and the file stays the same
// byte for byte.
TEST_P(CommandRoutineChecks, EndWithoutRunningOrWritingAnything) {
    const auto& c = GetParam();
    profile_.fullChecks = c.fullChecks;
    EXPECT_EQ(Run(c.content), c.exit);
    EXPECT_TRUE(ran_.empty());
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(ReadWholeFile(path_), c.content);
}

// A file that fails a check gives -1, while an unknown command word gives 0. NoProperties uses the
// unknown word "other" and still expects -1, so the sections are checked before the word is looked
// up. Words must match in case, unlike keys: "TAGS" is unknown. With fullChecks off, the sections
// may be absent, but the name and the command's own required keys are still needed.
INSTANTIATE_TEST_SUITE_P(Cases, CommandRoutineChecks, ::testing::Values(
    FailureCase{"NotJson", "{\"Command\":", true, -1},
    FailureCase{"NoCommand", "{\"Properties\":{}}", true, -1},
    FailureCase{"NoName", "{\"Command\":{\"Parameters\":{}},\"Properties\":{}}", true, -1},
    FailureCase{"NoParameters", "{\"Command\":{\"Name\":\"tags\"},\"Properties\":{}}", true, -1},
    FailureCase{"NoProperties", "{\"Command\":{\"Name\":\"other\",\"Parameters\":{}}}", true, -1},
    FailureCase{"MissingRequiredKey", "{\"Command\":{\"Name\":\"tags\",\"Parameters\":{}},\"Properties\":{\"Login\":\"u\"}}",
                true, -1},
    FailureCase{"UnknownWord", "{\"Command\":{\"Name\":\"other\",\"Parameters\":{}},\"Properties\":{}}", true, 0},
    FailureCase{"WordInAnotherCase", "{\"Command\":{\"Name\":\"TAGS\",\"Parameters\":{}},\"Properties\":{}}", true, 0},
    FailureCase{"NameOnlyChecksStillNeedTheName", "{\"Command\":{}}", false, -1},
    FailureCase{"NameOnlyChecksStillCheckTheKeys", "{\"Command\":{\"Name\":\"tags\"}}", false, -1}),
    [](const auto& info) { return info.param.name; });

TEST_F(CommandRoutine, NoArgumentAndAMissingFile) {
    EXPECT_EQ(RunCommandRoutine(profile_, {}, context_), -1);
    // The exit code without an argument belongs to the profile; a missing file gives -1 regardless
    // of this 0.
    profile_.noArgumentExit = 0;
    EXPECT_EQ(RunCommandRoutine(profile_, {}, context_), 0);
    EXPECT_EQ(RunCommandRoutine(profile_, {dir_ / "missing.prf"}, context_), -1);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "missing.prf"));
}

TEST_F(CommandRoutine, RunsTheCommandWithKeysInAnyCaseAndWritesBackInTheReadEncoding) {
    const std::string content = "\xEF\xBB\xBF{\"command\":{\"name\":\"tags\",\"parameters\":{\"csvfile\":\"out.csv\"}},"
                                "\"PROPERTIES\":{\"login\":\"u\"},\"NodeProperties\":{\"TypeNode\":\"TCPIP\"}}";
    EXPECT_EQ(Run(content), 0);
    EXPECT_EQ(ran_, std::vector<std::string>{"out.csv"});
    // The mark survives, and only the replaced key takes the command's spelling, "Login" for
    // "login". The section names keep theirs, and NodeProperties passes through although the
    // command never touches it.
    EXPECT_EQ(ReadWholeFile(path_),
              "\xEF\xBB\xBF{\r\n\t\"command\":\t{\r\n\t\t\"name\":\t\"tags\",\r\n\t\t\"parameters\":\t{\r\n"
              "\t\t\t\"csvfile\":\t\"out.csv\"\r\n\t\t}\r\n\t},\r\n\t\"PROPERTIES\":\t{\r\n"
              "\t\t\"Login\":\t\"v\"\r\n\t},\r\n\t\"NodeProperties\":\t{\r\n\t\t\"TypeNode\":\t\"TCPIP\"\r\n\t}\r\n}\r\n");
}

TEST_F(CommandRoutine, WritesBackInWindows1251WhenTheUtilityAlwaysDoes) {
    profile_.writeBackInReadEncoding = false;
    EXPECT_EQ(Run("\xEF\xBB\xBF" + kFull), 0);
    // The content is plain ASCII, so the absent UTF-8 mark is what tells the two encodings apart
    // here.
    EXPECT_EQ(ReadWholeFile(path_).substr(0, 4), "{\r\n\t");
}

TEST_F(CommandRoutine, AnEscapedExceptionIsShownAndEndsWith0) {
    std::string content = kFull;
    // The first "tags" in the text is the command name, so this selects the throwing stub.
    content.replace(content.find("tags"), 4, "fails");
    EXPECT_EQ(Run(content), 0);
    EXPECT_EQ(shown_, std::vector<std::string>{"broken"});
    EXPECT_EQ(ReadWholeFile(path_), content);
}

TEST_F(CommandRoutine, TakesTheLanguageBeforeTheCommandRuns) {
    std::filesystem::create_directories(context_.programFolder + "/locale/en/LC_MESSAGES");
    // LNG.LNG names the language, which in turn names the folder the catalogue is read from. The
    // line end after "en" must not become part of the name.
    WriteWholeFile(context_.programFolder + "/locale/LNG.LNG", "en\r\n");
    WriteWholeFile(context_.programFolder + "/locale/en/LC_MESSAGES/default.mo",
                   qrv::testing::MakeMo({{"Готово", "Done"}}));
    std::string seen;
    bool started = false;
    profile_.started = [&] { started = true; };
    // Swaps only the action of "tags"; its required keys remain, and kFull has them. Translating
    // inside the command shows that the catalogue is loaded by then.
    profile_.commands[0].run = [&](TImportCommand&) { seen = context_.Translate("Готово"); };
    EXPECT_EQ(Run(kFull), 0);
    EXPECT_TRUE(started);
    EXPECT_EQ(seen, "Done");
    EXPECT_EQ(context_.catalogue.Language(), "en");
}

}  // namespace
