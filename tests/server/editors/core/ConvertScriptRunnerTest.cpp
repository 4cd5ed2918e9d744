/*
 * Runs conversion scripts through ConvertByScript and pins what the caller gets back: a result
 * code, the content changed in place and, on failure, whether the budget was the cause. Run and
 * RunText reduce a call on "ab" to a pair, so that one comparison shows both the code and whether
 * the content was left alone. Tests that need the cause of a failure call ConvertByScript
 * themselves. Some convert once more after a failure, with the same fixture, to show that it does
 * not carry over.
 */
#include "editors/core/ConvertScriptRunner.h"

#include <gtest/gtest.h>

#include <chrono>

#include "ScriptsFixture.h"
#include "config/ScriptTextCodec.h"
#include "scripting/InstructionBudget.h"
#include "support/ConversionEscapes.h"

namespace {

using namespace qrv::editors;
using qrv::TConversion;
using qrv::config::EncodeScriptText;

class ConvertScript : public ::testing::Test {
protected:
    // The result and the content after the run on "ab".
    std::pair<int, std::string> Run(const std::string& script) {
        std::string content = "ab";
        // ConvertByScript reads its input from content and puts the answer in the same variable,
        // so the pair can only be built after the call.
        const int result = ConvertByScript(*fixture_.Scripts, script, content).Result;
        return {result, content};
    }
    // Run expects script text that is already encoded. A test that adds something behind the
    // encoded text has to call Run itself.
    std::pair<int, std::string> RunText(const std::string& text) { return Run(EncodeScriptText(text)); }

