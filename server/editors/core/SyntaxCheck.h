#pragma once
// The editors' compile command: the script is compiled, never run, in a
// bare state with only the base, table, string and math libraries. Text
// mode only, so a precompiled chunk is a compile error. The locale is left
// alone (program start fixes it once).
#include <string>
#include <string_view>

namespace qrv::editors {

enum class TSyntaxOutcome {
    Compiled,
    Error,   // Message holds the engine's compile message
    Failed,  // no state could be made, or memory ran out
};

struct TSyntaxCheck {
    TSyntaxOutcome Outcome = TSyntaxOutcome::Failed;
    std::string Message;
};

// The text itself is the chunk name, so messages read
// [string "<first line>..."]:<line>:<text>.
TSyntaxCheck CheckScriptSyntax(std::string_view text);
// The file's path names the chunk: <path>:<line>:<text>.
TSyntaxCheck CheckScriptFileSyntax(const std::string& path);

}  // namespace qrv::editors
