/*
 * Turns model lines into a configuration tree for the DA server and into items and attributes for
 * the HDA library, then serves both in the calling process with the fake DA server beside them.
 * Start adds tags to the tree as it reads them, but holds HDA lines back until the library is
 * initialised. Attribute reads then come back through the callback object kept in the state, so
 * Stop has to detach that object before the state is freed.
 */
#include "ComTestServer.h"

#include "FakeDaServer.h"

#include <map>
#include <sstream>

#include "KavroHDAsvr.h"
#include "com/Bstr.h"
#include "com/ClassObjects.h"
#include "com/Guid.h"
#include "config/ObjectTree.h"
#include "config/TreeAccess.h"
#include "core/CoreContext.h"
#include "runtime/DesignTimeModelBuilder.h"
#include "runtime/RuntimeContext.h"
#include "serving/Serving.h"
#include "serving/da/DAServer.h"
#include "win/TextCodec.h"

using namespace qrv;

namespace {

constexpr com::CLSID kHdaClass{0x7C1D2E3F, 0x4A5B, 0x4C6D, {0x8E, 0x9F, 0xA0, 0xB1, 0xC2, 0xD3, 0xE4, 0xF5}};

// Attribute values by item handle and attribute id.
class TAttributeHost : public CDaDEZCallback {
public:
    // Each value stays text beside its variant type, and Fill converts it at every read. A pair
    // that is not in the map is answered with OPC_E_INVALIDATTRID.
    std::map<std::pair<HDAItemHandle, com::DWORD>, std::pair<com::VARTYPE, std::string>> Values;