    TScriptsFixture fixture_;
};

TEST_F(ConvertScript, FalseAndAStringConverts) {
    // The first returned value must be false for success, the second is the new content: "ab"
    // becomes "abx" with result 0.
    EXPECT_EQ(RunText("function ConvertContent(c) return false, c..'x' end"), std::make_pair(0, std::string("abx")));
    EXPECT_EQ(RunText("function ConvertContent(c) return false, 'Уровень' end"),
              std::make_pair(0, std::string("Уровень")));
    // An empty string is an answer like any other and empties the content, unlike a missing second
    // value, which fails.
    EXPECT_EQ(RunText("function ConvertContent(c) return false, '' end"), std::make_pair(0, std::string()));
}

TEST_F(ConvertScript, EveryOtherOutcomeLeavesTheContent) {
    // The check is strict on both values. The number 5 is refused although Lua would turn it into
    // a string, and nil and 0 do not pass for false. The error at top level strikes after
    // ConvertContent has been defined, and still fails the conversion.
    const char* scripts[] = {
        "function ConvertContent(c) return false, 5 end",
        "function ConvertContent(c) return true, c..'x' end",
        "function ConvertContent(c) end",
        "function ConvertContent(c) return nil, c..'x' end",
        "function ConvertContent(c) return 0, c..'x' end",
        "function Other(c) return false, c..'x' end",
        "ConvertContent = 'not a function'",
        "function ConvertContent(c) error('bad value') end",
        "function ConvertContent(c) return false, c..'x' end error('top level')",
        "function ConvertContent(c) return false c end",
        "",
    };
    for (const char* script : scripts) EXPECT_EQ(RunText(script), std::make_pair(1, std::string("ab"))) << script;
}

TEST_F(ConvertScript, AScriptThatNeverEndsIsStoppedAndFails) {
    // The first script hangs at top level, before ConvertContent exists. The last one searches 120
    // characters without an x through eight lazy captures, all inside a single library call, so no
    // Lua instruction runs that a count could stop.
    const char* scripts[] = {
        "while true do end function ConvertContent(c) return false, c..'x' end",
        "function ConvertContent(c) while true do end end",
        "function ConvertContent(c) local n = 0 repeat n = n + 1 until n < 0 end",
        // Caught again and again, or one search that never ends.
        "function ConvertContent(c) while true do pcall(function() while true do end end) end end",
        "function ConvertContent(c) return false, tostring(c:rep(60):find('(.-)(.-)(.-)(.-)(.-)(.-)(.-)(.-)x')) end",
    };
    for (const char* script : scripts) {
        std::string content = "ab";
        // Result would be 1 for a plain script error too; only OutOfBudget tells that the script
        // was stopped.
        EXPECT_TRUE(ConvertByScript(*fixture_.Scripts, EncodeScriptText(script), content).OutOfBudget()) << script;
        EXPECT_EQ(content, "ab") << script;
    }
    // A long but finite conversion is not stopped.
    EXPECT_EQ(RunText("function ConvertContent(c) local n = 0 for i = 1, 1000000 do n = n + i end "
                      "return false, tostring(n) end"),
              std::make_pair(0, std::string("500000500000")));
}

TEST_F(ConvertScript, EveryWayOutOfTheCountEndsAtTheDeadlineAndFailsByTheBudget) {
    for (const char* body : qrvtest::kConversionEscapes) {
        const std::string script = qrvtest::ConversionScript(body);
        std::string content = "ab";
        // Taken from the steady clock, so a change of the system time during the run cannot
        // distort the measured duration.
        const auto start = std::chrono::steady_clock::now();
        const TConversion conversion = ConvertByScript(*fixture_.Scripts, EncodeScriptText(script), content);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(conversion.Result, 1) << script;
        // The exact message is compared, so another failure that happens to give result 1 does not
        // pass.
        EXPECT_EQ(conversion.Failure, qrv::kBudgetSpentMessage) << script;
        EXPECT_EQ(content, "ab") << script;
        // About the deadline, far from what the script would take.
        EXPECT_LT(took, std::chrono::seconds(6)) << script;
        // The next conversion runs as usual.
        EXPECT_EQ(RunText("function ConvertContent(c) return false, c..'x' end"), std::make_pair(0, std::string("abx")))
            << "after " << script;
    }
}

TEST_F(ConvertScript, ItsDeadlineSeparatesASlowConversionFromOneTooSlow) {
    std::string content = "ab";
    // The script returns its input, so the content is "ab" on success and on failure alike, and
    // only Result tells them apart. A sleep of 0.2 seconds passes here while 1.05 and 1.5 seconds
    // fail below.
    EXPECT_EQ(ConvertByScript(*fixture_.Scripts,
                              EncodeScriptText("function ConvertContent(c) os.execute('sleep 0.2') return false, c end"),
                              content)
                  .Result,
              0);
    const TConversion late = ConvertByScript(
        *fixture_.Scripts, EncodeScriptText("function ConvertContent(c) os.execute('sleep 1.5') return false, c end"),
        content);
    EXPECT_EQ(late.Result, 1);
    EXPECT_TRUE(late.OutOfBudget());
    // Its answer comes past the deadline but while the worker is still
    // waited for (the script runs no instruction that would stop it).
    const TConversion justLate = ConvertByScript(
        *fixture_.Scripts, EncodeScriptText("function ConvertContent(c) os.execute('sleep 1.05') return false, c end"),
        content);
    // An answer of false and a string did come back, yet it must not count as a success once the
    // deadline has passed.
    EXPECT_EQ(justLate.Result, 1);
    EXPECT_TRUE(justLate.OutOfBudget());
}

TEST_F(ConvertScript, AWorkerThatEndsFailsTheConversionNotByTheBudget) {
    // One script ends the whole worker process, the other only raises an error. Exit status 0 does
    // not make up for the missing answer.
    const char* scripts[] = {
        "function ConvertContent(c) os.exit(0) end",
        "function ConvertContent(c) error('bad value') end",
    };
    for (const char* script : scripts) {
        std::string content = "ab";
        const TConversion conversion = ConvertByScript(*fixture_.Scripts, EncodeScriptText(script), content);
        EXPECT_EQ(conversion.Result, 1) << script;
        EXPECT_FALSE(conversion.OutOfBudget()) << script;
        // Even after os.exit has taken the worker away, the same fixture must be able to convert
        // again.
        EXPECT_EQ(RunText("function ConvertContent(c) return false, c..'x' end"), std::make_pair(0, std::string("abx")))
            << "after " << script;
    }
}

TEST_F(ConvertScript, WithoutAWorkerEveryConversionFails) {
    // The script below is one that succeeds elsewhere in these tests, so the failure comes from
    // the command alone.
    fixture_.Scripts->ConvertWorker.SetCommand({fixture_.Data / "no-such-worker"});
    EXPECT_EQ(RunText("function ConvertContent(c) return false, c..'x' end"), std::make_pair(1, std::string("ab")));
}

TEST_F(ConvertScript, APrecompiledChunkIsRefused) {
    // The source is one that converts when given as text; only its compiled form makes the
    // difference here.
    EXPECT_EQ(RunText(Bytecode("function ConvertContent(c) return false, c..'x' end")),
              std::make_pair(1, std::string("ab")));
}

TEST_F(ConvertScript, AFoldStateTailChangesNothing) {
    const std::string script = EncodeScriptText("function ConvertContent(c)\r\nreturn false, c..'x'\r\nend\r\n");
    // The tail goes behind the encoded text, not into it, and must be cut off before decoding or
    // compiling can trip over it. The next line has the mark with nothing after it.
    EXPECT_EQ(Run(script + "{:::}3,17"), std::make_pair(0, std::string("abx")));
    EXPECT_EQ(Run(script + "{:::}"), std::make_pair(0, std::string("abx")));
}

TEST_F(ConvertScript, EveryCallRunsInAFreshState) {
    // Kept is a global. If the second run saw the state of the first, it would return "ab" instead
    // of "nil".
    const std::string script = EncodeScriptText(
        "function ConvertContent(c) local seen = tostring(Kept) Kept = c return false, seen end");
    EXPECT_EQ(Run(script), std::make_pair(0, std::string("nil")));
    EXPECT_EQ(Run(script), std::make_pair(0, std::string("nil")));
}

TEST_F(ConvertScript, TheFullScriptEnvironmentIsThere) {
    // Each type() gives "table", hence "tabletable", and the global must hold the data folder of
    // this fixture.
    EXPECT_EQ(RunText("function ConvertContent(c) return false, type(json) .. type(time) .. GLOBALPROGRAMDATAFOLDER end"),
              std::make_pair(0, "tabletable" + fixture_.Data.Path()));
}

}  // namespace
