/*
 * Writes one element with its subtree to a file and reads such a file back into the tree. Export
 * turns the nodes into JSON, then into ANSI text with CR LF line ends, and puts it in place
 * through FileReplacement. Import and the query functions share ReadExportFile, which decodes and
 * parses the file and finds its element; each call reads the file anew. Import finishes its checks
 * on the parsed JSON before it touches the tree, and the two refusal functions word the placement
 * and child-count checks for the user.
 */
#include "config/ExportFile.h"

#include "config/FileReplacement.h"
#include "config/JsonDocument.h"
#include "config/SubtreeJson.h"
#include "config/TreeLevels.h"
#include "config/TreePlacement.h"
#include "win/Files.h"
#include "win/TextCodec.h"

namespace qrv::config {
namespace {

constexpr mode_t kNewExportMode = 0600;

// Ends the last line too: "a\nb" becomes "a\r\nb\r\n", and an empty text becomes one line break. A
// text that already ends in "\n" gets an empty line after it, since the loop also runs with start
// equal to the size.
std::string WithCrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16 + 2);
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find('\n', start);
        const size_t stop = end == std::string::npos ? text.size() : end;
        out.append(text, start, stop - start);
        out += "\r\n";
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

bool ExportElement(const std::string& path, const TreeNode* node) {
    JsonPtr root = MakeJsonObject();
    if (!root) return false;
    AppendNodeJson(node, root.get());
    std::optional<std::string> text = PrintJson(root.get());
    if (!text) return false;
    root.reset();
    std::optional<FileReplacement> file = FileReplacement::Begin(path, ".export", kNewExportMode);
    // The chain stops at the first failure, so Commit is reached only after the whole text was
    // written.
    return file && file->Write(Utf8ToAnsi(WithCrLf(*text))) && file->Commit();
}

std::u16string Utf16Units(std::string_view bytes, bool bigEndian) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    // An odd last byte is dropped. Big-endian bytes 04 10 give lo 0x10 and hi 0x04, hence the unit
    // 0x0410.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto lo = static_cast<unsigned char>(bytes[bigEndian ? i + 1 : i]);
        const auto hi = static_cast<unsigned char>(bytes[bigEndian ? i : i + 1]);
        units += char16_t(lo | (hi << 8));
    }
    return units;
}

// A byte-order mark selects UTF-8 or UTF-16; otherwise the text is ANSI.
std::string DecodeExportText(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return std::string(bytes.substr(3));
    if (bytes.substr(0, 2) == "\xFF\xFE") return win::Utf16ToUtf8(Utf16Units(bytes.substr(2), false));
    if (bytes.substr(0, 2) == "\xFE\xFF") return win::Utf16ToUtf8(Utf16Units(bytes.substr(2), true));
    return AnsiToUtf8(bytes);
}

// The parsed file and its element object, when the file holds one.
struct ExportContent {
    JsonPtr root;
    // Points into root, so it must not be used after root is gone.
    cJSON* element = nullptr;
};

ExportContent ReadExportFile(const std::string& path) {
    ExportContent content;
    std::optional<std::string> bytes = win::ReadFile(path);
    if (!bytes) return content;
    content.root = ParseJson(DecodeExportText(*bytes));
    // A failed parse leaves root null, which cJSON_IsObject answers with false, so broken text
    // ends here as well.
    if (!cJSON_IsObject(content.root.get())) return content;
    // The first member is taken whatever its key is; an empty object does not count as an element.
    cJSON* first = content.root->child;
    if (cJSON_IsObject(first) && first->child) content.element = first;
    return content;
}

// Pairs with BeginUpdate: its destructor calls EndUpdate on each way out of the scope, an
// exception included.
struct TTreeUpdateEnd {
    ObjectTree& tree;
    ~TTreeUpdateEnd() { tree.EndUpdate(); }
};

// cJSON_GetObjectItem ignores the letter case of the key; the value is compared exactly by the
// import.
std::string CategoryOf(const cJSON* element) { return JsonStringValue(cJSON_GetObjectItem(element, "Category")); }

// Only an element of the file's own kind, and only where its subtree may
// stand: a device under the server or a server under a node would make a
// tree no part of the program expects.
bool ImportElement(const std::string& path, ObjectTree& tree, TreeNode* target, PastePosition& paste,
                   const char* category) {
    ExportContent content = ReadExportFile(path);
    if (!content.element || CategoryOf(content.element) != category) return false;
    const auto untranslated = [](std::string_view text) { return std::string(text); };
    if (!SubtreePlacementRefusal(untranslated, target, content.element).empty()) return false;
    if (FirstJsonElementOverChildLimit(content.element)) return false;
    // Here true means refusal. The new name goes into the parsed JSON, not into the tree, so this
    // must come before FillNodeFromJson reads it.
    if (MakeJsonNameUnique(tree, target, content.element)) return false;
    // One announcement of the change for the whole element, not one per
    // node: a view that rebuilds itself on each would make a large file
    // cost the square of its size.
    tree.BeginUpdate();
    const TTreeUpdateEnd end{tree};
    TreeNode* node = tree.AddChild(target);
    // Kept when already set, so several imports with one PastePosition remember the first node of
    // them all.
    if (!paste.FirstPastedNode) paste.FirstPastedNode = node;
    // The children go below the new node whatever anchor a caller left set.
    PastePosition below;
    below.FirstPastedNode = node;
    FillNodeFromJson(tree, node, content.element, below);
    StampLevels(node);
    return true;
}

}  // namespace

bool ExportNodeFile(const std::string& path, const TreeNode* node) {
    return ExportElement(path, node);
}

bool ExportDeviceFile(const std::string& path, const TreeNode* device) {
    return ExportElement(path, device);
}

bool ImportNodeFile(const std::string& path, ObjectTree& tree, TreeNode* target,
                    PastePosition& paste) {
    return ImportElement(path, tree, target, paste, "Bus");
}

bool ImportDeviceFile(const std::string& path, ObjectTree& tree, TreeNode* target,
                      PastePosition& paste) {
    return ImportElement(path, tree, target, paste, "Device");
}

std::string ExportFilePlacementRefusal(const std::string& path, const TreeNode* target,
                                       const TranslateFunction& translate) {
    const ExportContent content = ReadExportFile(path);
    return content.element ? SubtreePlacementRefusal(translate, target, content.element) : std::string();
}

std::string ExportFileChildrenRefusal(const std::string& path, const TranslateFunction& translate) {
    const ExportContent content = ReadExportFile(path);
    // The pointer leads into content, which therefore has to live until the name has been read
    // below.
    const cJSON* full = content.element ? FirstJsonElementOverChildLimit(content.element) : nullptr;
    if (!full) return {};
    return translate("Допустимо не более 10000 обьектов на этом уровне") + ": " +
           JsonStringValue(cJSON_GetObjectItemCaseSensitive(full, "NameInTree"));
}

std::string ReadDeviceFileProtocol(const std::string& path) {
    ExportContent content = ReadExportFile(path);
    if (!content.element) return std::string();
    return JsonStringValue(cJSON_GetObjectItem(content.element, "SubTypeDevice"));
}

std::optional<std::string> ReadExportFileCategory(const std::string& path) {
    ExportContent content = ReadExportFile(path);
    if (!content.element) return std::nullopt;
    return CategoryOf(content.element);
}

}  // namespace qrv::config
