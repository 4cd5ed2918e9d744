#pragma once
// The four word sets the editing control colours: the Lua keywords, the
// library names, the event names and script libraries, and the constants.
#include <array>
#include <string>

#include "editors/core/EditorKind.h"

namespace qrv::editors {

// Words separated by blanks, each once.
const std::array<std::string, 4>& EditorKeywordSets(TEditorKind kind);

}  // namespace qrv::editors
