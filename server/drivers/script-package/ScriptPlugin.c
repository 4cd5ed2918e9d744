/* qrvplugin-script.spl: the protocol "SCRIPT" of script devices. The
 * device's own scripts do the exchange, so reading changes nothing; a write
 * is confirmed for every tag handed over, since the scripts' OnWrite has
 * already sent it. */
#include "qrvPlugin.h"

OPCQX_PLUGIN_API PluginInfo *OPCQX_PLUGIN_CREATE(OpcQX_Int32 reserved) {
    PluginInfo *info = qrv_plugin_info_create();
    (void)reserved;
    if (!info) return OpcQX_Null;
    qrv_setProtocolName(info, "SCRIPT");
    info->ShortDescription = "Script device";
    info->LongDescription = "Devices served by their own Lua scripts";
    return info;
}

OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_INIT(OpcQX_plugin_t *plugin) {
    (void)plugin;
    return OPCQX_SUCCESS;
}

OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_READ(OpcQX_plugin_t *plugin) {
    (void)plugin;
    return OPCQX_SUCCESS;
}

static void ConfirmWrites(OpcQX_plugin_t *plugin) {
    OpcQX_Int32 count = qrv_getPluginNumberWriteTags(plugin);
    OpcQX_Int32 i;
    for (i = 0; i < count; ++i) {
        OpcQX_tag_t *tag = qrv_getPluginWriteTag(plugin, i);
        if (!qrv_isTagHBW(tag)) qrv_setTagHBW(tag);
    }
}

OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_WRITE(OpcQX_plugin_t *plugin) {
    OpcQX_Int32 subDevices = qrv_getPluginSubDevicesNumber(plugin);
    OpcQX_Int32 i;
    ConfirmWrites(plugin);
    for (i = 0; i < subDevices; ++i) ConfirmWrites(qrv_getPluginSubDeviceByNumber(plugin, i));
    return OPCQX_SUCCESS;
}
