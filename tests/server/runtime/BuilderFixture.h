/*
 * Lets a test put a tree together from property lines, build it and read back what the builder
 * asked of the serving side. The builder reaches the recorder through Runtime.Serving, and the
 * recorder keeps OPC UA steps as ordered text and the DA items and IEC 104 points as lists. Tests
 * then compare those lists, or set the recorder's fields to steer its answers.
 */
#pragma once
// A configuration tree made in code, the serving side recorded, and a
// runtime context to build it in.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "config/ObjectTree.h"
#include "config/TreeAccess.h"
#include "RuntimeFixture.h"
#include "runtime/RunTimeModelBuilder.h"
#include "runtime/RuntimeContext.h"

namespace qrv::testing {

class RecordingServing : public IServingBindings {
public:
    void StopOpcUaServer() override { Calls.push_back("StopOpcUaServer"); }
    bool WriteOPCUAConfig(const std::string& port) override {
        Calls.push_back("WriteOPCUAConfig " + port);
        // Runs after the call is recorded, so the hook finds it in Calls. An empty std::function
        // would throw if called, hence the check.
        if (OnWriteOPCUAConfig) OnWriteOPCUAConfig();
        return true;
    }
    void InitOPCUATagLists() override { Calls.push_back("InitOPCUATagLists"); }
    int AddOPCUARootFolderNode(const std::string& name, const std::string& comment) override {
        Calls.push_back("root " + name + Described(comment));
        // Root and ordinary folders share one counter starting at 1, so a later "in 1" means the
        // first folder made.
        return ++folders;
    }
    int AddOPCUAFolderNode(int parent, const std::string& name,
                           const std::string& comment) override {
        Calls.push_back("folder " + name + " in " + std::to_string(parent) + Described(comment));
        return ++folders;
    }
    std::string AddOPCUAVariableNode(const TUAVariable& v) override {
        Calls.push_back("variable " + v.NodeIdText + " in " + std::to_string(v.ParentFolder));
        Variables.push_back(v);
        return "ns=1;s=" + v.NodeIdText;
    }
    void FreeOPCUAUpdateLists() override { Calls.push_back("FreeOPCUAUpdateLists"); }
    void ClearIEC104Points() override { Points.clear(); }
    // Accepts every point and answers with its index, 0 for the first after a clear; the error
    // text is left untouched.
    std::optional<uint16_t> AddIEC104Point(const TIEC104Point& point, std::string&) override {
        Points.push_back(point);
        return uint16_t(Points.size() - 1);
    }
    // Stopping drops the items without an entry in Calls, so Items holds just what was added since
    // the last stop.
    void StopOPCDAThread() override { Items.clear(); }
    void AddDAItem(const TDAItem& item) override { Items.push_back(item); }
    bool StartOPCDAThread(std::chrono::milliseconds) override { return Ready; }
    bool RestartOPCDAThread(std::chrono::milliseconds) override {
        Calls.push_back("RestartOPCDAThread");
        return Ready;
    }

    static std::string Described(const std::string& comment) {
        return comment.empty() ? std::string() : ": " + comment;
    }

    std::function<void()> OnWriteOPCUAConfig;
    std::vector<std::string> Calls;
    std::vector<TUAVariable> Variables;
    std::vector<TDAItem> Items;
    std::vector<TIEC104Point> Points;
    int folders = 0;
    // The answer of both DA thread starts; set it to false to play a server that does not come up.
    bool Ready = true;
};

class BuilderTest : public RuntimeTest {
protected:
    BuilderTest() {
        // Runtime keeps a pointer to the member Serving, which is declared before it and so
        // outlives it.
        Runtime.Serving = &Serving;
        Core.Registries.CreateTagRegistry(64);
    }

    config::TreeNode* Add(config::TreeNode* parent, std::initializer_list<std::string> lines) {
        config::TreeNode* node = Tree.AddChild(parent);
        node->Properties() = config::TPropertyList(std::vector<std::string>(lines));
        return node;
    }
    // Makes a root node; extra lines follow the two fixed ones, as project-wide keys.
    config::TreeNode* Main(std::initializer_list<std::string> extra = {}) {
        std::vector<std::string> lines{"Category=Main", "NameInTree=Server"};
        lines.insert(lines.end(), extra);
        config::TreeNode* node = Tree.AddChild(nullptr);
        node->Properties() = config::TPropertyList(lines);
        return node;
    }
    // Collects the items anew each time, so tree edits between two builds count. An empty result
    // means success.
    std::string Build() {
        return TRunTimeModelBuilder(Runtime).BuildRunTimeModel(config::CollectRunTimeItems(Tree));
    }

    config::ObjectTree Tree;
    RecordingServing Serving;
    TRuntimeContext Runtime{Core};
};

}  // namespace qrv::testing
