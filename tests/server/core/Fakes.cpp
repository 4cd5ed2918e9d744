/*
 * Fakes for the router, distribution, devices, node driver and scripts turn each recorded call
 * into a line of one TCallTrace and answer with values the test has set beforehand. The trace is
 * locked because a node thread may add lines while the test thread reads or waits for them. Driver
 * steps go through Record, which writes the line and then runs the test's hook on the same thread,
 * so a test can react at an exact step.
 */
#include "Fakes.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/DataFolder.h"

namespace qrv::test {

// Only the sleeps are counted, 2 ms a round, so the real wait can be longer than timeoutMs. The
// last check after the loop catches a condition that came true during the final sleep, and with a
// timeout of 0 it is the only check.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 2) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return condition();
}

void TCallTrace::Add(const std::string& call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(call);
}

// Returns a copy made under the lock, so the caller can compare it while other threads go on
// adding.
std::vector<std::string> TCallTrace::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

// Takes no lock itself: Count locks the mutex, and a std::mutex must not be locked twice by one
// thread. The whole line has to match, not a part of it.
bool TCallTrace::Contains(const std::string& call) const { return Count(call) > 0; }

size_t TCallTrace::Count(const std::string& call) const {
    std::lock_guard lock(mutex_);
    return size_t(std::count(calls_.begin(), calls_.end(), call));
}

bool TCallTrace::WaitFor(const std::string& call, int timeoutMs) const {
    // The lock is held only during each check, so the awaited thread can add its call in between.
    // A call recorded earlier also counts; use Clear first to wait for a new one.
    return WaitUntil([&] { return Contains(call); }, timeoutMs);
}

void TCallTrace::Clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

void TFakeRouter::LogTagMessage(const std::string& text, const std::string& level,
                                const std::string& source, TTeg*) {
    trace_.Add("tag " + level + " " + source + ": " + text);
}

void TFakeRouter::LogDeviceMessage(const std::string& text, const std::string& level,
                                   const std::string& source, INodeDevice*) {
    trace_.Add("device " + level + " " + source + ": " + text);
}

void TFakeRouter::LogNodeMessage(const std::string& text, const std::string& level,
                                 const std::string& source, TCommNode*) {
    trace_.Add("node " + level + " " + source + ": " + text);
}

void TFakeRouter::LogServerMessage(const std::string& text, const std::string& level,
                                   const std::string& source) {
    trace_.Add("server " + level + " " + source + ": " + text);
}

void TFakeDistribution::DistributeTagValues(TCommands*, const std::vector<_ZaprosFT*>& records,
                                            bool outOfService) {
    // Three records give "Distribute 3", or "Distribute 3 out of service".
    trace_.Add("Distribute " + std::to_string(records.size()) + (outOfService ? " out of service" : ""));
}

TFakeDevice::TFakeDevice(TCallTrace& trace, TCommNode* node, std::string name, int tagCount)
    : trace_(trace), node_(node), name_(std::move(name)), tagRecords_(size_t(tagCount)) {}

void TFakeDevice::RegisterTags() {
    trace_.Add("RegisterTags " + name_);
    if (onRegisterTags) onRegisterTags();
}

void TFakeDevice::RegisterChildDeviceTags() { trace_.Add("RegisterChildDeviceTags " + name_); }

void TFakeDevice::CloseDevicePlugin() { trace_.Add("CloseDevicePlugin " + name_); }

void TFakeDevice::MarkAllTagsUnread() { trace_.Add("MarkAllTagsUnread " + name_); }

void TFakeDevice::CollectTagsForNodeOff(std::vector<_ZaprosFT*>& records) {
    trace_.Add("CollectTagsForNodeOff " + name_);
    // Each byte of tagRecords_ lends its address, which gives distinct pointers for comparing and
    // counting. They are appended, so records of other devices in the list stay.
    for (char& record : tagRecords_) records.push_back(reinterpret_cast<_ZaprosFT*>(&record));
}

TFakeDriver::TFakeDriver(TCoreContext& context, TCommNode* node, TCallTrace& trace)
    : TCommands(context, 0, node), trace_(trace) {}

TFakeDriver::~TFakeDriver() {
    // The thread has to end here, while the hook and the overridden steps still exist; in the base
    // destructor they would already be gone.
    Terminate();
    WaitForEnd();
}

void TFakeDriver::Record(const std::string& step) {
    // Recorded before the hook runs, so the hook finds its own step in the trace.
    trace_.Add(step);
    if (onStep) onStep(*this, step);
}

int TFakeDriver::SetDataToController() {
    HasWrites = false;  // as a driver's write step does under the write lock
    Record("SetDataToController");
    return writeResult;
}

int TFakeDriver::GetDataFromController() {
    Record("GetDataFromController");
    // A sleep cut short by termination returns -1, even if readThrows is set.
    if (readSleepMs > 0 && !SleepUnlessTerminated(readSleepMs)) return -1;
    if (readThrows) throw std::runtime_error("read failed");
    return readResult;
}

int TFakeDriver::CompleteExchange() {
    Record("CompleteExchange");
    return 1;
}

void TFakeDriver::FinishCycle() {
    // Counted before the step is recorded, so a hook on the first FinishCycle already reads 1.
    ++exchanges;
    Record("FinishCycle");
}

void TFakeScriptState::BindNode(TCommNode& node) { trace_.Add("BindNode " + node.NameInTree); }

TScriptResult TFakeScriptState::LoadChunk(const std::string& source, const std::string&) {
    trace_.Add("LoadChunk " + source);
    return load;
}

TScriptResult TFakeScriptState::RunChunk(bool guarded) {
    trace_.Add(guarded ? "RunChunk guarded" : "RunChunk");
    return chunk;
}

bool TFakeScriptState::HasFunction(const std::string& name) {
    trace_.Add("HasFunction " + name);
    // Only names listed in functions exist; a test removes one to play a script without it.
    return std::find(functions.begin(), functions.end(), name) != functions.end();
}

TScriptResult TFakeScriptState::CallFunction(const std::string& name) {
    trace_.Add("CallFunction " + name);
    return call;
}

std::unique_ptr<INodeScriptState> TFakeScriptEngine::CreateNodeState(TCommNode& node,
                                                                     win::TCriticalSection& lock) {
    trace_.Add("CreateNodeState " + node.NameInTree);
    boundLock = &lock;
    // A state prepared by the test is handed out once. The move leaves next empty, so a further
    // call creates a default state.
    if (!next) next = std::make_unique<TFakeScriptState>(trace_);
    return std::move(next);
}

}  // namespace qrv::test
