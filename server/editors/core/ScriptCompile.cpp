/*
 * Gives the script uniform line ends, then checks it either in memory or through a file written
 * first, as the editor kind decides.
 */
#include "editors/core/ScriptCompile.h"

#include <filesystem>
#include <system_error>

#include "editors/core/TextSplitting.h"
#include "win/Files.h"
#include "win/TextCodec.h"

namespace qrv::editors {

std::string TempLuaPath(const std::string& dataFolder) { return dataFolder + "/SCRIPTFILES/TEMPLUA"; }

TSyntaxCheck CompileEditorScript(const TEditorKindTraits& kind, std::string_view text, const std::string& dataFolder) {
    const std::string lines = WithCrLfLines(text);
    if (!kind.CompilesThroughFile) return CheckScriptSyntax(lines);
    const std::string path = TempLuaPath(dataFolder);
    // A data folder in use for the first time has no SCRIPTFILES yet.
    std::error_code ignored;
    // The error code overload reports failure without throwing; the result is ignored because the
    // write below decides.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    // An empty result carries the default outcome, Failed, and no message.
    if (!win::WriteFileAtomic(path, win::Utf8ToWindows1251(lines))) return {};
    return CheckScriptFileSyntax(path);
}

}  // namespace qrv::editors
