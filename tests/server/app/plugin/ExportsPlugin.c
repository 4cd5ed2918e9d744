/* A protocol plug-in for the program's tests: when the program loads it,
   it looks for the program's export plugin_writed and writes "found" or
   "missing" into the file named by QRV_EXPORTS_REPORT. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

#include "qrvPlugin.h"

static void ReportExport(void) {
    const char *path = getenv("QRV_EXPORTS_REPORT");
    if (!path) return;
    FILE *report = fopen(path, "w");
    if (!report) return;
    fputs(dlsym(RTLD_DEFAULT, "plugin_writed") ? "found" : "missing", report);
    fclose(report);
}

OPCQX_PLUGIN_API PluginInfo *OPCQX_PLUGIN_CREATE(OpcQX_Int32 reserved) {
    (void)reserved;
    ReportExport();
    PluginInfo *info = qrv_plugin_info_create();
    qrv_setProtocolName(info, "exports");
    return info;
}
