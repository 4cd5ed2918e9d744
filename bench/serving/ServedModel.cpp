/*
 * Builds the model in memory: Build writes a configuration tree as property lines, has the
 * run-time model made from it and collects the tag records. PluginDevice then works on the device
 * Build made, so it comes second and gives null before that. The folder is made ahead of the
 * model's other members, and Build gives up at once when it has no path.
 */
#include "ServedModel.h"

#include <stdlib.h>

#include <filesystem>

#include "config/ObjectTree.h"
#include "config/TreeAccess.h"
#include "core/CommNode.h"
#include "runtime/RunTimeModelBuilder.h"

namespace qrv::bench {

namespace {

void Fill(config::TreeNode* node, std::vector<std::string> lines) {
    node->Properties() = config::TPropertyList(std::move(lines));
}

}  // namespace

TBenchFolder::TBenchFolder() {
    // Below TMPDIR when set: a feed server started as a peer then keeps its
    // data in the peer's state folder, which goes with the peer even when
    // the server is ended by a signal.
    std::string pattern = (std::filesystem::temp_directory_path() / "qrvbench.XXXXXX").string();
    // mkdtemp replaces the X's in place, hence the writable buffer; on failure path_ stays empty
    // and PROGRAMDATA is left as it was.
    if (!mkdtemp(pattern.data())) return;
    path_ = pattern;
    setenv("PROGRAMDATA", path_.c_str(), 1);
}

TBenchFolder::~TBenchFolder() {
    // With an error code a failed removal does not throw out of the destructor. TServedModel
    // declares its folder first, so this runs after its other members are gone.
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

bool TServedModel::Build(int tags, const std::string& type, const std::vector<std::string>& mainLines,
                         const TTagLines& tagLines) {
    if (Folder.Path().empty()) return false;
    Core.Shell.DataFolder = Folder.Path();
    Core.Registries.CreateTagRegistry(uint32_t(tags));
    config::ObjectTree tree;
    auto* main = tree.AddChild(nullptr);
    std::vector<std::string> lines{"Category=Main", "NameInTree=Server"};
    lines.insert(lines.end(), mainLines.begin(), mainLines.end());
    Fill(main, lines);
    auto* node = tree.AddChild(main);
    Fill(node, {"Category=Bus", "NameInTree=N", "TypeNode=TCPIP", "Enabled=true"});
    auto* device = tree.AddChild(node);
    Fill(device, {"Category=Device", "NameInTree=D", "Enabled=true"});
    for (int t = 0; t < tags; ++t) {
        std::vector<std::string> tag{"Category=Teg", "NameInTree=T" + std::to_string(t), "Level=3", "Enabled=true",
                                     "Type=" + type};
        if (tagLines) {
            // The extra lines follow the five fixed ones.
            const auto extra = tagLines(t);
            tag.insert(tag.end(), extra.begin(), extra.end());
        }
        Fill(tree.AddChild(device), tag);
    }
    // An empty result means the build succeeded.
    if (!TRunTimeModelBuilder(Runtime).BuildRunTimeModel(config::CollectRunTimeItems(tree)).empty()) return false;
    for (const auto& binding : Runtime.Lists.Bindings) Records.push_back(binding.Record);
    return true;
}

TDevice* TServedModel::PluginDevice() {
    if (!Runtime.Model || Runtime.Model->Nodes.empty()) return nullptr;
    // Index 0 suffices, as Build makes one node with one device.
    auto* device = dynamic_cast<TDevice*>(Runtime.Model->Nodes[0]->Devices[0].get());
    if (!device) return nullptr;
    device->IsPlugin = true;
    device->SetupPlugin("", nullptr);
    device->RegisterTags();
    return device;
}

}  // namespace qrv::bench
