// The README quotes the window's texts as the window spells them: every
// quoted text with a Cyrillic letter occurs in the programs' sources, so a
// reader who searches for a label finds it (a Latin letter that looks
// Cyrillic would not be found).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

bool HasCyrillic(const std::string& text) {
    // UTF-8 lead bytes of U+0400 to U+04FF.
    for (const char c : text)
        if (c == '\xd0' || c == '\xd1') return true;
    return false;
}

// Every run of blanks and line ends as one blank: a quote may be broken
// over two lines.
std::string Joined(const std::string& text) {
    std::string joined;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\n';
        if (blank && !joined.empty() && joined.back() == ' ') continue;
        joined += blank ? ' ' : c;
    }
    return joined;
}

// The quoted texts outside the fenced code blocks.
std::set<std::string> QuotedTexts(const std::string& readme) {
    std::string prose;
    bool fenced = false;
    for (size_t at = 0; at < readme.size();) {
        const size_t end = std::min(readme.find('\n', at), readme.size());
        const std::string line = readme.substr(at, end - at);
        if (line.rfind("```", 0) == 0)
            fenced = !fenced;
        else if (!fenced)
            prose += line + "\n";
        at = end + 1;
    }
    prose = Joined(prose);
    std::set<std::string> quoted;
    for (size_t open = prose.find('"'); open != std::string::npos; open = prose.find('"', open + 1)) {
        const size_t close = prose.find('"', open + 1);
        if (close == std::string::npos) break;
        quoted.insert(prose.substr(open + 1, close - open - 1));
        open = close;
    }
    return quoted;
}

std::string ProgramTexts() {
    std::string all;
    for (const char* folder : {"server", "drivercraft", "utilities", "platform", "plugin-api"})
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(QRV_SOURCE_DIR) / folder)) {
            const std::string extension = entry.path().extension().string();
            if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h" || extension == ".c" ||
                                            extension == ".json" || extension == ".txt" || extension == ".html"))
                all += ReadWholeFile(entry.path().string()) + "\n";
        }
    return all;
}

TEST(Readme, EveryQuotedWindowTextIsTheProgramsOwn) {
    const std::set<std::string> quoted = QuotedTexts(ReadWholeFile(QRV_README));
    const std::string program = ProgramTexts();
    size_t checked = 0;
    for (const std::string& text : quoted) {
        if (!HasCyrillic(text)) continue;
        ++checked;
        EXPECT_NE(program.find(text), std::string::npos) << "\"" << text << "\" is in no program text";
    }
    // The README quotes the window's texts throughout.
    EXPECT_GT(checked, 40u);
}

}  // namespace
