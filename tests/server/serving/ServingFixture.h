#pragma once
// A run-time model built from a tree made in code, served by a real
// TServing with its OPC DA side over the kit, its key store in the test's own data folder, the
// other interfaces recorded, and in-process DA clients through
// CoCreateInstanceEx.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "com/ClassObjects.h"
#include "config/ObjectTree.h"
#include "config/TreeAccess.h"
#include "core/CommNode.h"
#include "core/Commands.h"
#include "core/CoreContext.h"
#include "core/Modbus.h"
#include "core/Teg.h"
#include "core/ZaprosFT.h"
#include "runtime/DesignTimeModelBuilder.h"
#include "runtime/RunTimeModelBuilder.h"
#include "runtime/RuntimeContext.h"
#include "serving/Serving.h"
#include "serving/da/DAServer.h"
#include "support/DaClient.h"
#include "support/DataFolder.h"
#include "support/ProgramDataFolder.h"
#include "win/TextCodec.h"

namespace qrv::serving::testing {

// The calls a pass makes of OPC UA, IEC 104 and MQTT, as text.
class TRecordingOutputs : public IOPCUAOutputs, public IIEC104Outputs, public IMQTTOutputs {
public:
    void BeginOPCUAUpdate() override {}
    int32_t WriteTagToOPCUA(int32_t handle, const std::string& node, const std::string& value, int32_t quality,
                            uint32_t, uint32_t) override {
        Note("UA " + node + "=" + value + " q" + std::to_string(quality) + " h" + std::to_string(handle));
        return 7;
    }
    void PushIEC104Value(uint16_t point, const std::string& value, uint16_t, const win::FILETIME&,
                         const std::string&) override {
        Note("IEC " + std::to_string(point) + "=" + value);
    }
    void FlushIEC104Queue() override { Note("IEC flush"); }
    void PublishTagToMQTT(TTeg&, const std::string& value, const std::string& quality,
                          const std::string&) override {
        Note("MQTT " + value + " " + quality);
    }
    void CheckMQTTConnection() override { Note("MQTT check"); }
    std::vector<std::string> Take() {
        std::lock_guard lock(mutex_);
        return std::exchange(calls_, {});
    }

private:
    void Note(const std::string& call) {
        std::lock_guard lock(mutex_);
        calls_.push_back(call);
    }
    std::mutex mutex_;
    std::vector<std::string> calls_;
};

class ServingTest : public ::testing::Test {
protected:
    ServingTest() {
        Core.Shell.DataFolder = Data.Path();
        Core.Registries.CreateTagRegistry(1024);
        EXPECT_EQ(com::CoInitializeEx(nullptr, com::COINIT_MULTITHREADED), com::S_OK);
    }
    ~ServingTest() override {
        Clients.clear();
        DA.StopOPCDAThread();
        for (auto& thread : Threads) thread.reset();
        com::CoUninitialize();
    }

    config::TreeNode* Add(config::TreeNode* parent, std::vector<std::string> lines) {
        config::TreeNode* node = Tree.AddChild(parent);
        node->Properties() = config::TPropertyList(lines);
        return node;
    }
    config::TreeNode* Device(std::vector<std::string> mainExtra = {}) {
        std::vector<std::string> main{"Category=Main", "NameInTree=Server"};
        main.insert(main.end(), mainExtra.begin(), mainExtra.end());
        config::TreeNode* root = Add(nullptr, main);
        config::TreeNode* node = Add(root, {"Category=Bus", "NameInTree=N", "TypeNode=TCPIP", "Enabled=true"});
        return Add(node, {"Category=Device", "NameInTree=D", "Enabled=true"});
    }
    void Tag(config::TreeNode* device, const std::string& name, const std::string& type,
             std::vector<std::string> extra = {}) {
        std::vector<std::string> lines{"Category=Teg", "NameInTree=" + name, "Level=3", "Enabled=true",
                                       "Type=" + type};
        lines.insert(lines.end(), extra.begin(), extra.end());
        Add(device, lines);
    }
    // A run-time build, with a (not started) node thread so writes queue.
    void BuildRun() {
        ASSERT_EQ(TRunTimeModelBuilder(Runtime).BuildRunTimeModel(config::CollectRunTimeItems(Tree)), "");
        for (auto& node : Runtime.Model->Nodes) Threads.push_back(std::make_unique<TCommands>(Core, 0, node.get()));
    }
    // Every side of a pass recorded by one fake.
    void SetOutputs(TRecordingOutputs& outputs) {
        Serving.SetOPCUASide(nullptr, &outputs);
        Serving.SetIEC104Side(nullptr, &outputs);
        Serving.SetMQTTSide(&outputs);
    }
    void BuildDesign() {
        ASSERT_EQ(TDesignTimeModelBuilder(Runtime).BuildDesignTimeModel(config::CollectRunTimeItems(Tree)), "");
    }

    TTeg* TagOf(const std::string& name) { return Core.Registries.FindTagByName("N.D." + name); }
    _ZaprosFT& Record(const std::string& name) { return *TagOf(name)->RequestRecord; }
    void Distribute(const std::vector<std::string>& names, bool outOfService = false) {
        std::vector<_ZaprosFT*> records;
        for (const auto& name : names) records.push_back(&Record(name));
        Serving.DistributeTagValues(nullptr, records, outOfService);
    }
    const std::string& ViewLine(const std::string& name) {
        return Runtime.Lists.RunTimeTagList[size_t(TagOf(name)->ViewIndex)].Text;
    }
    std::vector<std::string> Queued() {
        std::vector<std::string> texts;
        for (auto& thread : Threads)
            for (const TWriteEntry& entry : thread->IncomingWrites)
                texts.push_back(win::Utf16ToUtf8(entry.Tag->FullName) + "=" + entry.ValueText);
        return texts;
    }

    // A new client of the registered class object; null when refused.
    datest::TDaClient* Connect() {
        com::MULTI_QI result;
        result.pIID = &com::IID_IUnknown;
        LastConnect = com::CoCreateInstanceEx(Identity.DAServer().ClassId, nullptr, com::CLSCTX_LOCAL_SERVER,
                                              nullptr, 1, &result);
        if (com::FAILED(LastConnect)) return nullptr;
        Clients.push_back(std::make_unique<datest::TDaClient>(result.pItf));
        return Clients.back().get();
    }

    TProgramDataFolder ProgramData;
    TDataFolder Data;
    TCoreContext Core;
    TRuntimeContext Runtime{Core};
    TServerIdentity Identity;
    TServing Serving{Runtime};
    TDAServer DA{Serving, Identity};
    config::ObjectTree Tree;
    std::vector<std::unique_ptr<TCommands>> Threads;
    std::vector<std::unique_ptr<datest::TDaClient>> Clients;
    com::HRESULT LastConnect = com::S_OK;
};

}  // namespace qrv::serving::testing
