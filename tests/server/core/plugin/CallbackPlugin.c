/* A protocol plug-in for the tests: its read entry calls each of the
   server's eleven callbacks through its record and writes down what they
   answered. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <string.h>

#include "CallbackPluginResults.h"
#include "qrvPlugin.h"

/* Both functions looked up by name are cast to this type. dlsym returns an untyped pointer, so the
   compiler cannot check the match. */
typedef bool (*ExportFunction)(OpcQX_plugin_t *);

OPCQX_PLUGIN_API PluginInfo *OPCQX_PLUGIN_CREATE(OpcQX_Int32 reserved) {
    (void)reserved;
    PluginInfo *info = qrv_plugin_info_create();
    qrv_setProtocolName(info, "CALLBACKS");
    return info;
}

OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_INIT(OpcQX_plugin_t *plugin) {
    (void)plugin;
    return OPCQX_SUCCESS;
}

/* The functions are searched for in the running process rather than linked, so the plug-in does
   not need them in order to load. If either one is absent neither is called, and their two results
   keep the values the test gave them. */
static void CallExports(OpcQX_plugin_t *plugin, CallbackResults *results) {
    ExportFunction terminated = (ExportFunction)dlsym(RTLD_DEFAULT, "plugin_terminated");
    ExportFunction writed = (ExportFunction)dlsym(RTLD_DEFAULT, "plugin_writed");
    results->exportsFound = terminated != NULL && writed != NULL;
    if (!results->exportsFound) return;
    results->terminatedExport = terminated(plugin);
    results->writedExport = writed(plugin);
}

/* The order is the point here: 4 bytes go in before the first read, which asks for up to 10. The
   call with a null buffer and length 0 comes between the two reads, and the last read has a buffer
   of its own so that the first answer survives. */
static void CallBuffers(OpcQX_plugin_t *plugin, CallbackResults *results) {
    results->sendToBuffer = qrv_getPluginMethodSendToBuffer(plugin)(plugin, "abcd", 4);
    results->getFromBuffer =
        qrv_getPluginMethodGetFromBuffer(plugin)(plugin, results->fromBuffer, 10);
    results->waiting = qrv_getPluginMethodGetFromBuffer(plugin)(plugin, NULL, 0);
    results->getFromBufferAgain =
        qrv_getPluginMethodGetFromBuffer(plugin)(plugin, results->fromBufferAgain, 10);
}

OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_READ(OpcQX_plugin_t *plugin) {
    CallbackResults *results = (CallbackResults *)qrv_getPluginData(plugin);
    if (!results) return -1;
    OpcQX_tag_t *tags[2] = {qrv_getPluginTag(plugin, 0), qrv_getPluginTag(plugin, 1)};

    results->sleep = qrv_getPluginMethodSleep(plugin)(plugin, 1);
    results->sendAndReceive =
        qrv_getSendAndReceive(plugin)(plugin, "ping", 4, results->answer, sizeof results->answer);
    results->dataReady = qrv_getPluginMethodDataReady(plugin)(plugin, 1);
    qrv_Message(plugin, "hello from the plug-in");
    results->isTerminated = qrv_isTerminated(plugin);
    /* The same array is passed twice, so only the count, 2 and then 0, differs between the two
       answers. */
    results->syncWithTags = qrv_getPluginMethodSyncDriverData(plugin)(plugin, tags, 2);
    results->syncWithoutTags = qrv_getPluginMethodSyncDriverData(plugin)(plugin, tags, 0);
    /* Set before the history write so that the tag has a known value, 42, when it is handed over. */
    qrv_setTagAsInt(tags[0], 42, 64, NULL);
    results->writeToHda = qrv_WriteTagToHDA(plugin, tags[0]);
    CallBuffers(plugin, results);
    qrv_setPluginPortOptions(plugin, 9600, 2, 8, 1);
    qrv_getPluginPortOptions(plugin, &results->ports[0], &results->ports[1], &results->ports[2],
                             &results->ports[3]);
    CallExports(plugin, results);
    return OPCQX_SUCCESS;
}
