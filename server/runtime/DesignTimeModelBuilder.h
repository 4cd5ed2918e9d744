#pragma once
// TDesignTimeModelBuilder: the build of design mode. It releases the
// run-time model, reads the Main settings, switches the IEC 104 slave and
// the MQTT client off, and gives the serving side one OPC DA item per
// visible tag, named as the run-time build names it, so that clients can
// browse the tag list; no node, device or tag object is made.
#include <string>
#include <vector>

#include "config/ObjectTree.h"
#include "runtime/BuildPath.h"
#include "runtime/RuntimeContext.h"

namespace qrv {

class TDesignTimeModelBuilder {
public:
    explicit TDesignTimeModelBuilder(TRuntimeContext& context) : context_(context) {}

    // Empty when built; otherwise the error. ModelBuildState is 0 and
    // BuilderBusy cleared either way.
    std::string BuildDesignTimeModel(const std::vector<config::TTreeNodeData*>& items);

private:
    void Reset();
    void Walk(const std::vector<config::TTreeNodeData*>& items);
    void AddTag(const config::TTreeNodeData& item);

    TRuntimeContext& context_;
    TBuildPath path_;
    int nodeIndex_ = -1;
    std::string nodeName_;
    std::string deviceName_;
};

}  // namespace qrv
