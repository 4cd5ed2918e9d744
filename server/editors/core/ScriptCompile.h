#pragma once
// The compile command of an editor: the program editor compiles its text,
// the conversion editor writes the text to SCRIPTFILES/TEMPLUA under the
// data folder (Windows-1251, as scripts files are kept; the folder made when
// missing) and compiles that file, so its messages name the file. Every line
// ends with CR LF first.
#include <string>
#include <string_view>

#include "editors/core/EditorKind.h"
#include "editors/core/SyntaxCheck.h"

namespace qrv::editors {

std::string TempLuaPath(const std::string& dataFolder);

// Failed when TEMPLUA cannot be written.
TSyntaxCheck CompileEditorScript(const TEditorKindTraits& kind, std::string_view text, const std::string& dataFolder);

}  // namespace qrv::editors
