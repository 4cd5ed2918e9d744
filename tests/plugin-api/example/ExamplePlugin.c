/*
 * qrvplugin-example.spl: a protocol plug-in written in C99 against
 * qrvPlugin.h alone, for the "EXAMPLE" register protocol.
 *
 * Device setting "Address" (default 1); tag settings "Register" (default:
 * the tag's number) and, for float and double tags, "Scale" (default 1).
 * Read:  'R' address register           -> 'r' value (4 bytes, big endian)
 * Write: 'W' address register value(4)  -> 0x06
 * As a slave it answers each request with its bytes in reverse order.
 */
#include <qrvPlugin.h>
#include <stddef.h>

#define GOOD 192
#define COMM_FAILURE 24
#define ACK 0x06

typedef struct {
    OpcQX_Int32 Address;
    OpcQX_String Name;
} device_data;

typedef struct {
    OpcQX_Int32 Register;
    OpcQX_Double Scale;
} tag_data;

static OpcQX_Int32 ToRaw(OpcQX_Double value) {
    if (!(value == value)) return 0;
    if (value >= 2147483647.0) return 2147483647;
    if (value <= -2147483648.0) return -2147483647 - 1;
    return (OpcQX_Int32)value;
}

static int IsReal(OpcQX_tag_t *tag) {
    OpcQX_Int32 type = qrv_getTagDataType(tag);
    return type == OPCQX_TYPE_FLOAT || type == OPCQX_TYPE_DOUBLE;
}

static void PutValue(unsigned char *bytes, OpcQX_Int32 value) {
    OpcQX_UInt32 bits = (OpcQX_UInt32)value;
    bytes[0] = (unsigned char)(bits >> 24);
    bytes[1] = (unsigned char)(bits >> 16);
    bytes[2] = (unsigned char)(bits >> 8);
    bytes[3] = (unsigned char)bits;
}

static OpcQX_Int32 GetValue(const unsigned char *bytes) {
    OpcQX_UInt32 bits = ((OpcQX_UInt32)bytes[0] << 24) | ((OpcQX_UInt32)bytes[1] << 16) |
                        ((OpcQX_UInt32)bytes[2] << 8) | bytes[3];
    return (OpcQX_Int32)bits;
}

/* Reads one tag; true when the device answered. */
static int ReadTag(OpcQX_plugin_t *plugin, const device_data *device, OpcQX_tag_t *tag) {
    OpcQX_SendAndReceiveMethod transact = qrv_getSendAndReceive(plugin);
    const tag_data *data = (const tag_data *)qrv_getTagData(tag);
    unsigned char request[3];
    unsigned char answer[8];
    OpcQX_Int32 raw;
    if (!transact || !data) return 0;
    request[0] = 'R';
    request[1] = (unsigned char)device->Address;
    request[2] = (unsigned char)data->Register;
    if (transact(plugin, request, 3, answer, sizeof answer) != 5 || answer[0] != 'r') {
        qrv_setTagQwality(tag, COMM_FAILURE);
        return 0;
    }
    raw = GetValue(answer + 1);
    if (IsReal(tag)) qrv_setTagAsDouble(tag, raw / data->Scale, GOOD, OpcQX_Null);
    else if (qrv_isTagTypeBoolean(tag)) qrv_setTagAsBoolean(tag, raw != 0, GOOD, OpcQX_Null);
    else qrv_setTagAsInt(tag, raw, GOOD, OpcQX_Null);
    return 1;
}

/* Writes one tag; the device's acknowledgement confirms it to the server. */
static void WriteTag(OpcQX_plugin_t *plugin, const device_data *device, OpcQX_tag_t *tag) {
    OpcQX_SendAndReceiveMethod transact = qrv_getSendAndReceive(plugin);
    const tag_data *data = (const tag_data *)qrv_getTagData(tag);
    unsigned char request[7];
    unsigned char answer[1];
    OpcQX_Int32 raw;
    if (!transact || !data) return;
    raw = IsReal(tag) ? ToRaw(qrv_getTagAsDouble(tag) * data->Scale) : qrv_getTagAsInt(tag);
    request[0] = 'W';
    request[1] = (unsigned char)device->Address;
    request[2] = (unsigned char)data->Register;
    PutValue(request + 3, raw);
    if (transact(plugin, request, 7, answer, 1) == 1 && answer[0] == ACK) qrv_setTagHBW(tag);
}

OPCQX_PLUGIN_API PluginInfo *OPCQX_PLUGIN_CREATE(OpcQX_Int32 reserved) {
    PluginInfo *info = qrv_plugin_info_create();
    (void)reserved;
    if (!info) return OpcQX_Null;
    qrv_setProtocolName(info, "EXAMPLE");
    info->ShortDescription = "Example register protocol";
    info->LongDescription = "Reads and writes 32-bit registers through the node's transaction";
    return info;
}

