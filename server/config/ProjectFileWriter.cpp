#include <string>

#include "config/FileReplacement.h"
#include "config/JsonDocument.h"
#include "config/ProjectFile.h"
#include "config/ScriptTextCodec.h"
#include "config/StructuredTreeJson.h"
#include "config/SubtreeJson.h"
#include "config/TreeAccess.h"
#include "config/TreePlacement.h"
#include "config/ZipWriter.h"
#include "win/Time.h"

namespace qrv::config {
namespace {

constexpr mode_t kNewProjectMode = 0600;

class ProjectSave {
public:
    explicit ProjectSave(ConfigContext& context) : context_(context) {}

    bool Run(const std::string& path);

private:
    bool Fail(const std::string& detail) {
        context_.Window.ShowMessageBox(
            context_.Translator.TranslateText("Ошибка сохранения конфигурации") + detail);
        return false;
    }
    bool WriteNodeEntries(ZipWriter& zip, const TreeNode* firstNode);
    bool WriteStamped(const std::string& path, const TreeNode& serverRoot, const std::string& stamp,
                      const std::string& password);
    bool CheckPlacement();

    ConfigContext& context_;
};

bool DeeperThanFileHolds(const ObjectTree& tree) {
    for (const TreeNode* n = tree.GetFirst(); n; n = tree.GetNext(n))
        if (n->Level() >= kMaxTreeDepth) return true;
    return false;
}

// A project the server could not build is not written.
bool ProjectSave::CheckPlacement() {
    if (const TreeNode* misplaced = FirstMisplacedElement(context_.MainTree))
        return Fail(": " + MisplacedElementText(
                               [this](std::string_view text) { return context_.Translator.TranslateText(text); },
                               misplaced));
    if (DeeperThanFileHolds(context_.MainTree))
        return Fail(" " + context_.Translator.TranslateText("дерево глубже") + " " + std::to_string(kMaxTreeDepth));
    return true;
}

std::optional<std::string> PrintAnsi(const cJSON* json) {
    std::optional<std::string> text = PrintJson(json);
    if (!text) return std::nullopt;
    return Utf8ToAnsi(*text);
}

bool ProjectSave::WriteNodeEntries(ZipWriter& zip, const TreeNode* firstNode) {
    int number = 4;
    for (const TreeNode* node = firstNode->NextSibling(); node; node = node->NextSibling()) {
        const std::string name = "File" + std::to_string(number++);
        JsonPtr object = MakeJsonObject();
        if (!object) return Fail(" root = NULL " + name);
        AppendProjectNodeJson(node, object.get());
        std::optional<std::string> text = PrintAnsi(object.get());
        if (!text) return Fail(" out = NULL " + name);
        object.reset();
        if (!zip.AddEntry(name, *text)) return Fail(" write error " + name);
        context_.Window.ProcessAppMessages();
    }
    return true;
}

bool ProjectSave::Run(const std::string& path) {
    const std::string stamp = EncodeOptText(std::to_string(win::GetTickCount()));
    TreeNode* serverRoot = context_.MainTree.GetFirst();
    if (!serverRoot) return Fail("VT->GetFirstChild 1 = NULL ");
    if (!CheckPlacement()) return false;
    if (!serverRoot->FirstChild()) return Fail("VT->GetFirstChild 2 = NULL ");
    const std::string password = EncodeOptText(context_.EditLock.CfgPsw);
    // The stamps are those of a file written: a save that fails leaves the
    // Server element as it was, so the project counts as changed no more
    // than before.
    const TPropertyList unstamped = serverRoot->Properties();
    serverRoot->Properties().SetValue("OPT1", stamp);
    serverRoot->Properties().SetValue("OPT2", password);
    if (WriteStamped(path, *serverRoot, stamp, password)) return true;
    serverRoot->Properties() = unstamped;
    return false;
}

bool ProjectSave::WriteStamped(const std::string& path, const TreeNode& serverRoot, const std::string& stamp,
                               const std::string& password) {
    JsonPtr root = MakeJsonObject();
    if (!root) return Fail(" root = NULL");
    AppendProjectElementPairs(&serverRoot, root.get());
    const TreeNode* firstNode = serverRoot.FirstChild();
    AppendProjectNodeJson(firstNode, root.get());
    std::optional<std::string> file1 = PrintAnsi(root.get());
    if (!file1) return Fail(" FILE1 out = NULL ");
    root.reset();

    std::optional<FileReplacement> replacement =
        FileReplacement::Begin(path, "__saveconfigqxp__", kNewProjectMode);
    if (!replacement) return Fail("hz = NULL");
    std::unique_ptr<ZipWriter> zip = ZipWriter::CreateFile(replacement->TempPath());
    if (!zip) return Fail("hz = NULL");
    if (!zip->AddEntry("File1", *file1)) return Fail(" write error File1");
    file1.reset();
    if (!zip->AddEntry("File2", stamp)) return Fail(" write error File2");
    if (!zip->AddEntry("File3", password)) return Fail(" write error File3");
    if (!WriteNodeEntries(*zip, firstNode)) return false;
    if (!zip->Close()) return Fail(" close error");
    if (!replacement->Commit()) return Fail(" rename error");
    return true;
}

}  // namespace

bool SaveConfigFile(ConfigContext& context, const std::string& path) {
    return ProjectSave(context).Run(path);
}

}  // namespace qrv::config
