// A host process for tests of COM between processes: our DA server over a
// model read from a file, and the OPC HDA library serving items of the
// same file, both registered in the key store of PROGRAMDATA and served
// through their sockets. Writes "<folder>/ready" once serving and its DA
// client count to "<folder>/count" while it runs; SIGTERM ends it in
// order (class objects revoked, sockets gone).
//
// com_test_host <folder> <model> [--peer-uid N] [--group NAME:GID:MEMBER,...]
// Model lines: "da <name> <type> [comment]", "hda <item>",
// "hdadef <attribute> <vt> <name>", "hdaattr <item> <attribute> <vt> <value>",
// "hdaid <CLSID>" (the HDA
// class, when not the default).
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "KavroHDAsvr.h"
#include "com/Bstr.h"
#include "com/ClassObjects.h"
#include "com/Guid.h"
#include "com/Transport.h"
#include "config/ObjectTree.h"
#include "config/TreeAccess.h"
#include "core/CoreContext.h"
#include "runtime/DesignTimeModelBuilder.h"
#include "runtime/RuntimeContext.h"
#include "serving/Serving.h"
#include "win/TextCodec.h"

using namespace qrv;

namespace {

std::atomic<bool> stopping{false};

constexpr com::CLSID kHdaClass{0x7C1D2E3F, 0x4A5B, 0x4C6D, {0x8E, 0x9F, 0xA0, 0xB1, 0xC2, 0xD3, 0xE4, 0xF5}};

// Attribute values by item handle and attribute id.
class TAttributeHost : public CDaDEZCallback {
public:
    std::map<std::pair<HDAItemHandle, com::DWORD>, std::pair<com::VARTYPE, std::string>> Values;

    com::HRESULT ReadCurrentAttribute(HDAItemHandle item, com::DWORD attribute, com::FILETIME* stamp,
                                      com::VARIANT* value) override {
        auto it = Values.find({item, attribute});
        if (it == Values.end()) return com::OPC_E_INVALIDATTRID;
        *stamp = win::FILETIME{};
        Fill(it->second, value);
        return com::S_OK;
    }
    com::HRESULT ReadAttributeAt(HDAItemHandle item, com::DWORD attribute, com::FILETIME, com::VARIANT* value,
                                 com::DWORD) override {
        auto it = Values.find({item, attribute});
        if (it == Values.end()) return com::OPC_E_INVALIDATTRID;
        Fill(it->second, value);
        return com::S_OK;
    }

private:
    static void Fill(const std::pair<com::VARTYPE, std::string>& v, com::VARIANT* value) {
        value->vt = v.first;
        switch (v.first) {
            case com::VT_I2: value->iVal = int16_t(std::stoi(v.second)); break;
            case com::VT_I4: value->lVal = std::stoi(v.second); break;
            case com::VT_R8: value->dblVal = std::stod(v.second); break;
            case com::VT_BSTR: value->bstrVal = com::SysAllocString(win::Utf8ToUtf16(v.second)); break;
            default: value->vt = com::VT_EMPTY;
        }
    }
};

config::TreeNode* Add(config::ObjectTree& tree, config::TreeNode* parent, std::vector<std::string> lines) {
    config::TreeNode* node = tree.AddChild(parent);
    node->Properties() = config::TPropertyList(lines);
    return node;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::string folder = argv[1];
    std::optional<uid_t> peerUid;
    std::optional<com::transport::TGroupEntry> group;
    std::string groupName;
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string option = argv[i], value = argv[i + 1];
        if (option == "--peer-uid") peerUid = uid_t(std::stoul(value));
        if (option == "--group") {
            std::istringstream in(value);
            std::string gid, members, member;
            std::getline(in, groupName, ':');
            std::getline(in, gid, ':');
            std::getline(in, members);
            group = com::transport::TGroupEntry{gid_t(std::stoul(gid)), {}};
            std::istringstream list(members);
            while (std::getline(list, member, ',')) group->Members.push_back(member);
        }
    }
    if (peerUid)
        com::transport::SetPeerCredentialsForTests([uid = *peerUid](const com::transport::TPeerCredentials& kernel) {
            return com::transport::TPeerCredentials{kernel.Pid, uid, gid_t(uid)};
        });
    if (group)
        com::transport::SetAccountDatabaseForTests(
            {[name = groupName, g = *group](const std::string& asked) -> std::optional<com::transport::TGroupEntry> {
                 if (asked == name) return g;
                 return std::nullopt;
             },
             [](uid_t uid) -> std::optional<std::pair<std::string, gid_t>> {
                 return std::make_pair("user" + std::to_string(uid), gid_t(uid));
             }});

