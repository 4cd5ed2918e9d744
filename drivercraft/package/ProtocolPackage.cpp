#include "package/ProtocolPackage.h"

#include <array>
#include <new>
#include <optional>

#include "config/JsonDocument.h"
#include "config/PackageEntryLimit.h"
#include "config/ZipReader.h"
#include "config/ZipWriter.h"
#include "core/SplitText.h"
#include "model/JsonNodes.h"
#include "model/NodeNames.h"
#include "model/ServerLevels.h"
#include "package/PluginDescription.h"
#include "package/ProtocolTreeJson.h"
#include "win/Files.h"

namespace qrv::drivercraft {
namespace {

constexpr std::array<const char*, 9> EntryNames = {
    "Protocol",         "Properties", "Licenze", "Description Protocol", "Description Driver", "Node Lic",
    "Short Description Protocol", "COM default settings", "TCP default settings"};
constexpr size_t TreeEntry = 0;
constexpr size_t DescriptionEntry = 1;
constexpr size_t FirstTextEntry = 2;
constexpr size_t ComEntry = 7;
constexpr size_t TcpEntry = 8;

std::string ZeroEnded(std::string_view utf8) { return config::Utf8ToAnsi(utf8) + '\0'; }

std::string JoinedLines(const PageLines& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

std::optional<std::string> PrintedAnsi(const cJSON* json) {
    std::optional<std::string> text = config::PrintJson(json);
    if (!text) return std::nullopt;
    return config::Utf8ToAnsi(*text);
}

// Empty, with a message, when a tag's numbers do not convert.
std::string DescriptionText(const ProtocolDocument& document) {
    const TreeNode* top = document.Tree.Tree.GetFirst();
    try {
        const PluginObjectPtr description = BuildPluginDescription(top ? top->FirstChild() : nullptr);
        if (!description) return {};
        return PrintedAnsi(reinterpret_cast<const cJSON*>(description.get())).value_or("");
    } catch (const DescriptionError& error) {
        document.Services.ShowProgramMessage(
            document.Services.TranslateText("Описание протокола не сохранено, значение не является числом:") +
            " " + error.FullName + ", " + error.Key);
        return {};
    }
}

// Nothing, with the reason in `why` when there is one to tell, when the
// package cannot be written.
std::optional<std::array<std::string, 9>> BuildEntries(const ProtocolDocument& document, std::string& why) {
    std::array<std::string, 9> entries;
    const config::JsonPtr tree = BuildProtocolTreeJson(document.Tree);
    why = SubtreeServerLevelRefusal(document.Services, tree.get(), 0);
    if (why.empty()) why = TreeNameRefusal(document.Services, document.Tree);
    if (!why.empty()) return std::nullopt;
    std::optional<std::string> treeText = PrintedAnsi(tree.get());
    if (!treeText) return std::nullopt;
    entries[TreeEntry] = std::move(*treeText);
    entries[DescriptionEntry] = DescriptionText(document);
    for (size_t i = 0; i < document.Pages.size(); ++i)
        entries[FirstTextEntry + i] = ZeroEnded(JoinedLines(document.Pages[i]));
    entries[ComEntry] = ZeroEnded(document.ConnectionDefaults.GetComDefaultsText());
    entries[TcpEntry] = ZeroEnded(document.ConnectionDefaults.GetTcpDefaultsText());
    return entries;
}

config::TranslateFunction Translator(const ProtocolDocument& document) {
    return [&document](std::string_view text) { return document.Services.TranslateText(text); };
}

// Every entry that would unpack larger than a reader takes, named with its
// size; empty when all fit.
std::string OversizeEntries(const ProtocolDocument& document, const std::array<std::string, 9>& entries) {
    std::string text;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].size() > document.MaxPackageEntryBytes)
            text += (text.empty() ? "" : "; ") + config::OversizeEntryText(Translator(document), EntryNames[i],
                                                                           entries[i].size(),
                                                                           document.MaxPackageEntryBytes);
    return text;
}

bool WritePackage(const ProtocolDocument& document, const std::string& path, std::string& why) {
    const std::optional<std::array<std::string, 9>> entries = BuildEntries(document, why);
    if (!entries) return false;
    // A package neither this tool nor the server could read again is not written.
    why = OversizeEntries(document, *entries);
    if (!why.empty()) return false;
    std::unique_ptr<config::ZipWriter> zip = config::ZipWriter::CreateInMemory();
    if (!zip) return false;
    bool written = true;
    for (size_t i = 0; i < entries->size(); ++i) written = zip->AddEntry(EntryNames[i], (*entries)[i]) && written;
    if (!zip->Close() || !written) return false;
    return win::WriteFileAtomic(path, zip->TakeBytes());
}

// A zero-ended text up to its first zero byte; a text without one whole.
std::string_view UpToZero(std::string_view bytes) { return bytes.substr(0, bytes.find('\0')); }

// `why`, when given, follows the message.
bool LoadFailed(const ProtocolDocument& document, const std::string& why = {}) {
    document.Services.ShowProgramMessage(document.Services.TranslateText("Ошибка загрузки протокола") +
                                         (why.empty() ? "" : ": " + why));
    return false;
}

}  // namespace

