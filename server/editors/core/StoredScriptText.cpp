/*
 * Converts between a script in memory and its stored form, splitting at the fold marker or joining
 * around it. Reading keeps the text even when the fold list is unusable. Writing leaves the marker
 * out when there are no states, so such a script is stored as encoded text alone.
 */
#include "editors/core/StoredScriptText.h"

#include <charconv>
#include <optional>

#include "config/ScriptTextCodec.h"
#include "editors/core/TextSplitting.h"

namespace qrv::editors {

namespace {

// A whole decimal integer with an optional sign, as the fold list holds it.
std::optional<int32_t> ParseFoldItem(std::string_view item) {
    std::string_view digits = item;
    // from_chars accepts a leading minus but no plus, so "+12" is cut to "12" first.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

std::vector<int32_t> ParseFoldStates(std::string_view list) {
    std::vector<int32_t> states;
    for (const std::string& item : SplitBySeparator(list, ",")) {
        const std::optional<int32_t> value = ParseFoldItem(item);
        // One bad item, as in "3,x,9", discards the whole list.
        if (!value) return {};
        states.push_back(*value);
    }
    return states;
}

}  // namespace

std::string_view EncodedPartOf(std::string_view stored) {
    // Without a marker find gives npos, and substr then returns the whole text.
    return stored.substr(0, stored.find(kFoldStateMarker));
}

TStoredScript ReadStoredScript(std::string_view stored) {
    TStoredScript script;
    const size_t marker = stored.find(kFoldStateMarker);
    if (marker != std::string_view::npos)
        script.FoldStates = ParseFoldStates(stored.substr(marker + kFoldStateMarker.size()));
    script.Text = config::DecodeScriptText(EncodedPartOf(stored));
    if (!script.Text.empty() && script.Text.back() == '\r') script.Text += '\n';
    return script;
}

std::string WriteStoredScript(std::string text, const std::vector<int32_t>& foldStates) {
    if (text.empty() || text.back() != '\n') text += "\r\n";
    std::string stored = config::EncodeScriptText(text);
    if (foldStates.empty()) return stored;
    stored += kFoldStateMarker;
    for (size_t i = 0; i < foldStates.size(); ++i) {
        if (i > 0) stored += ',';
        // Positive numbers get no plus sign: 12 and -7 become "12,-7", which ParseFoldItem reads
        // back.
        stored += std::to_string(foldStates[i]);
    }
    return stored;
}

}  // namespace qrv::editors
