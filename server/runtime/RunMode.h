#pragma once
// Start and stop of run mode as the shell calls them, in steps: the build
// (tag registry, the tree's records, the model), the opening (Server.log,
// the port table), the message lists, one node thread per served node under
// the scheduler, the process-messages thread and the serving services; the
// stop asks everything to end at once and then waits for the node threads
// within one budget, runs each node's protocol global close once they have
// ended and frees the run. StartRunMode and StopRunMode compose the steps.
#include <cstdint>
#include <functional>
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

// What the caller of the stop does while it runs.
struct TRunStopHooks {
    // Before each node thread's wait and every 50 ms while it waits, with
    // the milliseconds left of the budget.
    TNodeStopWaiting Waiting;
    // After the node threads are freed and the global closes ran, before
    // the services' last stop, Server.log's close and the message lists'
    // release.
    std::function<void()> BeforeFree;
    // After the services' last stop, before Server.log's close: what it
    // logs comes after every line of the services, their counts included.
    std::function<void()> Ending;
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
    int StopRunMode(uint32_t budgetMs = 20000, const TRunStopHooks& hooks = {});

    // The steps of the start, in this order. The build may run on another
    // thread; on an error the tag registry is freed and nothing stays.
    std::string BuildRunMode(config::ObjectTree& tree);
    void OpenRunMode();
    void CreateRunMessageLists();
    // Creates a thread per served node, numbered by a counter that only
    // grows for the life of this object, runs `created` for each and starts
    // them under the scheduler.
    void StartRunModeThreads(const std::function<void(TCommNode&)>& created = {});
    void StartPump();
    // Each service, unless `before` answers false for it.
    void StartServices(const std::function<bool(IRunModeService&)>& before = {});
    // The first stop stage: the pump ends, the services stop before the
    // threads, run mode is off and the scheduler tells every thread to end;
    // nothing waits. Also after a start that ended early.
    void RequestStop();

    bool Running() const { return running_; }
    bool StopRequested() const { return stopRequested_; }
    const TNodeThreadList& Threads() const { return threads_; }
    // The number the next created node thread gets.
    int NodeThreadCounter() const { return nodeThreadCounter_; }

private:
    TRuntimeContext& context_;
    INodeThreadFactory& factory_;
    TNodeThreadList threads_;
    // The protocol of each node thread's node, for the global closes.
    std::vector<std::string> threadProtocols_;
    TProcessMessagesPump pump_;
    int nodeThreadCounter_ = 0;
    bool running_ = false;
    bool stopRequested_ = false;
};

}  // namespace qrv
