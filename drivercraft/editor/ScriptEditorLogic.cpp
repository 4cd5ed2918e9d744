/*
 * Holds the decisions of the script editor that need no window: what text a stored value opens
 * with, what value goes back on closing, and how a compile result becomes a message and a marker
 * line. CompileConversionScript passes the engine's error through ReadChunkMessage, which splits
 * it into line and text. The functions keep no state between calls.
 */
#include "editor/ScriptEditorLogic.h"

#include <algorithm>

#include "editors/core/CompileMessage.h"
#include "editors/core/EditorKind.h"
#include "editors/core/ScriptCompile.h"
#include "editors/core/StoredScriptText.h"
#include "model/ProgramServices.h"

namespace qrv::drivercraft {

TOpenedScript OpenStoredScript(std::string_view storedValue) {
    editors::TStoredScript stored = editors::ReadStoredScript(storedValue);
    // The default script becomes the loaded text, so an empty value that is opened and closed
    // without pending changes is written back as that script.
    if (stored.Text.empty()) stored.Text = editors::kDefaultConversionScript;
    return {std::move(stored.Text), std::move(stored.FoldStates)};
}

std::string ClosedStoredScript(std::string_view storedValue, bool modified, const std::string& compiledText,
                               const std::vector<int32_t>& foldStates) {
    if (modified) return std::string(storedValue);
    return editors::WriteStoredScript(compiledText, foldStates);
}

namespace {

// Accepts the full path or a shortened form: "...FILES/TEMPLUA" fits any path that ends in
// "FILES/TEMPLUA". A bare "..." is refused, since an empty ending would fit every path.
bool IsChunkName(std::string_view name, std::string_view path) {
    if (name == path) return true;
    constexpr std::string_view kShortened = "...";
    if (name.size() <= kShortened.size() || name.substr(0, kShortened.size()) != kShortened) return false;
    const std::string_view end = name.substr(kShortened.size());
    return path.size() >= end.size() && path.substr(path.size() - end.size()) == end;
}

}  // namespace

std::optional<TChunkMessage> ReadChunkMessage(std::string_view message, std::string_view chunkPath) {
    // The path may hold colons itself. In "C:/d/TEMPLUA:12: '=' expected" the first colon leaves
    // "C", which is not the chunk, and the second leaves the whole path; the line is then "12".
    for (size_t colon = message.find(':'); colon != std::string_view::npos; colon = message.find(':', colon + 1)) {
        if (!IsChunkName(message.substr(0, colon), chunkPath)) continue;
        const std::string_view rest = message.substr(colon + 1);
        const size_t end = rest.find(':');
        // The empty case has to be caught here, because all_of below is true for an empty range.
        if (end == std::string_view::npos || end == 0) return std::nullopt;
        const std::string_view line = rest.substr(0, end);
        if (!std::all_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
        std::string_view text = rest.substr(end + 1);
        if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        return TChunkMessage{std::string(line), std::string(text)};
    }
    return std::nullopt;
}

TCompileOutcome CompileConversionScript(std::string_view text, const std::string& dataFolder,
                                        const ProgramServices& services) {
    const editors::TSyntaxCheck check =
        editors::CompileEditorScript(editors::EditorKindTraits(editors::TEditorKind::Conversion), text, dataFolder);
    if (check.Outcome == editors::TSyntaxOutcome::Compiled)
        return {true, 0, services.TranslateText("Компиляция прошла успешно")};
    // Without a line of its own the text names none; the marker goes on the first line.
    TChunkMessage read{"", services.TranslateText("Неизвестное исключение во время компиляции")};
    // Any outcome other than Compiled and Error keeps the text about an unknown exception set
    // above.
    if (check.Outcome == editors::TSyntaxOutcome::Error) {
        const std::optional<TChunkMessage> message =
            ReadChunkMessage(check.Message, editors::TempLuaPath(dataFolder));
        read = message ? *message : TChunkMessage{"", services.TranslateText("Неизвестная ошибка компиляции")};
    }
    const auto translate = [&services](const char* text) { return services.TranslateText(text); };
    const int lines = editors::TextLineCount(text);
    return {false, editors::MarkerLineOf(read.Line, lines),
            editors::CompileErrorLine(translate, editors::NamedLineOf(read.Line, lines), read.Text)};
}

std::string FindBarHistoryText(const std::vector<std::string>& history) {
    std::string text;
    // Entry 0 is skipped, and the separator goes before each entry but the first one taken: {"a",
    // "b", "c"} gives "b", CR LF, "c".
    for (size_t i = 1; i < history.size() && i <= 9; ++i) text += (i > 1 ? "\r\n" : "") + history[i];
    return text;
}

bool FindNextSearches(bool findBarVisible, const std::string& searchText) {
    return findBarVisible || !searchText.empty();
}

}  // namespace qrv::drivercraft