    com::HRESULT ReadCurrentAttribute(HDAItemHandle item, com::DWORD attribute, com::FILETIME* stamp,
                                      com::VARIANT* value) override {
        auto it = Values.find({item, attribute});
        if (it == Values.end()) return com::OPC_E_INVALIDATTRID;
        *stamp = win::FILETIME{};
        Fill(it->second, value);
        return com::S_OK;
    }
    // The time asked for plays no part: an attribute has the same value at every moment.
    com::HRESULT ReadAttributeAt(HDAItemHandle item, com::DWORD attribute, com::FILETIME, com::VARIANT* value,
                                 com::DWORD) override {
        auto it = Values.find({item, attribute});
        if (it == Values.end()) return com::OPC_E_INVALIDATTRID;
        Fill(it->second, value);
        return com::S_OK;
    }

private:
    // A type without a case here ends as VT_EMPTY and the read still succeeds. For example,
    // {VT_I2, "12"} gives vt VT_I2 and iVal 12.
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

// The order of members matters: Runtime is built from Core, Serving from Runtime, and DA from
// Serving and Identity. Destruction runs in reverse, so each goes before what it was built from.
struct TComTestServer::TState {
    std::unique_ptr<TCoreContext> Core = std::make_unique<TCoreContext>();
    std::unique_ptr<TRuntimeContext> Runtime = std::make_unique<TRuntimeContext>(*Core);
    std::unique_ptr<serving::TServerIdentity> Identity = std::make_unique<serving::TServerIdentity>();
    std::unique_ptr<serving::TServing> Serving = std::make_unique<serving::TServing>(*Runtime);
    std::unique_ptr<serving::TDAServer> DA = std::make_unique<serving::TDAServer>(*Serving, *Identity);
    config::ObjectTree Tree;
    TAttributeHost HdaHost;
    TFakeDaServer Fake;
    bool Started = false;
};

bool TComTestServer::Start(const std::string& dataFolder, const std::vector<std::string>& model) {
    state_ = std::make_unique<TState>();
    TState& s = *state_;
    s.Core->Shell.DataFolder = dataFolder;
    s.Core->Registries.CreateTagRegistry(1 << 17);
    config::TreeNode* root = Add(s.Tree, nullptr, {"Category=Main", "NameInTree=Server"});
    std::map<std::string, config::TreeNode*> devices;
    // Buses and devices share one map, told apart by key: device("N1", "D2") looks up "N1.D2",
    // then "N1" for its bus. A later device("N1", "D3") finds the bus and adds only the device.
    auto device = [&](const std::string& node, const std::string& name) {
        const std::string key = node + "." + name;
        if (devices.count(key)) return devices[key];
        config::TreeNode* bus = nullptr;
        if (devices.count(node))
            bus = devices[node];
        else
            bus = devices[node] = Add(s.Tree, root, {"Category=Bus", "NameInTree=" + node, "TypeNode=TCPIP", "Enabled=true"});
        return devices[key] = Add(s.Tree, bus, {"Category=Device", "NameInTree=" + name, "Enabled=true"});
    };
    auto tag = [&](config::TreeNode* parent, const std::string& name, const std::string& type, const std::string& comment) {
        std::vector<std::string> lines{"Category=Teg", "NameInTree=" + name, "Level=3", "Enabled=true", "Type=" + type};
        if (!comment.empty()) lines.push_back("Comment=" + comment);
        Add(s.Tree, parent, lines);
    };
    com::CLSID hdaClass = kHdaClass;
    std::vector<std::string> hdaLines;
    for (const std::string& line : model) {
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        if (kind == "da") {
            std::string name, type, comment;
            in >> name >> type;
            std::getline(in >> std::ws, comment);
            tag(device("N", "D"), name, type, comment);
        } else if (kind == "dagrid") {
            int nodes = 0, perNode = 0, tags = 0;
            in >> nodes >> perNode >> tags;
            // "dagrid 2 3 4" makes 2 * 3 * 4 = 24 tags, from N1.D1.T1 to N2.D3.T4.
            for (int n = 1; n <= nodes; ++n)
                for (int d = 1; d <= perNode; ++d)
                    for (int t = 1; t <= tags; ++t)
                        tag(device("N" + std::to_string(n), "D" + std::to_string(d)), "T" + std::to_string(t),
                            "double", "");
        } else if (kind == "hdaid") {
            std::string id;
            in >> id;
            if (auto g = com::GuidFromText(id)) hdaClass = *g;
        } else if (kind == "hda" || kind == "hdaattr" || kind == "hdadef") {
            // Held back because an hdaid line may still follow, and InitWtHDAsvr needs the final
            // class.
            hdaLines.push_back(line);
        }
    }
    // Takes the whole model, as it passes over kinds it does not know. If the build below fails,
    // Started is still false and Stop does nothing; the destructor of Fake then ends its serving.
    if (!s.Fake.Start(model)) return false;
    serving::TDAServer::RegisterDAServer(*s.Identity, std::nullopt);
    if (!TDesignTimeModelBuilder(*s.Runtime).BuildDesignTimeModel(config::CollectRunTimeItems(s.Tree)).empty())
        return false;
    s.Started = true;

    InitWtHDAsvr(hdaClass, 100);
    HDAUpdateRegistry(hdaClass, "Kavro.TestHistory.HDA", "Test history", "/usr/bin/true");
    SetHDAServerCallback(&s.HdaHost);
    std::map<std::string, HDAItemHandle> hdaItems;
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
            // The hda line of an item must come before its hdaattr lines, or the lookup yields an
            // empty handle. "hdaattr Boiler 1 3 250" stores {VT_I4, "250"} under Boiler's handle
            // and attribute 1.
            s.HdaHost.Values[{hdaItems[item], attribute}] = {com::VARTYPE(vt), value};
        }
    }

    return true;
}

// Gives -1 before a successful build and after Stop, which keeps "not serving" apart from 0
// clients.
int TComTestServer::DAClientCount() const { return state_ && state_->Started ? state_->DA->GetDAClientCount() : -1; }

// Can be called again, as Started is cleared at the end. The HDA servers go before their callback
// is cleared, and the callback is cleared while HdaHost still exists.
void TComTestServer::Stop() {
    if (!state_ || !state_->Started) return;
    state_->Fake.Stop();
    state_->DA->StopOPCDAThread();
    RemoveAllHDAServers();
    SetHDAServerCallback(nullptr);
    state_->Started = false;
}

TComTestServer::TComTestServer() = default;

TComTestServer::~TComTestServer() { Stop(); }
