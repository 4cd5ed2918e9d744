#pragma once
// Entry points of libQXOPCUA.so, the OPC UA server library that the data
// server loads by path and resolves by name. C calling convention.
//
// Threads: serverstart and serverstop come from one thread at a time
// (the caller's main or watchdog thread); writeonetag and writetags from
// any thread, also while a stop runs (they then return -1). The callbacks
// are called on the library's connection threads, one at a time.
// Lists stay owned by the caller; the library reads them during
// serverstart only and writes nothing but the handles described below.
#include <cstdint>

#include "win/Time.h"

class USStringList;

extern "C" {

// A client wrote a value: the node's full dotted name (its identifier without
// "ns=1;s=") and the value as text ("true"/"false", decimal integers, "."
// floats, DateTime as FILETIME "high,low", byte strings as hex pairs, UTF-8
// text). Returns QXUA_WRITE_TAKEN when the write is taken; the other codes
// are answered to the client as the status they name, and any other value
// as BadInvalidState.
typedef int (*QxUaWriteCallback)(const char* nodeName, const char* value);
#define QXUA_WRITE_TAKEN 1
#define QXUA_WRITE_INVALID_STATE 0
#define QXUA_WRITE_NOT_WRITABLE (-1)
#define QXUA_WRITE_OUT_OF_RANGE (-2)

// A client reads raw history of a node (full dotted name). start and end are
// null when the client gave no time. continuation is a buffer of
// QXUA_CONTINUATION_SIZE bytes holding the previous continuation text (empty
// on a first read) that the callback overwrites. On success *result is set
// to a list of five entries per value (value text, FILETIME high and low
// word, quality, data-type code, all decimal) that stays valid until the
// next call; the library copies it at once. Returns 1 on success, 0 else.
typedef int (*QxUaHistoryCallback)(const char* nodeName, win::FILETIME* start, win::FILETIME* end, uint8_t bounds,
                                   uint32_t maximum, char* continuation, USStringList** result);

#define QXUA_CONTINUATION_SIZE 64

// Starts the server described by <configFolder><configFile> ("ConfigOPCUA.xml":
// the port of its Binding line, the node-set files it names; absent ones are
// skipped). folders and variables point to the variables holding the folder
// list (5 entries per folder) and the variable list (10 per variable); the
// handle of every variable is written into the object value of its first
// entry. With authentication 1 the user name and password (never null then)
// are the only credentials accepted, and anonymous sessions are refused.
// reserved is 0. Returns 0 when the server listens, -1 otherwise (logged in
// "qxopcua.log" in the configuration folder).
__attribute__((visibility("default"))) int serverstart(const char* configFolder, const char* configFile, int reserved,
                                                       QxUaWriteCallback onWrite, QxUaHistoryCallback onHistoryRead,
                                                       USStringList** folders, USStringList** variables,
                                                       int authentication, const char* userName, const char* password);

// Why the last serverstart returned -1 (for example the port's bind error),
// copied with its terminating zero into the buffer of `size` bytes (cut to
// fit); an empty text after a start that listens. Returns the text's length.
__attribute__((visibility("default"))) int serverstarterror(char* buffer, int size);

// Stops the server: every session ends, every thread is joined, every socket
// closed. Safe to call when nothing runs.
__attribute__((visibility("default"))) void serverstop(void);

// One value update. *update holds the node identifier (entry 1: "ns=1;s=" and
// the full name, or a namespace-0 id such as "i=2259") and the value text
// (entry 2), parsed to the node's data type. status is passed to clients
// unchanged, the FILETIME (UTC) becomes the source time stamp. A handle of -1
// or one that does not name that node is resolved by the identifier.
// Returns the node's handle (0 for a namespace-0 node), -1 for an unknown
// node or when no server runs.
__attribute__((visibility("default"))) int writeonetag(USStringList** update, int handle, uint32_t status,
                                                       uint32_t timeLow, uint32_t timeHigh);

// Several updates with one status and time: entries 1, 3, 5, ... are node
// identifiers, 2, 4, 6, ... their value texts. Returns the number of nodes
// written, -1 when no server runs.
__attribute__((visibility("default"))) int writetags(USStringList** updates, uint32_t status, uint32_t timeLow,
                                                     uint32_t timeHigh);

// The TCP port the server listens on, -1 when no server runs.
__attribute__((visibility("default"))) int getrawsocket(void);
}
