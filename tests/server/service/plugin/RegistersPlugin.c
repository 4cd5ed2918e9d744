/* qrvplugin-registers.spl: the protocol "REGISTERS" of the service program
 * tests, a Modbus TCP client of unit 1. The device's tag records are its
 * holding registers in order from 0, each read and written as a signed
 * 16-bit number, so a test sees in the simulator what the server handed
 * over. A write the device echoes is confirmed. */
#include "qrvPlugin.h"

enum { kMaxRegisters = 120 };

static unsigned transaction;

static OpcQX_Int32 Exchange(OpcQX_plugin_t *plugin, unsigned char *request, OpcQX_Int32 length,
                            unsigned char *answer, OpcQX_Int32 expected) {
    OpcQX_SendAndReceiveMethod exchange = qrv_getSendAndReceive(plugin);
    if (!exchange) return -1;
    transaction = (transaction + 1) & 0xFFFF;
    request[0] = (unsigned char)(transaction >> 8);
    request[1] = (unsigned char)transaction;
    return exchange(plugin, request, length, answer, expected);
}

static OpcQX_Int32 RegisterOf(OpcQX_plugin_t *plugin, OpcQX_tag_t *tag) {
    OpcQX_Int32 i, n = qrv_getPluginNumberTags(plugin);
    for (i = 0; i < n; ++i)
        if (qrv_getPluginTag(plugin, i) == tag) return i;
    return -1;
}

OPCQX_PLUGIN_API PluginInfo *OPCQX_PLUGIN_CREATE(OpcQX_Int32 reserved) {
    PluginInfo *info = qrv_plugin_info_create();
    (void)reserved;
    if (!info) return OpcQX_Null;
    qrv_setProtocolName(info, "REGISTERS");
    return info;
}

OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_INIT(OpcQX_plugin_t *plugin) {
    (void)plugin;
    return OPCQX_SUCCESS;
}

OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_READ(OpcQX_plugin_t *plugin) {
    OpcQX_Int32 i, n = qrv_getPluginNumberTags(plugin);
    unsigned char request[12] = {0, 0, 0, 0, 0, 6, 1, 3, 0, 0, 0, 0};
    unsigned char answer[9 + 2 * kMaxRegisters];
    if (n < 1 || n > kMaxRegisters) return 1;
    request[11] = (unsigned char)n;
    if (Exchange(plugin, request, 12, answer, 9 + 2 * n) != 9 + 2 * n || answer[7] != 3) return 1;
    for (i = 0; i < n; ++i) {
        const int16_t value = (int16_t)((answer[9 + 2 * i] << 8) | answer[10 + 2 * i]);
        qrv_setTagAsInt(qrv_getPluginTag(plugin, i), value, 192, OpcQX_Null);
    }
    return OPCQX_SUCCESS;
}

OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_WRITE(OpcQX_plugin_t *plugin) {
    OpcQX_Int32 i, n = qrv_getPluginNumberWriteTags(plugin);
    for (i = 0; i < n; ++i) {
        OpcQX_tag_t *tag = qrv_getPluginWriteTag(plugin, i);
        const OpcQX_Int32 at = RegisterOf(plugin, tag);
        const uint16_t value = (uint16_t)(int16_t)qrv_getTagAsInt(tag);
        unsigned char request[12] = {0, 0, 0, 0, 0, 6, 1, 6, 0, 0, 0, 0};
        unsigned char answer[12];
        if (at < 0) continue;
        request[9] = (unsigned char)at;
        request[10] = (unsigned char)(value >> 8);
        request[11] = (unsigned char)value;
        if (Exchange(plugin, request, 12, answer, 12) == 12 && answer[7] == 6) qrv_setTagHBW(tag);
    }
    return OPCQX_SUCCESS;
}
