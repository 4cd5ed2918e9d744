// New, open, reopen and the three saves of a protocol package.
#include <filesystem>
#include <system_error>

#include "app/DriverConstructor.h"
#include "config/JsonDocument.h"
#include "drivers/TextFold.h"
#include "model/NewProtocolTree.h"
#include "model/NodeKinds.h"
#include "package/ProtocolPackage.h"
#include "package/ProtocolTreeJson.h"
#include "package/TemplatePackage.h"
#include "package/TranslationFile.h"
#include "tree/ProtocolNodeFactories.h"

namespace qrv::drivercraft {
namespace {

// The error_code overload reports trouble as false instead of throwing, so a missing path, an
// unreadable one and a folder all count as no file.
bool FileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

// Joins the tree as JSON, every page line, the node set text and the COM and TCP defaults into one
// text. A tree that cannot be printed adds an empty string instead of failing. Each page line is
// led by its own newline, so splitting "ab" into "a" and "b" changes the image.
std::string DriverConstructor::DocumentImage() const {
    std::string image = config::PrintJson(BuildProtocolTreeJson(document_.Tree).get()).value_or("");
    for (const PageLines& page : document_.Pages)
        for (const std::string& line : page) image += '\n' + line;
    return image + '\n' + nodeSetText_ + '\n' + document_.ConnectionDefaults.GetComDefaultsText() + '\n' +
           document_.ConnectionDefaults.GetTcpDefaultsText();
}

// True means the caller may replace or close the document: nothing was unsaved, the user gave the
// changes up, or the save succeeded. A failed save after Yes returns false, so the work stays
// open.
bool DriverConstructor::MayDropWork() {
    if (!HasUnsavedChanges()) return true;
    switch (services().AskYesNoCancel(Tr("Файл изменен! Сохранить?"))) {
        case QuestionAnswer::Yes: return SaveProtocol();
        case QuestionAnswer::No: return true;
        case QuestionAnswer::Cancel: return false;
    }
    return false;
}

bool DriverConstructor::CloseQuery() { return MayDropWork(); }

void DriverConstructor::NewProtocolCommand() {
    if (MayDropWork()) NewProtocol();
}

// Drops state tied to the outgoing tree. The tree, the pages and the undo history are left to the
// callers.
void DriverConstructor::ResetForNewTree() {
    document_.ConnectionDefaults.ResetConnectionDefaults();
    clipboard_.Reset();
    pasteVisible_ = false;
    topNodesDisabled_ = false;
}

// Asks nothing about unsaved work; NewProtocolCommand does that first, and a failed open lands
// here too. The tree is built before the history starts, so the first recorded state is the
// finished new tree. MarkSaved comes last because the steps above still change the document.
void DriverConstructor::NewProtocol() {
    nodeSetText_ = "1";
    ResetForNewTree();
    ClearProtocolTree(document_.Tree);
    BuildNewProtocolTree(document_.Tree, services());
    ResetDescriptionPages(document_.Pages);
    document_.Undo.InitProtocolUndo(kUndoPlaces);
    RefreshNodeImages(document_.Tree);
    RecordUndo();
    TreeNode* focused = document_.Tree.Tree.FocusedNode();
    SelectAsCurrent(focused);
    ShowNodeProperties(focused);
    MarkSaved();
}

void DriverConstructor::OpenProtocol() {
    if (!dialogs_ || !MayDropWork()) return;
    // The dialog opens in the folder itself, made when the tool has none yet.
    const std::string folder = folders_.DataDir + "/SERVERPLUGINS/TEMPLATES_PCF";
    // The result is ignored: the dialog opens even if the folder could not be made, after the
    // message has been shown.
    ReadyFolder(folder);
    const std::string path = dialogs_->ChooseProtocolFile(folder);
    if (!path.empty()) OpenProtocolFile(path);
}

// The caller must have settled unsaved work through MayDropWork. A path that is no regular file
// leaves the open document alone; past that check the old document is given up, and a load that
// fails or throws ends in a new protocol.
void DriverConstructor::OpenProtocolFile(const std::string& path) {
    if (!FileExists(path)) return;
    ResetForNewTree();
    bool loaded = false;
    try {
        document_.Undo.InitProtocolUndo(kUndoPlaces);
        // Entered before loading, so a file that exists but fails to load is listed as well.
        reopen_.AddToReopenList(path);
        ResetDescriptionPages(document_.Pages);
        // The current text fills the page first; whatever the page holds after the load is read
        // back below.
        document_.Pages[NodeSetText] = {nodeSetText_};
        loaded = LoadProtocolFile(document_, path);
        if (loaded) {
            const PageLines& nodeSet = document_.Pages[NodeSetText];
            // front() on an empty page would be undefined, hence the check.
            nodeSetText_ = nodeSet.empty() ? std::string() : nodeSet.front();
            RefreshNodeImages(document_.Tree);
            RecordUndo();
            TreeNode* protocol = ProtocolNode();
            SelectAsCurrent(protocol);
            ShowNodeProperties(protocol);
            for (TreeNode* n = document_.Tree.Tree.GetFirst(); n; n = document_.Tree.Tree.GetNext(n))
                document_.Tree.Tree.SetExpanded(n, true);
            MarkSaved();
        }
    } catch (...) {
        loaded = false;
    }
    if (!loaded) NewProtocol();
    Timer1Tick();
}

void DriverConstructor::ReopenItemChosen(size_t index) {
    // PathOf uses a checked access that throws, so a bad index is turned away here. The file is
    // tested before MayDropWork, so a stale item raises no question about saving.
    if (index >= ReopenList::kItems) return;
    const std::string path = reopen_.PathOf(index);
    if (FileExists(path) && MayDropWork()) OpenProtocolFile(path);
}

// Takes the name from the first record of the protocol category. It becomes part of file names, so
// separators, dots and control characters are refused with a message: "v1.2" fails, "v12" passes.
// Without a protocol record the result is false, silently, and `name` is untouched.
bool DriverConstructor::PackageName(std::string& name) const {
    const TPropertyList* protocol = nullptr;
    for (const ProtocolNodeRecord* record : document_.Tree.Records)
        if (record->PropertyList.Value("Category") == CategoryProtocol) {
            protocol = &record->PropertyList;
            break;
        }
    if (!protocol) return false;
    name = protocol->Value("Name");
    bool usable = !name.empty();
    // The casts matter where char is signed: a UTF-8 byte such as 0xD0 would be negative, fall
    // below 0x20 and make Cyrillic names unusable.
    for (const char c : name)
        if (c == '/' || c == '\\' || c == '.' || uint8_t(c) < 0x20 || uint8_t(c) == 0x7F) usable = false;
    if (!usable) services().ShowProgramMessage(Tr("Недопустимое имя протокола: ") + "<<" + name + ">>");
    return usable;
}

// Compares text only, at position 0. The added slash keeps neighbours out: with "/srv/data" as
// DataDir, "/srv/data/x" matches and "/srv/database" does not.
bool DriverConstructor::IsOwnFolder(const std::string& folder) const {
    return folder.rfind(folders_.DataDir + "/", 0) == 0;
}

// Makes folders only below DataDir; one elsewhere must exist already. Success is judged by looking
// again, because create_directories also returns false when it had nothing new to create.
bool DriverConstructor::MakeOwnFolder(const std::string& folder) const {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) return true;
    if (!IsOwnFolder(folder)) return false;
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error);
}