bool SaveProtocolFile(const ProtocolDocument& document, const std::string& path) {
    bool saved = false;
    std::string why;
    try {
        saved = WritePackage(document, path, why);
    } catch (const std::bad_alloc&) {
        saved = false;
    }
    if (!saved)
        document.Services.ShowProgramMessage(document.Services.TranslateText(
                                                 "Ошибка сохранения конфигурации протокола") +
                                             " " + path + (why.empty() ? "" : ": " + why));
    return saved;
}

bool LoadProtocolFile(ProtocolDocument& document, const std::string& path) {
    std::optional<std::string> bytes;
    try {
        bytes = win::ReadFile(path);
    } catch (const std::bad_alloc&) {
        bytes.reset();
    }
    if (!bytes) return LoadFailed(document);
    return LoadProtocolBytes(document, std::move(*bytes));
}

bool LoadProtocolBytes(ProtocolDocument& document, std::string bytes) {
    std::unique_ptr<config::ZipReader> zip = config::ZipReader::Open(std::move(bytes));
    if (!zip) return LoadFailed(document);
    PackageTexts pages = document.Pages;
    ProtocolConnectionDefaults defaults = document.ConnectionDefaults;
    std::optional<std::string> treeText;
    bool more = zip->GoToFirst();
    for (size_t index = 0; more && index < EntryNames.size(); ++index, more = zip->GoToNext()) {
        if (index == DescriptionEntry) continue;
        config::ZipEntry entry = zip->ReadCurrent(document.MaxPackageEntryBytes);
        if (entry.error == config::ZipReadError::TooLarge)
            return LoadFailed(document, config::OversizeEntryText(Translator(document),
                                                                  config::AnsiToUtf8(zip->CurrentName()), entry.size,
                                                                  document.MaxPackageEntryBytes));
        if (entry.error != config::ZipReadError::None) return LoadFailed(document);
        if (index == TreeEntry) {
            treeText = std::move(entry.data);
            continue;
        }
        const std::string text = config::AnsiToUtf8(UpToZero(entry.data));
        if (index < ComEntry) pages[index - FirstTextEntry] = SplitTextToList(text, "");
        const bool read = index == ComEntry   ? defaults.SetComDefaultsText(text)
                          : index == TcpEntry ? defaults.SetTcpDefaultsText(text)
                                              : true;
        if (!read) return LoadFailed(document);
    }
    const config::JsonPtr json = treeText ? config::ParseJson(config::AnsiToUtf8(*treeText)) : nullptr;
    if (!cJSON_IsObject(json.get())) return LoadFailed(document);
    // The tree's top is the Main node at level 0.
    if (std::string refusal = SubtreeServerLevelRefusal(document.Services, json.get(), 0); !refusal.empty())
        return LoadFailed(document, refusal);
    ClearProtocolTree(document.Tree);
    document.Tree.Tree.BeginUpdate();
    AppendJsonNode(document.Tree, nullptr, json.get());
    document.Tree.Tree.EndUpdate();
    document.Pages = std::move(pages);
    document.ConnectionDefaults = std::move(defaults);
    return true;
}

}  // namespace qrv::drivercraft
