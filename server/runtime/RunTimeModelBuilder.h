#pragma once
// TRunTimeModelBuilder: turns the records of the configuration tree, in
// tree order, into the run-time model of the context in one pass: the Main
// settings, nodes, devices, subdevices and tags with their settings and
// scripts, plug-in records, the run-time lists, the registries and the
// serving bindings. Missing keys that have defaults are written back into
// the elements' lists. The previous model is released first.
//
// Runs on one thread (the builder's or the window's) while no node thread
// exists; it takes no lock of its own.
#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "config/ObjectTree.h"
#include "runtime/BuildErrors.h"
#include "runtime/BuildPath.h"
#include "runtime/RuntimeContext.h"
#include "win/Time.h"

namespace qrv {

class TDevice;

// Starts the OPC DA serving thread over the build's items; a thread that
// does not report ready within the wait ends the build with an error.
void StartOPCDAServing(TRuntimeContext& context, std::chrono::milliseconds wait);

class TRunTimeModelBuilder {
public:
    static constexpr std::chrono::milliseconds kDAReadyWait{10000};

    explicit TRunTimeModelBuilder(TRuntimeContext& context) : context_(context) {}

    // Empty when the model is built. Otherwise the error, with the model
    // released; ModelBuildState is 0 and BuilderBusy cleared either way.
    std::string BuildRunTimeModel(const std::vector<config::TTreeNodeData*>& items);

private:
    void Reset(size_t tagCount);
    void Walk(const std::vector<config::TTreeNodeData*>& items);
    void Finish();

    void BuildMain(config::TPropertyList& list);
    void BuildNode(config::TTreeNodeData& item);
    void ReadSerialNode(config::TPropertyList& list, TCommNode& node);
    void ReadNetworkNode(config::TPropertyList& list, TCommNode& node);
    void BuildDevice(config::TTreeNodeData& item);
    void BuildSubDevice(config::TTreeNodeData& item);
    void BuildGroup(config::TTreeNodeData& item);
    void BuildTag(config::TTreeNodeData& item);
    void ReadTagSettings(config::TPropertyList& list, TTeg& tag);
    void ReadTagServices(config::TPropertyList& list, TTeg& tag, TTagBinding& binding);
    // A second tag of an IEC 104 address is not served; the log says whose
    // the address is.
    void ReportTakenIEC104Address(int32_t address, const std::string& holder, const std::string& tag);
    void BindTag(config::TPropertyList& list, TTeg& tag, int level, TTagBinding binding);

    // The protocol's library path and lock from the plug-in host; a name
    // that is not a bare file name gets neither.
    std::string PluginPath(const std::string& protocol) const;
    win::TCriticalSection* PluginLock(const std::string& protocol) const;
    TCommNode& CurrentNode(const config::TPropertyList& list) const;
    TDevice& CurrentDevice(const config::TPropertyList& list) const;
    int ReadLevel(const config::TTreeNodeData& item, int highest) const {
        return ReadElementLevel(context_.Core.Texts, item, highest);
    }
    [[noreturn]] void Refuse(const config::TPropertyList& list, const char* what) const {
        RefuseElement(context_.Core.Texts, list, what);
    }

    TRuntimeContext& context_;
    TBuildPath path_;
    size_t tagCount_ = 0;
    int nodeIndex_ = -1;
    TCommNode* node_ = nullptr;
    TDevice* device_ = nullptr;
    int daRows_ = 0;
    win::FILETIME buildTime_{};
    std::string buildTimeText_;
    // OPC UA folders of the current node and device, and by level.
    int nodeFolder_ = 0;
    int deviceFolder_ = 0;
    std::array<int, TBuildPath::kNames> uaFolderByLevel_{};
};

}  // namespace qrv