OPCQX_PLUGIN_API OpcQX_Int32 OPCQX_PLUGIN_GLOBAL_INIT(void) { return 7; }

OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_GLOBAL_CLOSE(OpcQX_Int32 globalInitResult) {
    return globalInitResult == 7 ? OPCQX_SUCCESS : -1;
}

OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_INIT(OpcQX_plugin_t *plugin) {
    qrv_Object *properties = qrv_getDeviceProperties(plugin);
    device_data *device;
    OpcQX_Int32 i;
    qrv_DebugMessage(plugin, "plugin: init");
    qrv_mutex_lock(plugin);
    device = (device_data *)qrv_malloc(plugin, sizeof(device_data));
    if (!device) {
        qrv_mutex_unlock(plugin);
        return -1;
    }
    device->Address = qrv_property_as_int(properties, "Address", 1);
    device->Name = qrv_property_as_string(properties, "Name", "example");
    qrv_setPluginData(plugin, device);
    for (i = 0; i < qrv_getPluginNumberTags(plugin); i++) {
        OpcQX_tag_t *tag = qrv_getPluginTag(plugin, i);
        qrv_Object *tagProperties = qrv_getTagProperties(plugin, i);
        tag_data *data = (tag_data *)qrv_malloc(plugin, sizeof(tag_data));
        if (!data) continue;
        data->Register = qrv_property_as_int(tagProperties, "Register", i);
        data->Scale = qrv_property_as_double(tagProperties, "Scale", 1.0);
        if (data->Scale == 0.0) data->Scale = 1.0;
        qrv_setTagData(tag, data);
    }
    qrv_mutex_unlock(plugin);
    return OPCQX_SUCCESS;
}

/* The number of tags the device did not answer for; -1 when stopping. */
OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_READ(OpcQX_plugin_t *plugin) {
    const device_data *device = (const device_data *)qrv_getPluginData(plugin);
    OpcQX_Int32 count = qrv_getPluginNumberReadTags(plugin);
    OpcQX_tag_t **updated;
    OpcQX_Int32 i, failed = 0;
    if (!device || qrv_isTerminated(plugin)) return -1;
    updated = (OpcQX_tag_t **)qrv_malloc(plugin, (OpcQX_Int32)(count * sizeof(OpcQX_tag_t *)));
    for (i = 0; i < count; i++) {
        OpcQX_tag_t *tag = qrv_getPluginReadTag(plugin, i);
        if (!ReadTag(plugin, device, tag)) failed++;
        if (updated) updated[i] = tag;
    }
    if (updated) qrv_SyncDriverData(plugin, updated, count);
    qrv_free(plugin, updated);
    return failed;
}

OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_WRITE(OpcQX_plugin_t *plugin) {
    const device_data *device = (const device_data *)qrv_getPluginData(plugin);
    OpcQX_Int32 i;
    if (!device) return -1;
    for (i = 0; i < qrv_getPluginNumberWriteTags(plugin); i++)
        WriteTag(plugin, device, qrv_getPluginWriteTag(plugin, i));
    return OPCQX_SUCCESS;
}

OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_SLAVEPROCESSING(OpcQX_plugin_t *plugin) {
    OpcQX_GetFromBufferMethod get = qrv_getPluginMethodGetFromBuffer(plugin);
    OpcQX_SendToBufferMethod send = qrv_getPluginMethodSendToBuffer(plugin);
    OpcQX_Int32 length, i;
    unsigned char *request;
    unsigned char *answer;
    if (!get || !send) return 1;
    length = get(plugin, OpcQX_Null, 0);
    if (length <= 0) return 1;
    request = (unsigned char *)qrv_malloc(plugin, length);
    answer = (unsigned char *)qrv_malloc(plugin, length);
    if (request && answer && get(plugin, request, length) == length) {
        for (i = 0; i < length; i++) answer[i] = request[length - 1 - i];
        send(plugin, OpcQX_Null, 0);
        send(plugin, answer, length);
    }
    qrv_free(plugin, request);
    qrv_free(plugin, answer);
    return OPCQX_SUCCESS;
}

OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_CLOSE(OpcQX_plugin_t *plugin) {
    device_data *device;
    OpcQX_Int32 i;
    qrv_DebugMessage(plugin, "plugin: close");
    qrv_mutex_lock(plugin);
    for (i = 0; i < qrv_getPluginNumberTags(plugin); i++) {
        OpcQX_tag_t *tag = qrv_getPluginTag(plugin, i);
        qrv_free(plugin, qrv_getTagData(tag));
        qrv_setTagData(tag, OpcQX_Null);
    }
    device = (device_data *)qrv_getPluginData(plugin);
    if (device) qrv_free(plugin, device->Name);
    qrv_free(plugin, device);
    qrv_setPluginData(plugin, OpcQX_Null);
    qrv_mutex_unlock(plugin);
    return OPCQX_SUCCESS;
}
