#pragma once
// The catalogue of script functions and constants each editor shows, with
// the help topic of every function that has one, the texts a double click
// inserts, the topics F1 opens, and the completion words offered after a
// library prefix.
#include <string>
#include <string_view>
#include <vector>

#include "editors/core/EditorKind.h"

namespace qrv::editors {

// The topic of the function tree itself, and the fallbacks of F1.
inline constexpr const char* kFunctionTreeTopic = "HELP/lua.chm::/Redaktor_skripta.htm#bDerevo_funkciy_redaktora_skripta";
inline constexpr const char* kTagTreeTopic = "HELP/lua.chm::/Redaktor_skripta.htm#bDerevo_ob_ektov_redaktora_skripta";
inline constexpr const char* kEditorPanelTopic = "HELP/lua.chm";
inline constexpr const char* kEditorWindowTopic = "HELP/lua.chm::/Redaktor_skripta.htm";

struct TCatalogueItem {
    std::string Caption;    // "byte( )", "Message( );", "OPC_QUALITY_GOOD"
    std::string HelpKey;    // empty: the item has no help line
    std::string HelpTopic;  // "help\lua.chm::/<page>#<anchor>>sss"
};

struct TCatalogueGroup {
    std::string Name;  // as scripts write it: "string", "server", "OPC"
    std::vector<TCatalogueItem> Items;
};

struct TFunctionCatalogue {
    std::vector<TCatalogueGroup> ConstantGroups;
    std::vector<TCatalogueGroup> FunctionGroups;

    size_t ItemCount() const;
    // "key=topic", one line per function item with help, in tree order.
    std::vector<std::string> HelpList() const;
};

const TFunctionCatalogue& FunctionCatalogue(TEditorKind kind);

// The topic of the first help line whose key equals "lua_<group>_<name>"
// without regard to letter case (name: the caption up to its first "("),
// or empty. Constants have no topic of their own.
std::string FunctionHelpTopic(const std::vector<std::string>& helpList, std::string_view group,
                              std::string_view caption, bool constant);
// What a double click on an item inserts: a constant's name, or the group,
// "." and the caption with its parentheses.
std::string InsertedFunctionText(std::string_view group, std::string_view caption, bool constant);

enum class THelpFocus { FunctionTree, TagTree, EditorPanel, Other };
// The topic F1 opens by the focused control.
std::string FocusHelpTopic(THelpFocus focus, const std::string& currentHelpTopic);

// The completion words of the editor, "<library>.<word>" one per line.
const std::string& CompletionWords(TEditorKind kind);
// The words of the lines holding the prefix, each followed by a line feed.
std::string CompletionList(TEditorKind kind, std::string_view prefix);
// Letters, digits and "_" right before the caret: the part of a word
// already typed.
int TypedLengthBeforeCaret(std::string_view lineUpToCaret);

}  // namespace qrv::editors
