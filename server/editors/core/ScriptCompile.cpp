#include "editors/core/ScriptCompile.h"

#include "editors/core/TextSplitting.h"
#include "win/Files.h"
#include "win/TextCodec.h"

namespace qrv::editors {

std::string TempLuaPath(const std::string& dataFolder) { return dataFolder + "/SCRIPTFILES/TEMPLUA"; }

TSyntaxCheck CompileEditorScript(const TEditorKindTraits& kind, std::string_view text, const std::string& dataFolder) {
    const std::string lines = WithCrLfLines(text);
    if (!kind.CompilesThroughFile) return CheckScriptSyntax(lines);
    const std::string path = TempLuaPath(dataFolder);
    if (!win::WriteFileAtomic(path, win::Utf8ToWindows1251(lines))) return {};
    return CheckScriptFileSyntax(path);
}

}  // namespace qrv::editors
