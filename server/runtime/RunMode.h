#pragma once
// Start and stop of run mode as the shell calls them: the start makes the
// tag registry, collects the tree's records, builds the model, opens
// Server.log, sets up the port table, starts one node thread per served
// node under the scheduler, creates the message lists, starts the
// process-messages thread and then the serving services; the stop undoes
// it in reverse and runs each node's protocol global close once the
// threads have ended.
#include <memory>
#include <string>
#include <vector>

#include "config/ObjectTree.h"
#include "core/NodeThreads.h"
#include "runtime/ProcessMessagesThread.h"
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
        : context_(context), factory_(factory), pump_(context.Core.ShellServices) {}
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
    // The protocol of each node thread's node, for the global closes.
    std::vector<std::string> threadProtocols_;
    TProcessMessagesPump pump_;
    bool running_ = false;
};

}  // namespace qrv
