/* A protocol plug-in for the read and write path tests: its read gives the
   tags of the read lists a quality and time stamp by their identifiers
   (tags whose identifier begins with "keep" it leaves as they are, as the
   script devices' protocol does), its
   write confirms or refuses each tag of the write lists by its identifier
   (and gives tags whose identifier begins with "clamp" the value 99 with
   quality 216).
   Both walk the device's record and the records of its subdevices that are
   due. */
#include <stdio.h>
#include <string.h>

#include "PathsPluginState.h"

static void Note(PathsPluginState *state, const char *what, const char *name, const char *value) {
    if (state->lineCount >= PATHS_LOG_LINES) return;
    snprintf(state->lines[state->lineCount++], PATHS_LINE_SIZE, "%s %s%s%s", what,
             name ? name : "", value ? " " : "", value ? value : "");
}

static bool HasPrefix(const char *id, const char *prefix) {
    return id && strncmp(id, prefix, strlen(prefix)) == 0;
}

static void ReadRecord(PathsPluginState *state, OpcQX_plugin_t *record) {
    for (OpcQX_Int32 i = 0; i < qrv_getPluginNumberReadTags(record); ++i) {
        OpcQX_tag_t *tag = qrv_getPluginReadTag(record, i);
        const char *id = qrv_getTagID(tag);
        Note(state, "read", qrv_getTagFullName(tag), NULL);
        if (HasPrefix(id, "skip")) {
            qrv_setTagQwality(tag, 0xFFFF);
        } else if (HasPrefix(id, "unread")) {
            qrv_setTagQwality(tag, 0xFFFE);
        } else if (!HasPrefix(id, "keep")) {
            qrv_setTagQwality(tag, state->readQuality);
            qrv_setTagTimeStamp(tag, &state->readStamp);
        }
    }
    for (OpcQX_Int32 i = 0; i < qrv_getPluginSubDevicesNumber(record); ++i) {
        OpcQX_plugin_t *sub = qrv_getPluginSubDeviceByNumber(record, i);
        if (qrv_getPluginNeedScan(sub)) ReadRecord(state, sub);
    }
}

static void WriteRecord(PathsPluginState *state, OpcQX_plugin_t *device, OpcQX_plugin_t *record) {
    for (OpcQX_Int32 i = 0; i < qrv_getPluginNumberWriteTags(record); ++i) {
        OpcQX_tag_t *tag = qrv_getPluginWriteTag(record, i);
        const char *id = qrv_getTagID(tag);
        char *value = qrv_getTagAsString(tag);
        Note(state, "write", id, value ? value : "");
        qrv_free(device, value);
        /* A device that keeps a value of its own in place of the one written. */
        if (HasPrefix(id, "clamp")) qrv_setTagAsInt(tag, 99, 192, NULL);
        if (!HasPrefix(id, "refuse")) qrv_setTagHBW(tag);
        if (HasPrefix(id, "clamp")) qrv_setTagQwality(tag, 216);
    }
    for (OpcQX_Int32 i = 0; i < qrv_getPluginSubDevicesNumber(record); ++i) {
        OpcQX_plugin_t *sub = qrv_getPluginSubDeviceByNumber(record, i);
        if (qrv_getPluginNeedWrite(sub)) WriteRecord(state, device, sub);
    }
}

OPCQX_PLUGIN_API PluginInfo *OPCQX_PLUGIN_CREATE(OpcQX_Int32 reserved) {
    (void)reserved;
    PluginInfo *info = qrv_plugin_info_create();
    qrv_setProtocolName(info, "PATHS");
    return info;
}

OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_INIT(OpcQX_plugin_t *plugin) {
    (void)plugin;
    return OPCQX_SUCCESS;
}

OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_READ(OpcQX_plugin_t *plugin) {
    PathsPluginState *state = (PathsPluginState *)qrv_getPluginData(plugin);
    if (!state) return -1;
    ++state->reads;
    ReadRecord(state, plugin);
    return OPCQX_SUCCESS;
}

OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_WRITE(OpcQX_plugin_t *plugin) {
    PathsPluginState *state = (PathsPluginState *)qrv_getPluginData(plugin);
    if (!state) return -1;
    ++state->writes;
    WriteRecord(state, plugin, plugin);
    return OPCQX_SUCCESS;
}
