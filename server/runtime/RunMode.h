#pragma once
// Start and stop of run mode as the shell calls them: the start makes the
// tag registry, collects the tree's records, builds the model, opens
// Server.log, starts one node thread per served node under the scheduler
// and creates the message lists; the stop undoes it in reverse.
#include <memory>
#include <string>

#include "config/ObjectTree.h"
#include "core/NodeThreads.h"
#include "runtime/RuntimeContext.h"

namespace qrv {

// The node driver for a node's TypeNode; null for a kind run mode does not
// serve (its writes are then refused).
class INodeThreadFactory {
public:
    virtual ~INodeThreadFactory() = default;
    virtual std::unique_ptr<TCommands> CreateNodeThread(TCoreContext& core, int index,
                                                        TCommNode& node) = 0;
};

class TRunMode {
public:
    TRunMode(TRuntimeContext& context, INodeThreadFactory& factory)
        : context_(context), factory_(factory) {}
    ~TRunMode() { StopRunMode(); }
    TRunMode(const TRunMode&) = delete;
    TRunMode& operator=(const TRunMode&) = delete;

    // Empty when run mode runs; otherwise the build's error, with nothing
    // left running. The tree must not change until the start returns.
    std::string StartRunMode(config::ObjectTree& tree);
    // Nothing when run mode is not running. Returns the number of node
    // threads abandoned after the stop budget; with any, the model, its
    // devices and the registries are never freed, since a live thread may
    // still touch them.
    int StopRunMode(uint32_t budgetMs = 20000);
    bool Running() const { return running_; }
    const TNodeThreadList& Threads() const { return threads_; }

private:
    TRuntimeContext& context_;
    INodeThreadFactory& factory_;
    TNodeThreadList threads_;
    bool running_ = false;
};

}  // namespace qrv
