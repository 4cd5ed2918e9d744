// A protocol plug-in for the host's tests, built in several variants by
// leaving entry points out (TEST_MINIMAL: only CREATE and INIT;
// TEST_NO_CREATE; TEST_CREATE_NULL; TEST_CREATE_THROWS). It counts its calls
// in a state the test reaches through TEST_PLUGIN_STATE, and raises from
// its entry points while the state says so.
#include <algorithm>
#include <chrono>
#include <string>
#include <stdexcept>
#include <thread>

#include "TestPluginState.h"
#include "qrvPlugin.h"

namespace {

qrv::drivers::testing::TestPluginState state;

void MaybeRaise() {
    if (state.raise) throw std::runtime_error("plug-in fault");
}

}  // namespace

extern "C" {

OPCQX_PLUGIN_API qrv::drivers::testing::TestPluginState* TEST_PLUGIN_STATE() { return &state; }

#ifndef TEST_NO_CREATE
OPCQX_PLUGIN_API PluginInfo* OPCQX_PLUGIN_CREATE(OpcQX_Int32) {
    ++state.creates;
#if defined(TEST_CREATE_THROWS)
    throw std::runtime_error("creation fault");
#elif defined(TEST_CREATE_NULL)
    return nullptr;
#else
    PluginInfo* info = qrv_plugin_info_create();
    qrv_setProtocolName(info, "named by the plug-in");
    return info;
#endif
}
#endif

OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_INIT(OpcQX_plugin_t* plugin) {
    ++state.inits;
    MaybeRaise();
    qrv_setPluginRepeatCount(plugin, 5);
    qrv_setPluginRepeatCountForWrite(plugin, 7);
    return 11;
}

#ifndef TEST_MINIMAL
OPCQX_PLUGIN_API OpcQX_Int32 OPCQX_PLUGIN_GLOBAL_INIT(void) {
    ++state.globalInits;
    std::this_thread::sleep_for(std::chrono::milliseconds(state.globalInitDelayMs.load()));
    return 42;
}

OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_GLOBAL_CLOSE(OpcQX_Int32 value) {
    ++state.globalCloses;
    state.globalCloseValue = value;
    return OPCQX_SUCCESS;
}

OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_READ(OpcQX_plugin_t*) {
    ++state.reads;
    MaybeRaise();
    return 12;
}

OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_WRITE(OpcQX_plugin_t*) {
    ++state.writes;
    MaybeRaise();
    return 13;
}

OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_CLOSE(OpcQX_plugin_t*) {
    ++state.closes;
    MaybeRaise();
    return 14;
}

OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_SLAVEPROCESSING(OpcQX_plugin_t* plugin) {
    MaybeRaise();
    if (state.refuseSlave) return 1;
    OpcQX_GetFromBufferMethod get = qrv_getPluginMethodGetFromBuffer(plugin);
    OpcQX_SendToBufferMethod send = qrv_getPluginMethodSendToBuffer(plugin);
    // The whole request, however long the peer made it.
    std::string request(size_t(std::max(get(plugin, nullptr, 0), 0)), '\0');
    const int length = get(plugin, request.data(), int(request.size()));
    request.resize(size_t(std::max(length, 0)));
    if (state.slavePauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(state.slavePauseMs));
    const std::string answer(request.rbegin(), request.rend());
    if (!answer.empty()) send(plugin, answer.data(), int(answer.size()));
    return OPCQX_SUCCESS;
}
#endif

}  // extern "C"
