// A protocol plug-in for the node driver tests: each read sends the state's
// request through the node's send-and-receive callback and, when an answer
// came, sets every tag of its record to the answer's length with quality
// 192. Slave requests are answered with the request reversed.
#include <string>

#include "PollPluginState.h"
#include "qrvPlugin.h"

namespace {

qrv::drivers::testing::PollPluginState state;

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
    std::string request;
    int size = 0;
    {
        std::lock_guard<std::mutex> hold(state.mutex);
        request = state.request;
        size = state.answerSize;
    }
    char answer[4096] = {};
    OpcQX_SendAndReceiveMethod exchange = qrv_getSendAndReceive(plugin);
    const int got = exchange ? exchange(plugin, request.data(), int(request.size()), answer, size) : -1;
    {
        std::lock_guard<std::mutex> hold(state.mutex);
        state.results.push_back(got);
    }
    ++state.reads;
    if (got <= 0) return 1;
    const std::string value = std::to_string(got);
    for (int i = 0, n = qrv_getPluginNumberTags(plugin); i < n; ++i)
        qrv_setTagAsString(qrv_getPluginTag(plugin, i), value.c_str(), 192, nullptr);
    return OPCQX_SUCCESS;
}

OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_SLAVEPROCESSING(OpcQX_plugin_t* plugin) {
    OpcQX_GetFromBufferMethod get = qrv_getPluginMethodGetFromBuffer(plugin);
    OpcQX_SendToBufferMethod send = qrv_getPluginMethodSendToBuffer(plugin);
    char request[4096] = {};
    const int length = get(plugin, request, get(plugin, nullptr, 0));
    std::string answer(request, size_t(length > 0 ? length : 0));
    answer.assign(answer.rbegin(), answer.rend());
    if (!answer.empty()) send(plugin, answer.data(), int(answer.size()));
    return OPCQX_SUCCESS;
}

}  // extern "C"
