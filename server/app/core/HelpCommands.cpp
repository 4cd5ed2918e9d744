// Help files of the protocols (the file of each kind, the aliases file)
// and the window's help commands.
#include <cstring>

#include "app/core/MainWindowController.h"
#include "config/JsonDocument.h"
#include "config/ZipReader.h"
#include "win/Files.h"
#include "win/TextCase.h"

namespace qrv::app {

namespace {

constexpr const char* kNoHelpViewer = "Невозможно отобразить файл помощи (HHCTRL.OCX)";
constexpr const char* kViewerTitle = "QRVHTMLViewer";
// A page or a package larger than this is not shown.
constexpr uint64_t kMaxHelpPageBytes = uint64_t(64) << 20;

// Accepts a null object, so callers can pass the result of a failed parse. If several keys differ
// just in case, the first in document order wins.
const cJSON* MemberNoCase(const cJSON* object, const char* key) {
    for (const cJSON* m = object ? object->child : nullptr; m; m = m->next)
        if (m->string && win::TextEqualsNoCase(m->string, key)) return m;
    return nullptr;
}

// A missing member and one that is not a string both read as empty, which the callers treat as
// absent.
std::string TextOf(const cJSON* member) {
    return member && cJSON_IsString(member) && member->valuestring ? member->valuestring : "";
}

// A name of a file in the help folder itself, nothing that leads elsewhere.
bool PlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

// The entry's content, or nothing.
std::optional<std::string> ZipEntryText(config::ZipReader& zip, const std::string& name) {
    // The entry name is compared exactly, case and path included. The limit applies to the content
    // as read, because a small package can unpack to a very large page; a read error gives nothing
    // rather than partial text.
    for (bool more = zip.GoToFirst(); more; more = zip.GoToNext()) {
        if (zip.CurrentName() != name) continue;
        config::ZipEntry entry = zip.ReadCurrent(kMaxHelpPageBytes);
        if (entry.error != config::ZipReadError::None) return std::nullopt;
        return std::move(entry.data);
    }
    return std::nullopt;
}

}  // namespace

// The key chooses which original name is compared, but the expected name has no driver or protocol
// suffix. For protocol modbus and key OriginalNameDriver, an entry with "qrvplugin-MODBUS.chm" and
// RealName "mb.chm" gives HELP/mb.chm under ExeDir. Whether that file exists is not checked here.
std::string TMainWindowController::LookupHelpAlias(const std::string& protocol, const std::string& key) const {
    const std::optional<std::string> text = win::ReadFile(ExeDir + "/HELP/HelpFileAliases.als");
    if (!text) return {};
    const config::JsonPtr aliases = config::ParseJson(config::AnsiToUtf8(*text));
    if (!aliases || !cJSON_IsArray(aliases.get())) return {};
    const std::string expected = "qrvplugin-" + protocol + ".chm";
    for (const cJSON* entry = aliases->child; entry; entry = entry->next) {
        const std::string original = TextOf(MemberNoCase(entry, key.c_str()));
        const std::string real = TextOf(MemberNoCase(entry, "RealName"));
        if (original.empty() || real.empty() || !win::TextEqualsNoCase(original, expected)) continue;
        // The first matching entry decides: if its RealName is not a plain file name the search
        // ends empty, and later entries are not tried.
        if (!PlainFileName(real)) return {};
        return ExeDir + "/HELP/" + real;
    }
    return {};
}

std::string TMainWindowController::GetProtocolHelpFile(const std::string& protocol) const {
    const std::string path = ExeDir + "/HELP/qrvplugin-" + protocol + ".chm";
    if (win::FileExists(path)) return path;
    return LookupHelpAlias(protocol, "OriginalName");
}

// Answers with the kind of the file found, -1 for none, or -2 when an aliased file exists. In the
// last case the file has already been passed to ShowChmHelp, so this lookup can open a window. A
// .chm under the protocol's own name beats an alias, and an alias beats the other kinds.
int TMainWindowController::FindPluginHelpFile(const std::string& protocol, bool driver) {
    const std::string base = ExeDir + "/HELP/qrvplugin-" + protocol + (driver ? "-driver" : "-protocol");
    if (win::FileExists(base + ".chm")) return 3;
    const std::string alias = LookupHelpAlias(protocol, driver ? "OriginalNameDriver" : "OriginalNameProtocol");
    if (!alias.empty() && win::FileExists(alias)) {
        ShowChmHelp(alias);
        return -2;
    }
    // The order is the preference: with both .txt and .html present the answer is 0. The numbers
    // must agree with those OpenPluginHtmlHelp turns back into extensions.
    static const std::pair<const char*, int> kinds[] = {{".txt", 0}, {".html", 1}, {".htm", 2}, {".doc", 4},
                                                        {".docx", 5}, {".pdf", 6}, {".rtf", 7}, {".nw", 8}};
    for (const auto& [extension, kind] : kinds)
        if (win::FileExists(base + extension)) return kind;
    return -1;
}

// False covers a missing help port, a viewer that cannot show such files and a topic that failed
// to open.
bool TMainWindowController::ShowChmHelp(const std::string& path) {
    return Ports.Help && Ports.Help->CanShowChm() && Ports.Help->ShowHelpTopic(path);
}

bool TMainWindowController::OpenHtmlViewer(const std::string& pagePath) {
    const std::optional<uint64_t> size = win::FileSize(pagePath);
    // The size is checked before reading, so an oversized page is never loaded. The limit is 64 <<
    // 20, or 67,108,864 bytes, and a file of exactly that size still passes.
    if (!size || *size > kMaxHelpPageBytes) return false;
    const std::optional<std::string> page = win::ReadFile(pagePath);
    if (!page || !Ports.Help) return false;
    return Ports.Help->ShowHtmlPage(kViewerTitle, *page);
}

bool TMainWindowController::OpenPluginHtmlHelp(const std::string& protocol, int kind, bool driver) {
    const std::string base = ExeDir + "/HELP/qrvplugin-" + protocol + (driver ? "-driver" : "-protocol");
    const char* extension = kind == 1 ? ".html" : kind == 2 ? ".htm" : kind == 3 ? ".chm" : kind == 8 ? ".nw" : "";
    if (!*extension) return false;
    const std::string path = base + extension;
    if (!win::FileExists(path)) return false;
    if (kind == 3) return ShowChmHelp(path);
    if (kind != 8) return OpenHtmlViewer(path);
    // A package: its description names the page it opens.
    const std::optional<uint64_t> size = win::FileSize(path);
    // This bounds the packed file held in memory; ZipEntryText applies the same limit again to
    // each entry it reads.
    if (!size || *size > kMaxHelpPageBytes) return false;
    std::optional<std::string> bytes = win::ReadFile(path);
    if (!bytes) return false;
    const std::unique_ptr<config::ZipReader> zip = config::ZipReader::Open(std::move(*bytes));
    if (!zip) return false;
    const std::optional<std::string> package = ZipEntryText(*zip, "package.json");
    const config::JsonPtr description = package ? config::ParseJson(*package) : nullptr;
    // A missing package.json, text that does not parse and a description without main all arrive
    // here as an empty name, so one test covers them.
    const std::string main = TextOf(MemberNoCase(description.get(), "main"));
    if (main.empty()) return false;
    // The page is looked up inside the package by its exact entry name, so a main of
    // "./index.html" does not find an entry called "index.html".
    const std::optional<std::string> page = ZipEntryText(*zip, main);
    if (!page || !Ports.Help) return false;
    return Ports.Help->ShowHtmlPage(kViewerTitle, *page);
}

// True means that a help file was requested, not that it opened, since the result of ShowChmHelp
// is not passed on. With the server running or acStop enabled it returns false before the message
// about the viewer can appear.
bool TMainWindowController::FormHelp(int command) {
    if (Actions.acStop.Enabled() || ServerRunning) return false;
    if (!Ports.Help || !Ports.Help->CanShowChm()) {
        ShowServerMessage(T(kNoHelpViewer));
        return false;
    }
    if (command != 1) return false;
    const config::TreeNode* focused = Config.MainTree.FocusedNode();
    const std::string category = focused ? focused->Properties().Value("Category") : "";
    if (category == "Bus" || category == "Device" || category == "SubDevice" || category == "Group" ||
        category == "Teg") {
        const std::string file = GetProtocolHelpFile(SelectedProtocolName);
        if (!file.empty()) {
            ShowChmHelp(file);
            return true;
        }
    }
    // Reached for Main, for no focused node and for an element whose protocol has neither a file
    // nor an alias.
    ShowChmHelp(ExeDir + "/HELP/plurexopcserver.chm");
    return true;
}

void TMainWindowController::Ribbon1HelpButtonClick() {
    if (!Ports.Help || !Ports.Help->CanShowChm()) return ShowServerMessage(T(kNoHelpViewer));
    ShowChmHelp(ExeDir + "/HELP/brelvanopcserver.chm");
}

void TMainWindowController::acHelpExecute() {
    if (!Ports.Help || !Ports.Help->CanShowChm()) return ShowServerMessage(T(kNoHelpViewer));
    ShowChmHelp(ExeDir + "/HELP/plurexopcserver.chm");
}

void TMainWindowController::ShowPluginDescription(bool driver) {
    const std::string& protocol = SelectedProtocolName;
    // Called once per request, because the lookup may itself open an aliased file.
    const int kind = FindPluginHelpFile(protocol, driver);
    if (kind >= 0) {
        ProcessAppMessages();
        OpenPluginHtmlHelp(protocol, kind, driver);
        return;
    }
    // The driver's aliased file was already handed to the viewer during the lookup, so no
    // catalogue text follows it.
    if (driver && kind == -2) return;
    const std::string text = driver ? App.Catalogue.GetPluginDriverDescription(protocol)
                                    : App.Catalogue.GetPluginProtocolDescription(protocol, true);
    if (Ports.TreeDialogs) Ports.TreeDialogs->ShowTextInHtmlEditor(text);
}

}  // namespace qrv::app
