/*
 * Reads the list into lower-case, trimmed names once in Load; IsPluginTrusted folds the asked name
 * the same way, so both sides compare alike.
 */
#include "drivers/PluginTrustList.h"

#include <optional>

#include "core/TextTrim.h"
#include "drivers/TextFold.h"
#include "win/Files.h"

namespace qrv::drivers {
namespace {

std::string Trim(const std::string& line) { return std::string(TrimWhiteSpace(line)); }

}  // namespace

void TPluginTrustList::Load(const std::string& path) {
    present_ = false;
    names_.clear();
    std::optional<std::string> text = win::FileExists(path) ? win::ReadFile(path) : std::nullopt;
    if (!text) return;
    present_ = true;
    size_t start = 0;
    // A last line without a newline runs to the end of the text; start then becomes size + 1 and
    // ends the loop.
    while (start <= text->size()) {
        size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        names_.push_back(ToLowerText(Trim(text->substr(start, end - start))));
        start = end + 1;
    }
}

bool TPluginTrustList::IsPluginTrusted(const std::string& packageName) const {
    // An empty file is still a list and refuses every named package.
    if (!present_) return true;
    const std::string wanted = ToLowerText(packageName);
    for (const std::string& name : names_) {
        if (name == wanted) return true;
    }
    return false;
}

}  // namespace qrv::drivers
