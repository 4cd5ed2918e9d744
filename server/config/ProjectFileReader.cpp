#include <cstring>
#include <string>

#include "config/JsonDocument.h"
#include "config/ProjectFile.h"
#include "config/ScriptTextCodec.h"
#include "config/StructuredTreeJson.h"
#include "config/SubtreeJson.h"
#include "config/TextCase.h"
#include "config/TreeAccess.h"
#include "config/TreeLevels.h"
#include "config/TreePlacement.h"
#include "config/ZipReader.h"
#include "win/Files.h"

namespace qrv::config {
namespace {

// The check copies kept in File2 and File3.
struct CheckCopies {
    std::string stamp;
    std::string password;
};

class ProjectLoad {
public:
    explicit ProjectLoad(ConfigContext& context) : context_(context) {}

    bool Run(std::string bytes);
    bool Fail(const std::string& detail);

private:
    bool ReadEntries(ZipReader& zip, uint64_t count);
    bool ReadEntry(ZipReader& zip, uint64_t position);
    bool ReadFirstEntry(const std::string& text);
    bool ReadCheckCopy(const std::string& text, uint64_t position);
    bool ReadNodeEntry(const std::string& text);
    void ApplyEditLock();
    void ReportMisplacedElement();

    ConfigContext& context_;
    ObjectTree loaded_;
    CheckCopies copies_;
};

bool ProjectLoad::Fail(const std::string& detail) {
    context_.Window.ForgetSelection();
    context_.Paste = PastePosition{};
    context_.MainTree.Clear();
    context_.Window.ShowMessageBox(
        context_.Translator.TranslateText("Ошибка загрузки конфигурации") + detail);
    return false;
}

// A zero-terminated ANSI text, as the copies were always read.
std::string CopyText(const std::string& bytes) {
    return AnsiToUtf8(std::string_view(bytes.c_str(), std::strlen(bytes.c_str())));
}

bool ProjectLoad::ReadFirstEntry(const std::string& text) {
    JsonPtr json = ParseJson(AnsiToUtf8(text));
    if (!cJSON_IsObject(json.get())) return Fail(" 6");
    BuildTreeFromJson(loaded_, json.get(), nullptr);
    return true;
}

bool ProjectLoad::ReadCheckCopy(const std::string& text, uint64_t position) {
    const std::string copy = CopyText(text);
    if (copy.find("Category") != std::string::npos) return Fail(position == 1 ? " 4" : " 5");
    (position == 1 ? copies_.stamp : copies_.password) = DecodeOptText(copy);
    return true;
}

bool ProjectLoad::ReadNodeEntry(const std::string& text) {
    JsonPtr json = ParseJson(AnsiToUtf8(text));
    if (!cJSON_IsObject(json.get())) return Fail(" 6");
    cJSON* node = json->child;
    while (node && !cJSON_IsObject(node)) node = node->next;
    if (!node) return Fail(" 6");
    PastePosition atEnd;
    JsonToNode(loaded_, loaded_.GetFirst(), node, atEnd);
    return true;
}

bool ProjectLoad::ReadEntry(ZipReader& zip, uint64_t position) {
    ZipEntry entry = zip.ReadCurrent(context_.MaxProjectEntryBytes);
    if (entry.error == ZipReadError::NoMemory) return Fail(" 3");
    if (entry.error != ZipReadError::None) return Fail(" 6");
    if (position == 0) return ReadFirstEntry(entry.data);
    if (position <= 2) return ReadCheckCopy(entry.data, position);
    return ReadNodeEntry(entry.data);
}

bool ProjectLoad::ReadEntries(ZipReader& zip, uint64_t count) {
    if (!zip.GoToFirst()) return Fail(" 6");
    for (uint64_t position = 0; position < count; ++position) {
        if (position > 0 && !zip.GoToNext()) return Fail(" 6");
        if (!ReadEntry(zip, position)) return false;
    }
    return true;
}

void ProjectLoad::ApplyEditLock() {
    const TreeNode* root = context_.MainTree.GetFirst();
    const std::string a = DecodeOptText(GetNodeValue(root, "OPT1"));
    const std::string b = DecodeOptText(GetNodeValue(root, "OPT2"));
    EditLockState& lock = context_.EditLock;
    lock.CfgEditEnabled = false;
    if (TextEquals(a, copies_.stamp) && TextEquals(b, copies_.password)) {
        lock.CfgTampered = false;
        lock.CfgPsw = b;
        lock.CfgPswOn = !TextEquals(b, kNoPasswordMarker);
    } else {
        lock.CfgTampered = true;
        lock.CfgPswOn = true;
    }
    if (lock.CfgPswOn)
        context_.Window.HideEditControls();
    else
        context_.Window.ShowEditControls();
}

bool ProjectLoad::Run(std::string bytes) {
    std::unique_ptr<ZipReader> zip = ZipReader::Open(std::move(bytes));
    if (!zip) return Fail(" 2");
    // Without the first entry and both check copies it is no project file.
    const uint64_t count = zip->Count();
    if (count < 3) return Fail(" 6");
    if (!ReadEntries(*zip, count)) return false;
    zip.reset();
    // Another tool's file may hold no levels, or wrong ones.
    StampLevels(loaded_);
    UpdateItemImages(loaded_);
    context_.Window.ForgetSelection();
    context_.Paste = PastePosition{};  // its nodes are about to be freed
    context_.MainTree.BeginUpdate();
    context_.MainTree.Swap(loaded_);
    context_.MainTree.EndUpdate();
    ApplyEditLock();
    ReportMisplacedElement();
    return true;
}

// A file of another tool may hold elements where the server builds none:
// it is loaded as it lies, so that the user can move or delete them, and
// the first is named; the writer refuses the tree until then.
void ProjectLoad::ReportMisplacedElement() {
    const TreeNode* misplaced = FirstMisplacedElement(context_.MainTree);
    if (!misplaced) return;
    const auto translate = [this](std::string_view text) { return context_.Translator.TranslateText(text); };
    context_.Window.ShowMessageBox(translate("Конфигурация загружена с ошибкой") + ": " +
                                   MisplacedElementText(translate, misplaced));
}

}  // namespace

bool LoadConfigBytes(ConfigContext& context, std::string bytes) {
    return ProjectLoad(context).Run(std::move(bytes));
}

bool LoadConfigFile(ConfigContext& context, const std::string& path) {
    if (!win::FileExists(path)) return ProjectLoad(context).Fail(" 1");
    std::optional<std::string> bytes = win::ReadFile(path);
    if (!bytes) return ProjectLoad(context).Fail(" 2");
    return LoadConfigBytes(context, std::move(*bytes));
}

}  // namespace qrv::config
