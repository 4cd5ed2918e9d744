// A protocol plug-in for the node driver tests: each read sends the state's
// request through the node's send-and-receive callback and, when an answer
// came, sets every tag of its record to the answer's length with quality
// 192. Slave requests are answered with the request reversed.
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "PollPluginState.h"
#include "qrvPlugin.h"

namespace {

// One object for the loaded library, shared by all devices that use the plug-in.
qrv::drivers::testing::PollPluginState state;

// The read's own behaviour, taken from the state at its start.
struct ReadPlan {
    std::string request;
    int answerSize = 0;
    int receivePolls = 0;
    int pollPauseMs = 0;
};

// Copies the settings under the lock, so a test can change them during a read; the change counts
// from the next one.
ReadPlan PlanOfRead() {
    std::lock_guard<std::mutex> hold(state.mutex);
    ReadPlan plan{state.request, state.answerSize, state.receivePolls, state.pollPauseMs};
    // reads counts finished reads, so the first request is "PING1".
    if (state.numbered) plan.request += std::to_string(state.reads + 1);
    return plan;
}

// Returns the callback's result, or -1 without a callback.
int Exchange(OpcQX_plugin_t* plugin, const ReadPlan& plan, char* answer) {
    OpcQX_SendAndReceiveMethod exchange = qrv_getSendAndReceive(plugin);
    if (!exchange) return -1;
    const int length = int(plan.request.size());
    if (plan.receivePolls <= 0) return exchange(plugin, plan.request.data(), length, answer, plan.answerSize);
    // The result is ignored, since a send that asks for no answer can return -1 though the request
    // went out.
    exchange(plugin, plan.request.data(), length, nullptr, 0);
    int got = -1;
    // 400 polls with pauses of 25 ms last about 10 s; the termination check lets a stop end the
    // pass sooner.
    for (int poll = 0; poll < plan.receivePolls && !qrv_isTerminated(plugin); ++poll) {
        got = exchange(plugin, nullptr, 0, answer, plan.answerSize);
        if (got > 0) break;
        qrv_Sleep(plugin, plan.pollPauseMs);
    }
    return got;
}

}  // namespace

extern "C" {

OPCQX_PLUGIN_API qrv::drivers::testing::PollPluginState* POLL_PLUGIN_STATE() { return &state; }

OPCQX_PLUGIN_API PluginInfo* OPCQX_PLUGIN_CREATE(OpcQX_Int32) {
    PluginInfo* info = qrv_plugin_info_create();
    qrv_setProtocolName(info, "poll");
    return info;
}

OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_INIT(OpcQX_plugin_t*) { return OPCQX_SUCCESS; }

OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_READ(OpcQX_plugin_t* plugin) {
    const ReadPlan plan = PlanOfRead();
    // answerSize is passed on as the capacity of this buffer, so it must not exceed 4096.
    char answer[4096] = {};
    state.reading = true;
    const int got = Exchange(plugin, plan, answer);
    state.reading = false;
    {
        // The three vectors grow under one lock, so one index means one read in each, failed reads
        // included.
        std::lock_guard<std::mutex> hold(state.mutex);
        state.results.push_back(got);
        state.sent.push_back(plan.request);
        state.answers.push_back(got > 0 ? std::string(answer, size_t(got)) : std::string());
    }
    ++state.reads;
    // Without an answer the tags are left untouched.
    if (got <= 0) return 1;
    const std::string value = std::to_string(got);
    for (int i = 0, n = qrv_getPluginNumberTags(plugin); i < n; ++i)
        qrv_setTagAsString(qrv_getPluginTag(plugin, i), value.c_str(), 192, nullptr);
    return OPCQX_SUCCESS;
}

OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_SLAVEPROCESSING(OpcQX_plugin_t* plugin) {
    {
        // The lock covers only this check, so the pause below does not hold up reads or tests.
        std::lock_guard<std::mutex> hold(state.mutex);
        if (!state.answerSlaves) return 1;
    }
    OpcQX_GetFromBufferMethod get = qrv_getPluginMethodGetFromBuffer(plugin);
    OpcQX_SendToBufferMethod send = qrv_getPluginMethodSendToBuffer(plugin);
    char request[4096] = {};
    // The inner call asks for the length and the outer one copies at most 4096 bytes: "abc" gives
    // 3, and the answer is "cba".
    const int length = get(plugin, request, std::min(get(plugin, nullptr, 0), int(sizeof request)));
    if (state.slavePauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(state.slavePauseMs));
    std::string answer(request, size_t(length > 0 ? length : 0));
    answer.assign(answer.rbegin(), answer.rend());
    // An empty request sends nothing but still counts as success.
    if (!answer.empty()) send(plugin, answer.data(), int(answer.size()));
    return OPCQX_SUCCESS;
}

}  // extern "C"
