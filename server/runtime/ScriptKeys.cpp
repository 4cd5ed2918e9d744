/*
 * Fetches a script property, decodes it and normalises its line ends.
 */
#include "runtime/ScriptKeys.h"

#include "config/ScriptTextCodec.h"

namespace qrv {

std::string ReadScriptKey(const config::TPropertyList& list, std::string_view key) {
    const std::string encoded = list.Value(key);
    if (encoded.empty()) return {};
    const std::string decoded = config::DecodeScriptText(encoded);
    std::string text;
    text.reserve(decoded.size());
    for (size_t i = 0; i < decoded.size(); ++i) {
        text += decoded[i];
        // The CR is already copied, so only its LF is skipped: "a\r\nb" gives "a\rb", while a lone
        // LF stays.
        if (decoded[i] == '\r' && i + 1 < decoded.size() && decoded[i + 1] == '\n') ++i;
    }
    return text;
}

}  // namespace qrv
