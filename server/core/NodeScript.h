#pragma once
// The script side of a node's own script: the scripting subsystem makes the
// state and runs it; TCommNode keeps the flags, the order of the steps and
// the texts of its events.
#include <memory>
#include <string>

#include "core/CoreTypes.h"
#include "win/Sync.h"

namespace qrv {

// Event codes of TCommNode::RunScriptEvent; any other value loads only.
namespace ScriptEvent {
inline constexpr int OnInit = 0;
inline constexpr int OnBeforeReading = 1;
inline constexpr int OnAfterReading = 2;
inline constexpr int OnClose = 3;
inline constexpr int LoadOnly = -1;
}  // namespace ScriptEvent

enum class TScriptOutcome { Ok, Error, Panic };

struct TScriptResult {
    TScriptOutcome Outcome = TScriptOutcome::Ok;
    std::string Message;  // the engine's error message on Error

    bool Ok() const { return Outcome == TScriptOutcome::Ok; }
};

// One node's script state. All calls come from the thread that runs the
// node's events (the run-time builder before the node thread exists, then
// the node thread).
class INodeScriptState {
public:
    virtual ~INodeScriptState() = default;

    // Binds the state to the node again: node set; device, subdevice and
    // tag none.
    virtual void BindNode(TCommNode& node) = 0;
    // Compiles the text (text mode only) as one chunk, keeps it in the
    // state's registry and pushes it; its messages name it `chunkName` and
    // the event that ran.
    virtual TScriptResult LoadChunk(const std::string& source, const std::string& chunkName) = 0;
    // Runs the pushed chunk without arguments and results; `guarded` runs it
    // under the panic guard (Panic when the panic handler fired).
    virtual TScriptResult RunChunk(bool guarded) = 0;
    // A full garbage collection.
    virtual void CollectGarbage() = 0;
    // True when the global of that name is a function.
    virtual bool HasFunction(const std::string& name) = 0;
    // Calls the global function without arguments and results under the
    // panic guard.
    virtual TScriptResult CallFunction(const std::string& name) = 0;
    virtual void ClearStack() = 0;
};

class IScriptEngine {
public:
    virtual ~IScriptEngine() = default;

    // A state with the system's standard libraries, bound to the node (no
    // device, subdevice or tag) and to the node's script lock, which
    // GetScriptCritSection hands out later. Null when none can be made.
    virtual std::unique_ptr<INodeScriptState> CreateNodeState(TCommNode& node,
                                                              win::TCriticalSection& lock) = 0;
};

}  // namespace qrv