bool DriverConstructor::ReadyFolder(const std::string& folder) {
    if (MakeOwnFolder(folder)) return true;
    services().ShowProgramMessage(Tr(IsOwnFolder(folder) ? "Не удалось создать папку" : "Нет папки") + " " + folder);
    return false;
}

// These two pages are derived, so they are refreshed from the node set text and the protocol's
// "Help" just before writing.
void DriverConstructor::PreparePagesForSave() {
    document_.Pages[NodeSetText] = {nodeSetText_};
    TreeNode* protocol = ProtocolNode();
    document_.Pages[ShortDescriptionText] = {protocol ? protocol->Properties().Value("Help") : std::string()};
}

// Returns true only once the package file is written, which MayDropWork relies on before letting
// the document go. The Save button is off meanwhile and comes back on success and on refusal
// alike.
bool DriverConstructor::SaveProtocol() {
    view_.SaveEnabled = false;
    bool saved = false;
    std::string name;
    const std::string folder = folders_.DataDir + "/SERVERPLUGINS/TEMPLATES_PCF/";
    const std::string languages = folders_.DataDir + "/SERVERPLUGINS/INPOUT/";
    // The name is checked first, so a refused name creates no folders.
    if (PackageName(name) && ReadyFolder(folder) && ReadyFolder(languages)) {
        const std::string lower = drivers::ToLowerText(name);
        PreparePagesForSave();
        if (SaveProtocolFile(document_, folder + "qrvplugin-" + lower + ".pcf")) {
            document_.Undo.InitProtocolUndo(kUndoPlaces);
            RecordUndo();
            const std::string templates = folder + "qrvplugin-" + name + ".tim";
            std::error_code ignored;
            // The old template file goes before the new one is written; a missing file is no error
            // here.
            std::filesystem::remove(templates, ignored);
            SaveDynamicTagTemplates(document_, templates);
            // Where the server looks for the package's language file.
            SaveTranslationFile(document_.Tree, languages + "qrvplugin-" + lower + "-" + services().Language() + ".loc");
            MarkSaved();
            saved = true;
        }
    }
    Timer1Tick();
    view_.SaveEnabled = true;
    return saved;
}

// Shared by both work folder saves. Nothing is touched until the user confirms and the name
// passes. ReadyFolder will not create a server folder lying outside DataDir, so that save then
// ends with a message.
void DriverConstructor::SaveIntoWorkFolder(const std::string& folder, const char* question, bool deleteTemplates) {
    view_.SaveAsEnabled = false;
    std::string name;
    if (services().ConfirmMessage(Tr(question)) && PackageName(name) && ReadyFolder(folder)) {
        PreparePagesForSave();
        if (SaveProtocolFile(document_, folder + "qrvplugin-" + name + ".pcf")) {
            document_.Undo.InitProtocolUndo(kUndoPlaces);
            RecordUndo();
            const std::string templates = folder + "qrvplugin-" + name + ".tim";
            if (deleteTemplates) {
                std::error_code ignored;
                std::filesystem::remove(templates, ignored);
            }
            SaveDynamicTagTemplates(document_, templates);
            MarkSaved();
        }
    }
    Timer1Tick();
    view_.SaveAsEnabled = true;
}

void DriverConstructor::SaveProtocolToWorkFolder() {
    SaveIntoWorkFolder(folders_.DataDir + "/SERVERPLUGINS/INPOUT/", "Сохранение в рабочую папку. Вы уверены?", false);
}

void DriverConstructor::SaveToServerWorkFolder() {
    SaveIntoWorkFolder(folders_.ServerDataDir + "/SERVERPLUGINS/INPOUT/",
                       "Сохранение в рабочую папку OPC сервера. Вы уверены?", true);
}

}  // namespace qrv::drivercraft
