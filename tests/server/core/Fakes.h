#pragma once
// Recording fakes of the services and objects the core calls: they write
// every call into one shared trace, so a test can compare the order of the
// steps of several objects.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/Commands.h"
#include "core/CommNode.h"
#include "core/MessageRouter.h"
#include "core/NodeDevice.h"
#include "core/NodeScript.h"
#include "core/ValueDistribution.h"

namespace qrv::test {

// Polls until the condition holds; false after timeoutMs.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

class TCallTrace {
public:
    void Add(const std::string& call);
    std::vector<std::string> Calls() const;
    bool Contains(const std::string& call) const;
    size_t Count(const std::string& call) const;
    // Waits until the call has been recorded; false after timeoutMs.
    bool WaitFor(const std::string& call, int timeoutMs = 5000) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
};

class TFakeRouter : public IMessageRouter {
public:
    explicit TFakeRouter(TCallTrace& trace) : trace_(trace) {}
    void LogTagMessage(const std::string& text, const std::string& level, const std::string& source,
                       TTeg*) override;
    void LogDeviceMessage(const std::string& text, const std::string& level,
                          const std::string& source, INodeDevice*) override;
    void LogNodeMessage(const std::string& text, const std::string& level, const std::string& source,
                        TCommNode*) override;
    void LogServerMessage(const std::string& text, const std::string& level,
                          const std::string& source) override;

private:
    TCallTrace& trace_;
};

class TFakeDistribution : public IValueDistribution {
public:
    explicit TFakeDistribution(TCallTrace& trace) : trace_(trace) {}
    void DistributeTagValues(TCommands*, const std::vector<_ZaprosFT*>& records,
                             bool outOfService) override;
    void CheckMQTTConnection() override { ++mqttChecks; }

    std::atomic<int> mqttChecks{0};

private:
    TCallTrace& trace_;
};

// A device of a node; its tag records are stand-in pointers that nothing
// dereferences.
class TFakeDevice : public INodeDevice {
public:
    TFakeDevice(TCallTrace& trace, TCommNode* node, std::string name, int tagCount = 2);

    TCommNode* GetNode() const override { return node_; }
    bool IsEnabled() const override { return enabled; }
    bool IsPluginRunning() const override { return pluginRunning; }
    void SetPluginRunning(bool running) override { pluginRunning = running; }
    void RegisterTags() override;
    void RegisterChildDeviceTags() override;
    void CloseDevicePlugin() override;
    void MarkAllTagsUnread() override;
    void CollectTagsForNodeOff(std::vector<_ZaprosFT*>& records) override;

    std::atomic<bool> enabled{true};
    std::atomic<bool> pluginRunning{true};
    // Runs at the end of RegisterTags (for instance to stop the thread).
    std::function<void()> onRegisterTags;

private:
    TCallTrace& trace_;
    TCommNode* node_;
    const std::string name_;
    std::vector<char> tagRecords_;
};

// A node driver that records its steps. `onStep` runs after each recorded
// step, on the node thread; the read step returns `readResult` or throws
// when `readThrows` is set, and sleeps `readSleepMs` termination-aware.
class TFakeDriver : public TCommands {
public:
    TFakeDriver(TCoreContext& context, TCommNode* node, TCallTrace& trace);
    ~TFakeDriver() override;

    int SetDataToController() override;
    void OpenConnection() override { Record("OpenConnection"); }
    void CloseConnection() override { Record("CloseConnection"); }
    int GetDataFromController() override;
    int CompleteExchange() override;
    void OpenNode() override { Record("OpenNode"); }
    void CloseNode() override { Record("CloseNode"); }
    void PrepareCycle() override { Record("PrepareCycle"); }
    void FinishCycle() override;

    std::function<void(TFakeDriver&, const std::string& step)> onStep;
    std::atomic<int> readResult{0};
    std::atomic<bool> readThrows{false};
    std::atomic<uint32_t> readSleepMs{0};
    std::atomic<int> writeResult{0};
    // Exchanges finished so far.
    std::atomic<int> exchanges{0};

private:
    void Record(const std::string& step);

    TCallTrace& trace_;
};

class TFakeScriptState : public INodeScriptState {
public:
    explicit TFakeScriptState(TCallTrace& trace) : trace_(trace) {}
    void BindNode(TCommNode& node) override;
    TScriptResult LoadChunk(const std::string& source, const std::string& chunkName) override;
    TScriptResult RunChunk(bool guarded) override;
    void CollectGarbage() override { trace_.Add("CollectGarbage"); }
    bool HasFunction(const std::string& name) override;
    TScriptResult CallFunction(const std::string& name) override;
    void ClearStack() override { trace_.Add("ClearStack"); }

    // What the calls answer.
    TScriptResult load;
    TScriptResult chunk;
    std::vector<std::string> functions{"OnInit", "OnBeforeReading", "OnAfterReading", "OnClose"};
    TScriptResult call;

private:
    TCallTrace& trace_;
};

class TFakeScriptEngine : public IScriptEngine {
public:
    explicit TFakeScriptEngine(TCallTrace& trace) : trace_(trace) {}
    std::unique_ptr<INodeScriptState> CreateNodeState(TCommNode& node,
                                                      win::TCriticalSection& lock) override;

    // The next state handed out; the test sets its answers before.
    std::unique_ptr<TFakeScriptState> next;
    win::TCriticalSection* boundLock = nullptr;

private:
    TCallTrace& trace_;
};

}  // namespace qrv::test
