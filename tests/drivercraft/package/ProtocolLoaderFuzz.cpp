// Feeds the tool's package reader with arbitrary archives, and with
// arbitrary entries inside a well-formed archive so that the tree building
// and the defaults are reached. Every input must end in a loaded package or
// a refusal that leaves the document as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "config/ZipWriter.h"
#include "model/NewProtocolTree.h"
#include "package/ProtocolPackage.h"

namespace {

using namespace qrv::drivercraft;

// The input cut at 0x1E bytes becomes the entries, in package order.
std::string ArchiveOfEntries(const std::string& data) {
    std::unique_ptr<qrv::config::ZipWriter> zip = qrv::config::ZipWriter::CreateInMemory();
    size_t start = 0;
    for (int number = 0; start <= data.size() && number < 11; ++number) {
        size_t end = data.find('\x1E', start);
        if (end == std::string::npos) end = data.size();
        zip->AddEntry("Entry" + std::to_string(number), data.substr(start, end - start));
        start = end + 1;
    }
    zip->Close();
    return zip->TakeBytes();
}

std::vector<std::vector<std::string>> Lines(const ProtocolDocument& document) {
    std::vector<std::vector<std::string>> lines;
    const auto& tree = document.Tree.Tree;
    for (const TreeNode* n = tree.GetFirst(); n; n = tree.GetNext(n)) lines.push_back(n->Properties().Lines());
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    ProtocolDocument document(ProgramServices{});
    document.MaxPackageEntryBytes = 1 << 20;
    BuildNewProtocolTree(document.Tree, document.Services);
    ResetDescriptionPages(document.Pages);
    const auto lines = Lines(document);
    const PackageTexts pages = document.Pages;
    const std::string com = document.ConnectionDefaults.GetComDefaultsText();
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool loaded = LoadProtocolBytes(document, data[0] & 1 ? rest : ArchiveOfEntries(rest));
    if (!loaded && (Lines(document) != lines || document.Pages != pages ||
                    document.ConnectionDefaults.GetComDefaultsText() != com))
        __builtin_trap();
    if (loaded && document.Tree.Records.size() != size_t(document.Tree.Tree.TotalCount())) __builtin_trap();
    return 0;
}
