#pragma once
// What the tool's script editor decides without its window: the stored
// value of a conversion script on opening and closing, the compile check
// through SCRIPTFILES/TEMPLUA with its message and marker line, the state
// kept between openings, and the find bar's history.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editors/core/SearchState.h"

namespace qrv::drivercraft {

struct ProgramServices;

// The script of a stored value: an empty one gives the default script, a
// text ending in a lone CR gets its LF; the fold states follow "{:::}".
struct TOpenedScript {
    std::string Text;
    std::vector<int32_t> FoldStates;
};
TOpenedScript OpenStoredScript(std::string_view storedValue);

// The value the editor returns: the input itself while uncompiled changes
// remain, else the compiled text (with CR LF when it does not end with LF)
// encoded, followed by "{:::}" and the fold states when there are any.
std::string ClosedStoredScript(std::string_view storedValue, bool modified, const std::string& compiledText,
                               const std::vector<int32_t>& foldStates);

// A compile message "<chunk>:<line>: <text>" read on the chunk's name, the
// path or, when the engine shortened it, "..." and the path's end, so a text
// holding ":" keeps its line. Null for another shape.
struct TChunkMessage {
    std::string Line;
    std::string Text;
};
std::optional<TChunkMessage> ReadChunkMessage(std::string_view message, std::string_view chunkPath);

struct TCompileOutcome {
    bool Compiled = false;
    int MarkerLine = 0;       // meaningful when not compiled
    std::string MessageLine;  // what the message line shows
};
// Writes the text as Windows-1251 with CR LF line ends to
// <data>/SCRIPTFILES/TEMPLUA (through a temporary name) and compiles it,
// never running it.
TCompileOutcome CompileConversionScript(std::string_view text, const std::string& dataFolder,
                                        const ProgramServices& services);

// -1: not set.
struct TEditorPlacement {
    int32_t Left = -1;
    int32_t Top = -1;
    int32_t Width = -1;
    int32_t Height = -1;
};

// What outlives an editor window for the program's run.
struct TScriptEditorState {
    TEditorPlacement Placement;
    bool Maximized = false;
    std::string HelpTopic;
    editors::EditorSearchState Search;
    // The find bar's list, newest first, at most 30.
    std::vector<std::string> FindBarHistory;
};

// The find bar's entries 1 to 9 (entry 0 is the current text) joined by
// CR LF: the search history handed to the replace dialog.
std::string FindBarHistoryText(const std::vector<std::string>& history);

// F3 searches on when the find bar is visible, or with it hidden when there
// is a search text.
bool FindNextSearches(bool findBarVisible, const std::string& searchText);

}  // namespace qrv::drivercraft
