/*
 * Checks that scripts are compiled without being run, and how each editor does it. The Program
 * editor compiles its text from memory, so messages quote the start of the script; the Conversion
 * editor first writes the text to TEMPLUA and compiles that file, so messages name the file. Three
 * outcomes are kept apart: Compiled, Error for a script that does not compile, and Failed when the
 * file could not be written.
 */
#include "editors/core/ScriptCompile.h"

#include <gtest/gtest.h>

#include "ScriptsFixture.h"
#include "editors/core/TextSplitting.h"
#include "win/TextCodec.h"

namespace {

using namespace qrv::editors;

TEST(SyntaxCheck, CompilesWithoutRunning) {
    EXPECT_EQ(CheckScriptSyntax("x = 1").Outcome, TSyntaxOutcome::Compiled);
    EXPECT_EQ(CheckScriptSyntax("").Outcome, TSyntaxOutcome::Compiled);
    // Nothing runs: neither the error nor the exit.
    EXPECT_EQ(CheckScriptSyntax("error('ran') os.exit(3)").Outcome, TSyntaxOutcome::Compiled);

    const TSyntaxCheck error = CheckScriptSyntax("x = = 1");
    EXPECT_EQ(error.Outcome, TSyntaxOutcome::Error);
    EXPECT_EQ(error.Message, "[string \"x = = 1\"]:1: unexpected symbol near '='");

    const TSyntaxCheck later = CheckScriptSyntax(WithCrLfLines("a = 1\nb = 2\nfunction f(\n"));
    EXPECT_EQ(later.Outcome, TSyntaxOutcome::Error);
    EXPECT_NE(later.Message.find("[string \"a = 1...\"]:4:"), std::string::npos) << later.Message;
}

TEST(SyntaxCheck, APrecompiledChunkIsACompileError) {
    const TSyntaxCheck check = CheckScriptSyntax(Bytecode("return 1"));
    EXPECT_EQ(check.Outcome, TSyntaxOutcome::Error);
    EXPECT_FALSE(check.Message.empty());
}

TEST(ScriptCompile, ProgramEditorCompilesItsTextWithCrLfLines) {
    TScriptsFixture fixture;
    const auto& program = EditorKindTraits(TEditorKind::Program);
    const TSyntaxCheck check = CompileEditorScript(program, "-- a: b\nx = = 1", fixture.Scripts->DataFolder());
    EXPECT_EQ(check.Outcome, TSyntaxOutcome::Error);
    EXPECT_EQ(check.Message.rfind("[string \"-- a: b...\"]:2:", 0), 0u) << check.Message;
    // This editor must not leave the other one's temporary file behind.
    EXPECT_FALSE(std::filesystem::exists(TempLuaPath(fixture.Scripts->DataFolder())));
}

TEST(ScriptCompile, ConversionEditorWritesAndCompilesTempLua) {
    TScriptsFixture fixture;
    const auto& conversion = EditorKindTraits(TEditorKind::Conversion);
    const std::string data = fixture.Scripts->DataFolder();
    const std::string path = TempLuaPath(data);
    EXPECT_EQ(path, data + "/SCRIPTFILES/TEMPLUA");

    EXPECT_EQ(CompileEditorScript(conversion, "s = 'Уровень'\nreturn s", data).Outcome, TSyntaxOutcome::Compiled);
    // The editor's UTF-8 text is stored as Windows-1251 with CRLF line ends, and the last line
    // gets one although the input had none.
    EXPECT_EQ(ReadWholeFile(path), win::Utf8ToWindows1251("s = 'Уровень'\r\nreturn s\r\n"));

    const TSyntaxCheck error = CompileEditorScript(conversion, "x = 1\nx = = 1", data);
    EXPECT_EQ(error.Outcome, TSyntaxOutcome::Error);
    EXPECT_NE(error.Message.find("TEMPLUA:2:"), std::string::npos) << error.Message;
}

// SCRIPTFILES as a plain file cannot take TEMPLUA, whoever runs the test.
TEST(ScriptCompile, AnUnwritableScriptFolderFailsTheConversionCompile) {
    TScriptsFixture fixture;
    // The folder has to go first, since a plain file cannot be written over it. The script itself
    // is valid, so Failed can only come from the writing.
    std::filesystem::remove_all(fixture.Data / "SCRIPTFILES");
    WriteWholeFile(fixture.Data / "SCRIPTFILES", "not a folder");
    EXPECT_EQ(
        CompileEditorScript(EditorKindTraits(TEditorKind::Conversion), "x = 1", fixture.Scripts->DataFolder()).Outcome,
        TSyntaxOutcome::Failed);
}

}  // namespace