    signal(SIGTERM, [](int) { stopping = true; });
    signal(SIGPIPE, SIG_IGN);
    com::CoInitializeEx(nullptr, com::COINIT_MULTITHREADED);

    // The DA server over the model's tags.
    auto core = std::make_unique<TCoreContext>();
    core->Shell.DataFolder = folder;
    core->Registries.CreateTagRegistry(1024);
    auto runtime = std::make_unique<TRuntimeContext>(*core);
    auto identity = std::make_unique<serving::TServerIdentity>();
    auto serving = std::make_unique<serving::TServing>(*runtime, *identity);
    config::ObjectTree tree;
    config::TreeNode* root = Add(tree, nullptr, {"Category=Main", "NameInTree=Server"});
    config::TreeNode* bus = Add(tree, root, {"Category=Bus", "NameInTree=N", "TypeNode=TCPIP", "Enabled=true"});
    config::TreeNode* device = Add(tree, bus, {"Category=Device", "NameInTree=D", "Enabled=true"});

    TAttributeHost hdaHost;
    std::map<std::string, HDAItemHandle> hdaItems;
    com::CLSID hdaClass = kHdaClass;
    std::vector<std::string> hdaLines;
    std::ifstream model(argv[2]);
    for (std::string line; std::getline(model, line);) {
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        if (kind == "da") {
            std::string name, type, comment;
            in >> name >> type;
            std::getline(in >> std::ws, comment);
            std::vector<std::string> lines{"Category=Teg", "NameInTree=" + name, "Level=3", "Enabled=true",
                                           "Type=" + type};
            if (!comment.empty()) lines.push_back("Comment=" + comment);
            Add(tree, device, lines);
        } else if (kind == "hdaid") {
            std::string id;
            in >> id;
            if (auto g = com::GuidFromText(id)) hdaClass = *g;
        } else if (kind == "hda" || kind == "hdaattr" || kind == "hdadef") {
            hdaLines.push_back(line);
        }
    }
    serving->RegisterDAServer(std::nullopt);
    if (!TDesignTimeModelBuilder(*runtime).BuildDesignTimeModel(config::CollectRunTimeItems(tree)).empty()) return 3;

    // The HDA library over the model's items.
    InitWtHDAsvr(hdaClass, 100);
    HDAUpdateRegistry(hdaClass, "Kavro.TestHistory.HDA", "Test history", "/usr/bin/true");
    SetHDAServerCallback(&hdaHost);
    for (const std::string& line : hdaLines) {
        std::istringstream in(line);
        std::string kind, item;
        in >> kind >> item;
        if (kind == "hdadef") {
            // "hdadef <id> <vt> <name>": item is the id here.
            int vt;
            std::string name;
            in >> vt;
            std::getline(in >> std::ws, name);
            DefineHDAAttribute(com::DWORD(std::stoul(item)), name.c_str(), "", com::VARTYPE(vt), 0);
        } else if (kind == "hda") {
            hdaItems[item] = DefineHDAItem(item.c_str());
        } else {
            com::DWORD attribute;
            int vt;
            std::string value;
            in >> attribute >> vt;
            std::getline(in >> std::ws, value);
            hdaHost.Values[{hdaItems[item], attribute}] = {com::VARTYPE(vt), value};
        }
    }

    std::ofstream(folder + "/ready") << getpid() << "\n";
    int lastCount = -1;
    while (!stopping) {
        const int count = serving->GetDAClientCount();
        if (count != lastCount) {
            std::ofstream(folder + "/count.new") << count << "\n";
            std::rename((folder + "/count.new").c_str(), (folder + "/count").c_str());
            lastCount = count;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    serving->StopOPCDAThread();
    RemoveAllHDAServers();
    return 0;
}
