#ifndef CALLBACK_PLUGIN_RESULTS_H
#define CALLBACK_PLUGIN_RESULTS_H
/* What the callback test plug-in saw of each host callback; the test puts
   one of these into the record's Data before it calls the read entry. */
#include <stdint.h>

typedef struct CallbackResults {
    int sleep;
    int sendAndReceive;
    char answer[16];
    int dataReady;
    int isTerminated;
    int syncWithTags;
    int syncWithoutTags;
    int writeToHda;
    int sendToBuffer;
    int getFromBuffer;
    char fromBuffer[16];
    int waiting;
    int getFromBufferAgain;
    char fromBufferAgain[16];
    int32_t ports[4];
    int exportsFound;
    int terminatedExport;
    int writedExport;
} CallbackResults;

#endif
