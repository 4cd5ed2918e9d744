/* What the read and write test plug-in is told and what it saw: the test
   hands it to the plug-in as the device record's plug-in data. */
#ifndef QRV_PATHS_PLUGIN_STATE_H
#define QRV_PATHS_PLUGIN_STATE_H

#include "qrvPlugin.h"

#define PATHS_LOG_LINES 128
#define PATHS_LINE_SIZE 160

typedef struct {
    /* Quality and time stamp the read gives every tag it reads, except tags
       whose identifier begins with "skip" (left empty, 0xFFFF) or "unread"
       (left never read, 0xFFFE). */
    OpcQX_Int32 readQuality;
    OpcQX_FILETIME readStamp;
    OpcQX_Int32 reads;
    OpcQX_Int32 writes;
    /* "read <full name>" per read-list entry, "write <id> <value>" per
       write-list entry; tags whose identifier begins with "refuse" are not
       confirmed, those beginning with "clamp" are confirmed with 99 and
       quality 216. */
    OpcQX_Int32 lineCount;
    char lines[PATHS_LOG_LINES][PATHS_LINE_SIZE];
} PathsPluginState;

#endif
