#include "TypeSizeTable.h"

#include "LowerCase.h"

#include <charconv>
#include <limits>

#include "core/SplitText.h"
#include "win/Files.h"
#include "win/TextCase.h"
#include "win/TextCodec.h"

namespace qrv::siemens {
namespace {

struct BuiltInSize {
    const char* name;
    int32_t bytes;
};

constexpr BuiltInSize kBuiltIn[] = {
    {"aom_ident", 4},     {"conn_any", 2},     {"conn_ouc", 2},       {"conn_prg", 2},      {"cref", 8},
    {"db_any", 2},        {"db_www", 2},       {"dtl", 12},           {"event_any", 4},     {"event_att", 4},
    {"event_hwint", 4},   {"errorstruct", 28}, {"hw_any", 2},         {"hw_device", 2},     {"hw_dpslave", 2},
    {"hw_hsc", 2},        {"hw_ieport", 2},    {"hw_interface", 2},   {"hw_io", 2},         {"hw_iosystem", 2},
    {"hw_pto", 2},        {"hw_pwm", 2},       {"hw_submodule", 2},   {"iec_counter", 6},   {"iec_dcounter", 12},
    {"iec_scounter", 3},  {"iec_timer", 16},   {"iec_ucounter", 6},   {"iec_uscounter", 3}, {"iec_udcounter", 12},
    {"nref", 8},          {"ob_any", 2},       {"ob_att", 2},         {"ob_cyclic", 2},     {"ob_delay", 2},
    {"ob_diag", 2},       {"ob_hwint", 2},     {"ob_pcycle", 2},      {"ob_startup", 2},    {"ob_timeerror", 2},
    {"ob_tod", 2},        {"pip", 2},          {"port", 2},           {"rtm", 2},
};

}  // namespace

std::optional<int32_t> BuiltInTypeSize(const std::string& type) {
    const std::string lower = LowerAscii(type);
    for (const auto& entry : kBuiltIn)
        if (lower == entry.name) return entry.bytes;
    return std::nullopt;
}

std::string TypeSizeTablePath(const std::string& commonAppDataFolder) {
    return commonAppDataFolder + "/Kavro/Plurex Tandil Server/SERVEREXPORT/qrvsiemensservice_datatype.cfg";
}

std::optional<int64_t> WholeNumberEntry(const std::string& text, bool wide) {
    if (text.empty() || text.find_first_not_of("0123456789-") != std::string::npos) return std::nullopt;
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (!wide && (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return value;
}

void TTypeSizeTable::LoadTypeSizeTable() {
    asking_ = true;
    if (loaded_) return;
    loaded_ = true;
    entries_.clear();
    const auto bytes = win::ReadFile(path_);
    if (!bytes) return;
    const auto lines = SplitTextToList(win::Windows1251ToUtf8(*bytes), "");
    for (size_t i = 0; i + 1 < lines.size(); i += 2) entries_.push_back({lines[i], lines[i + 1], false});
}

void TTypeSizeTable::SaveTypeSizeTable() {
    if (!loaded_) return;
    std::string text;
    for (const auto& e : entries_) text += e.name + "\r\n" + e.size + "\r\n";
    const size_t slash = path_.rfind('/');
    if (slash != std::string::npos) win::CreateFolderTree(path_.substr(0, slash));
    win::WriteFileAtomic(path_, win::Utf8ToWindows1251(text));
    entries_.clear();
    loaded_ = false;
}

TTypeSizeTable::Entry* TTypeSizeTable::Find(const std::string& type) {
    for (auto& e : entries_)
        if (win::TextEqualsNoCase(e.name, type)) return &e;
    return nullptr;
}

int32_t TTypeSizeTable::LookupTypeSize(const std::string& type, ITypeSizeAsker& asker) {
    if (const auto builtIn = BuiltInTypeSize(type)) return *builtIn;
    if (!loaded_) return -1;
    Entry* entry = Find(type);
    if (!entry) {
        if (!asking_) return 0;
        const auto answer = asker.AskTypeSize(type, "");
        const auto size = answer ? WholeNumberEntry(*answer, false) : std::nullopt;
        if (!size) {
            asking_ = false;
            return 0;
        }
        entries_.push_back({type, std::to_string(*size), true});
        return int32_t(*size);
    }
    if (!entry->confirmed) {
        const auto answer = asker.AskTypeSize(type, entry->size);
        entry->confirmed = true;
        if (answer && WholeNumberEntry(*answer, false)) entry->size = std::to_string(*WholeNumberEntry(*answer, false));
    }
    const auto stored = WholeNumberEntry(entry->size, false);
    return stored ? int32_t(*stored) : 0;
}

}  // namespace qrv::siemens
