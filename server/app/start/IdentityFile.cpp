#include "app/start/IdentityFile.h"

#include <fstream>
#include <iterator>

#include "core/SplitText.h"
#include "win/TextCodec.h"

namespace qrv::app {
namespace {

// The UTF-16 code units of the bytes behind a byte-order mark.
std::u16string Utf16Of(std::string_view bytes, bool bigEndian) {
    std::u16string text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        text.push_back(char16_t(bigEndian ? first << 8 | second : second << 8 | first));
    }
    return text;
}

std::string Utf8Of(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return std::string(bytes.substr(3));
    if (bytes.starts_with("\xFF\xFE")) return win::Utf16ToUtf8(Utf16Of(bytes.substr(2), false));
    if (bytes.starts_with("\xFE\xFF")) return win::Utf16ToUtf8(Utf16Of(bytes.substr(2), true));
    return win::Windows1251ToUtf8(bytes);
}

// The lines of the group starting at line `first` (from 1) when the group
// applies. Groups follow in the order of their lines, so a group that lacks
// a line ends the reading as well.
std::optional<std::vector<std::string>> Group(const std::vector<std::string>& lines, size_t first,
                                              size_t count) {
    if (lines.size() < first - 1 + count) return std::nullopt;
    std::vector<std::string> group(lines.begin() + long(first - 1), lines.begin() + long(first - 1 + count));
    if (group[0] == "NONE") return std::nullopt;
    for (const std::string& line : group)
        if (line.empty()) return std::nullopt;
    return group;
}

}  // namespace

std::optional<std::vector<std::string>> ReadTextFileLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    if (in.bad()) return std::nullopt;
    return SplitTextToList(Utf8Of(bytes), "");
}

std::optional<std::string> ReadIdentityFile(const std::string& path, serving::TServerIdentity& identity) {
    try {
        const auto lines = ReadTextFileLines(path);
        if (!lines) return std::nullopt;
        if (const auto da = Group(*lines, 1, 3)) identity.SetDAServerIdentity((*da)[0], (*da)[1], (*da)[2]);
        if (const auto hda = Group(*lines, 4, 3)) identity.SetHDAServerIdentity((*hda)[0], (*hda)[1], (*hda)[2]);
        if (const auto service = Group(*lines, 8, 2)) identity.SetServiceNames((*service)[0], (*service)[1]);
        if (const auto mutex = Group(*lines, 10, 1)) return (*mutex)[0];
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

}  // namespace qrv::app
