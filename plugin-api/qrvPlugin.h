#ifndef QRV_PLUGIN_H
#define QRV_PLUGIN_H
// qrvPlugin: the C interface between the server and its protocol plug-ins.
//
// A protocol plug-in is an ELF shared object named "qrvplugin-<protocol>.spl"
// that links against libqrvPlugin.so, includes this header and nothing else
// of the server, and exports the OPCQX_PLUGIN_* entry points declared at the
// end. The server drives one plug-in record (OpcQX_plugin_t) per device or
// subdevice; the plug-in reaches the server only through that record: its
// settings, property sets, tag records and the callbacks the server put in it.
//
// Usable from C99 and C++. Every function has C linkage and a plain name.
//
// Conventions that hold for every function below unless its comment says
// otherwise:
// - Null tolerance: a null record, tag, JSON node, info record, text or
//   out-pointer, and a negative size, count or index, is never an error:
//   getters then give 0, null or false (qrv_getTagInternalNumber gives -1),
//   setters do nothing.
// - Texts are zero-terminated 8-bit strings. Texts passed in are copied when
//   the function keeps them; the caller keeps its own.
// - Texts returned as "the record's own" belong to the record: do not change
//   or free them; they stay valid until the same field is set again or the
//   record is released. (They are `char *` only so that code storing them in
//   an OpcQX_String compiles.)
// - Texts and blocks returned as "new" come from the library's C heap and are
//   released with qrv_free, never with the caller's own allocator.
// - Booleans are one byte: C99 `bool` (<stdbool.h>) and C++ `bool`.
// - Numbers are read and written with "." as decimal separator whatever the
//   process locale (a Qt program that set a Russian locale still gets
//   "2.500000", and "2.5" still reads as 2.5).
// - Nothing throws out of the library. A C++ callback that throws is caught
//   only where a comment says so; elsewhere a throwing callback is a bug of
//   its owner.
//
// Threads and locks: a record is set up by the server before the node thread
// runs, then used by that node thread alone (all entry points and callbacks
// run there). Other server threads only read tag values, which is why each
// tag record has its own re-entrant lock (TagLock) around its value and its
// Dirty and Writing flags. The record's four re-entrant locks: PluginLock
// (the plug-in's own, qrv_mutex_lock), MessageLock (held around the message
// callback), MemoryLock (held by qrv_malloc/qrv_realloc/qrv_free when given
// the record) and one spare lock no function takes. No function holds two
// of them at once. Record settings, slots and lists have no lock.

#include <stddef.h>
#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

#if defined(__GNUC__)
#define QRV_API __attribute__((visibility("default")))
#else
#define QRV_API
#endif
// Marks a plug-in's entry points as exported even under -fvisibility=hidden.
#define OPCQX_PLUGIN_API QRV_API

#ifdef __cplusplus
extern "C" {
#endif

// ---------------------------------------------------------------------------
// Scalar types and constants named by plug-in code.

typedef unsigned char OpcQX_Boolean;  // one byte, 0 false, any other value true
typedef int32_t OpcQX_Int32;
typedef uint32_t OpcQX_UInt32;
typedef float OpcQX_Float;
typedef double OpcQX_Double;
typedef char *OpcQX_String;
typedef OpcQX_Int32 OpcQX_status_t;

#define OpcQX_Null NULL
#define OPCQX_SUCCESS 0

// Windows FILETIME: 100-ns units since 1601-01-01 UTC, split in two halves.
typedef struct OpcQX_FILETIME {
    OpcQX_UInt32 dwLowDateTime;
    OpcQX_UInt32 dwHighDateTime;
} OpcQX_FILETIME;

// Tag data type codes (TagDataType). Code 14 is not used.
enum {
    OPCQX_TYPE_BOOL = 1,
    OPCQX_TYPE_SBYTE = 2,
    OPCQX_TYPE_BYTE = 3,
    OPCQX_TYPE_INT16 = 4,
    OPCQX_TYPE_UINT16 = 5,
    OPCQX_TYPE_INT32 = 6,
    OPCQX_TYPE_UINT32 = 7,
    OPCQX_TYPE_INT64 = 8,
    OPCQX_TYPE_UINT64 = 9,
    OPCQX_TYPE_FLOAT = 10,
    OPCQX_TYPE_DOUBLE = 11,
    OPCQX_TYPE_STRING = 12,
    OPCQX_TYPE_DATETIME = 13,
    OPCQX_TYPE_BYTESTRING = 15
};

// Opaque records, made and released only by this library.
typedef struct OpcQX_plugin_s OpcQX_plugin_t;  // one device or subdevice
typedef struct OpcQX_tag_s OpcQX_tag_t;        // one tag of a device
typedef struct qrv_Object qrv_Object;          // one JSON node

// The typed value of a tag record. Type holds a TagDataType code, Reserved
// is always 0, Value the member that Type names. A string value owns its
// text (null: no text); a bytestring value owns Length bytes at Data
// (Length -1 and Data null: no data). A value object handed to
// qrv_setTagVariantValue, and the text or bytes inside it, must come from
// qrv_malloc: the tag record takes them over and releases them with qrv_free.
typedef struct TagVariantValue {
    OpcQX_Int32 Type;
    OpcQX_Int32 Reserved;
    union {
        OpcQX_Boolean Boolean;
        int8_t SByte;
        uint8_t Byte;
        int16_t Int16;
        uint16_t UInt16;
        OpcQX_Int32 Int32;
        OpcQX_UInt32 UInt32;
        int64_t Int64;
        uint64_t UInt64;
        OpcQX_Float Float;
        OpcQX_Double Double;
        OpcQX_String String;
        OpcQX_FILETIME DateTime;
        struct {
            OpcQX_Int32 Length;
            uint8_t *Data;
        } ByteString;
    } Value;
} TagVariantValue;

// What a plug-in's OPCQX_PLUGIN_CREATE returns. Made by
// qrv_plugin_info_create (Flags 2048) or qrv_plugin_info_create_develop
// (Flags 0), everything else zero. ProtocolName is the record's own copy,
// set only through qrv_setProtocolName. The plug-in points ShortDescription
// and LongDescription at texts it owns (usually literals) and keeps them
// alive while it is loaded; the library only reads them. The library offers
// no release function: the server keeps the record while the plug-in stays
// loaded. Whoever drops one releases ProtocolName and the record with
// qrv_free. Reserved fields are never read or written.
typedef struct PluginInfo {
    OpcQX_Int32 Reserved1[4];
    OpcQX_String ProtocolName;
    OpcQX_Int32 Reserved2;
    OpcQX_Int32 Flags;
    OpcQX_Int32 Reserved3[3];
    const char *ShortDescription;
    const char *LongDescription;
    OpcQX_Int32 Reserved4[8];
} PluginInfo;

// ---------------------------------------------------------------------------
// Entry points of a plug-in (stored in the record by the server) and the
// eleven server callbacks (installed in the record by the server). The
// library only stores, returns and calls these pointers. Every callback gets
// the record first and runs on the calling thread, normally the node thread.

// OPCQX_PLUGIN_INIT, _READ, _WRITE, _SLAVEPROCESSING, _CLOSE.
typedef OpcQX_status_t (*OpcQX_EntryPoint)(OpcQX_plugin_t *plugin);
typedef PluginInfo *(*OpcQX_CreateEntryPoint)(OpcQX_Int32 reserved);
typedef OpcQX_Int32 (*OpcQX_GlobalInitEntryPoint)(void);
typedef OpcQX_status_t (*OpcQX_GlobalCloseEntryPoint)(OpcQX_Int32 globalInitResult);

// True when the device should stop (switched off or node thread stopping).
typedef bool (*OpcQX_SleepMethod)(OpcQX_plugin_t *plugin, OpcQX_Int32 milliseconds);
// One transaction on the node's port: sends requestLength bytes, receives at
// most answerSize bytes into answer. Answer length, negative on failure.
typedef OpcQX_Int32 (*OpcQX_SendAndReceiveMethod)(OpcQX_plugin_t *plugin, const void *request,
                                                  OpcQX_Int32 requestLength, void *answer,
                                                  OpcQX_Int32 answerSize);
// May be called from a thread of the plug-in's own. Result ignored.
typedef OpcQX_Int32 (*OpcQX_DataReadyMethod)(OpcQX_plugin_t *plugin, OpcQX_Int32 value);
typedef bool (*OpcQX_MessageMethod)(OpcQX_plugin_t *plugin, const char *text);
typedef bool (*OpcQX_IsTerminatedMethod)(OpcQX_plugin_t *plugin);
// Takes the values of count tag records into the server now.
typedef bool (*OpcQX_SyncDriverDataMethod)(OpcQX_plugin_t *plugin, OpcQX_tag_t **tags,
                                           OpcQX_Int32 count);
typedef bool (*OpcQX_WriteToHdaMethod)(OpcQX_plugin_t *plugin, OpcQX_tag_t *tag);
// Slave nodes' command buffer: length > 0 appends, 0 empties, -n prepends n.
typedef OpcQX_Int32 (*OpcQX_SendToBufferMethod)(OpcQX_plugin_t *plugin, const void *bytes,
                                                OpcQX_Int32 length);
// Bytes delivered; with a null buffer and size 0 the number of bytes waiting.
typedef OpcQX_Int32 (*OpcQX_GetFromBufferMethod)(OpcQX_plugin_t *plugin, void *buffer,
                                                 OpcQX_Int32 size);
// Serial nodes: baud rate, parity code, data bits, stop-bit code; network
// nodes: four values of their own.
typedef void (*OpcQX_SetPortOptionsMethod)(OpcQX_plugin_t *plugin, OpcQX_Int32 a, OpcQX_Int32 b,
                                           OpcQX_Int32 c, OpcQX_Int32 d);
typedef void (*OpcQX_GetPortOptionsMethod)(OpcQX_plugin_t *plugin, OpcQX_Int32 *a,
                                           OpcQX_Int32 *b, OpcQX_Int32 *c, OpcQX_Int32 *d);

// ---------------------------------------------------------------------------
// Plug-in record: creation and release.

// New record: AnswerTimeOut 1000, RepeatCount 3, RepeatCountForWrite 3,
// RepeatConnection 0, SamplingInterval 1000, all flags false, NodeType 0, an
// empty subdevice list, no tag lists, two empty property objects, no texts.
// Null when memory is exhausted. Released with qrv_freePluginData.
QRV_API OpcQX_plugin_t *qrv_initPluginData(void);
// Releases the record: its property objects, its lists, its three texts and
// its locks. In a device's record (no SubDevice) also every tag record of
// AllTags, with its value and texts; a subdevice's record releases no tag
// record, since its device's AllTags owns them. Subdevice records in
// SubDevices, Data and the objects behind Device, SubDevice and DevicePlugin
// are not touched: the plug-in frees its Data in its close entry point.
QRV_API void qrv_freePluginData(OpcQX_plugin_t *plugin);

// ---------------------------------------------------------------------------
// Plug-in record: settings. Each getter returns the field, each setter stores
// its argument unchanged (no range checks).

QRV_API OpcQX_Int32 qrv_getPluginAnswerTimeOut(OpcQX_plugin_t *plugin);  // ms
QRV_API void qrv_setPluginAnswerTimeOut(OpcQX_plugin_t *plugin, OpcQX_Int32 milliseconds);
QRV_API OpcQX_Int32 qrv_getPluginRepeatCount(OpcQX_plugin_t *plugin);  // failed reads
QRV_API void qrv_setPluginRepeatCount(OpcQX_plugin_t *plugin, OpcQX_Int32 count);
QRV_API OpcQX_Int32 qrv_getPluginRepeatCountForWrite(OpcQX_plugin_t *plugin);
QRV_API void qrv_setPluginRepeatCountForWrite(OpcQX_plugin_t *plugin, OpcQX_Int32 count);
QRV_API OpcQX_Int32 qrv_getPluginRepeatConnection(OpcQX_plugin_t *plugin);
QRV_API void qrv_setPluginRepeatConnection(OpcQX_plugin_t *plugin, OpcQX_Int32 count);
QRV_API bool qrv_getPluginReinitNode(OpcQX_plugin_t *plugin);
QRV_API void qrv_setPluginReinitNode(OpcQX_plugin_t *plugin, bool reinit);
// 1 node kind "PROGRAM", 2 "COM", 3 "TCPIP", 0 any other; not interpreted.
QRV_API OpcQX_Int32 qrv_getPluginNodeType(OpcQX_plugin_t *plugin);
// False for a null record, else true.
QRV_API bool qrv_setPluginNodeType(OpcQX_plugin_t *plugin, OpcQX_Int32 nodeType);
QRV_API bool qrv_getPluginNeedScan(OpcQX_plugin_t *plugin);
QRV_API void qrv_setPluginNeedScan(OpcQX_plugin_t *plugin, bool needScan);
QRV_API bool qrv_getPluginNeedWrite(OpcQX_plugin_t *plugin);
QRV_API void qrv_setPluginNeedWrite(OpcQX_plugin_t *plugin, bool needWrite);
QRV_API OpcQX_Int32 qrv_getPluginSamplingInterval(OpcQX_plugin_t *plugin);  // ms
// False for a null record, else true.
QRV_API bool qrv_setPluginSamplingInterval(OpcQX_plugin_t *plugin, OpcQX_Int32 milliseconds);
// Always true; it does not read the record's flag (only the message
// functions consult EnableDebugMessages).
QRV_API bool qrv_isEnabledDebugMessages(void);
QRV_API void qrv_setPluginEnableDebugMessages(OpcQX_plugin_t *plugin, bool enable);
// The server's device object owning the record (a subdevice's record holds
// its parent device here); opaque to the library and to the plug-in.
QRV_API void *qrv_getPluginDevice(OpcQX_plugin_t *plugin);
QRV_API void qrv_setPluginDevice(OpcQX_plugin_t *plugin, void *device);
// The server's subdevice object; null in a device's own record.
QRV_API void *qrv_getPluginSubDevice(OpcQX_plugin_t *plugin);
QRV_API void qrv_setPluginSubDevice(OpcQX_plugin_t *plugin, void *subDevice);
// The record of the device the record belongs to (a device's is itself).
QRV_API OpcQX_plugin_t *qrv_getPluginDevicePlugin(OpcQX_plugin_t *plugin);
QRV_API void qrv_setPluginDevicePlugin(OpcQX_plugin_t *plugin, OpcQX_plugin_t *devicePlugin);
// The plug-in's own per-device data; never read or released by the library.
QRV_API void *qrv_getPluginData(OpcQX_plugin_t *plugin);
QRV_API void qrv_setPluginData(OpcQX_plugin_t *plugin, void *data);
// Path of the plug-in library: the record's own text, null when unset. The
// setter stores a copy (a null text clears it).
QRV_API char *qrv_getPluginDllName(OpcQX_plugin_t *plugin);
QRV_API void qrv_setPluginDllName(OpcQX_plugin_t *plugin, const char *path);
// Data folder of the plug-in: the record's own text, null when unset. The
// setter stores a copy; a null text is ignored.
QRV_API char *qrv_getPluginDataFolder(OpcQX_plugin_t *plugin);
QRV_API void qrv_setPluginDataFolder(OpcQX_plugin_t *plugin, const char *folder);
// Device or subdevice identifier: the record's own text, null when unset; do
// not free it. The setter stores a copy of a non-empty text only and keeps
// the old value for a null or empty one.
QRV_API char *qrv_getPluginID(OpcQX_plugin_t *plugin);
QRV_API void qrv_setPluginID(OpcQX_plugin_t *plugin, const char *id);

// ---------------------------------------------------------------------------
// Plug-in record: entry-point and callback slots. A setter stores the pointer
// (null clears the slot), a getter returns it (null when empty).

QRV_API void qrv_setPluginMethodRead(OpcQX_plugin_t *plugin, OpcQX_EntryPoint method);
QRV_API OpcQX_EntryPoint qrv_getPluginMethodRead(OpcQX_plugin_t *plugin);
QRV_API void qrv_setPluginMethodWrite(OpcQX_plugin_t *plugin, OpcQX_EntryPoint method);
QRV_API OpcQX_EntryPoint qrv_getPluginMethodWrite(OpcQX_plugin_t *plugin);
QRV_API void qrv_setPluginMethodClose(OpcQX_plugin_t *plugin, OpcQX_EntryPoint method);
QRV_API OpcQX_EntryPoint qrv_getPluginMethodClose(OpcQX_plugin_t *plugin);
QRV_API void qrv_setPluginMethodSlaveProcessing(OpcQX_plugin_t *plugin, OpcQX_EntryPoint method);
QRV_API OpcQX_EntryPoint qrv_getPluginMethodSlaveProcessing(OpcQX_plugin_t *plugin);
QRV_API void qrv_setPluginMethodSleep(OpcQX_plugin_t *plugin, OpcQX_SleepMethod method);
QRV_API OpcQX_SleepMethod qrv_getPluginMethodSleep(OpcQX_plugin_t *plugin);
QRV_API void qrv_setPluginMethodSendAndReceive(OpcQX_plugin_t *plugin,
                                               OpcQX_SendAndReceiveMethod method);
// The plug-in calls the returned pointer itself; null when none is installed.
QRV_API OpcQX_SendAndReceiveMethod qrv_getSendAndReceive(OpcQX_plugin_t *plugin);
QRV_API void qrv_setPluginMethodDataReady(OpcQX_plugin_t *plugin, OpcQX_DataReadyMethod method);
QRV_API OpcQX_DataReadyMethod qrv_getPluginMethodDataReady(OpcQX_plugin_t *plugin);
QRV_API void qrv_setPluginMethodMessage(OpcQX_plugin_t *plugin, OpcQX_MessageMethod method);
QRV_API void qrv_setPluginMethodIsTerminated(OpcQX_plugin_t *plugin,
                                             OpcQX_IsTerminatedMethod method);
QRV_API OpcQX_IsTerminatedMethod qrv_getPluginMethodIsTerminated(OpcQX_plugin_t *plugin);
QRV_API void qrv_setPluginMethodSyncDriverData(OpcQX_plugin_t *plugin,
                                               OpcQX_SyncDriverDataMethod method);
QRV_API OpcQX_SyncDriverDataMethod qrv_getPluginMethodSyncDriverData(OpcQX_plugin_t *plugin);
QRV_API void qrv_setPluginMethodWriteToHda(OpcQX_plugin_t *plugin, OpcQX_WriteToHdaMethod method);
QRV_API OpcQX_WriteToHdaMethod qrv_getPluginMethodWriteToHda(OpcQX_plugin_t *plugin);
QRV_API OpcQX_WriteToHdaMethod qrv_getWriteToHda(OpcQX_plugin_t *plugin);  // the same slot
QRV_API void qrv_setPluginMethodSendToBuffer(OpcQX_plugin_t *plugin,
                                             OpcQX_SendToBufferMethod method);
QRV_API OpcQX_SendToBufferMethod qrv_getPluginMethodSendToBuffer(OpcQX_plugin_t *plugin);
QRV_API void qrv_setPluginMethodGetFromBuffer(OpcQX_plugin_t *plugin,
                                              OpcQX_GetFromBufferMethod method);
QRV_API OpcQX_GetFromBufferMethod qrv_getPluginMethodGetFromBuffer(OpcQX_plugin_t *plugin);
QRV_API void qrv_setPluginMethodSetPortOptions(OpcQX_plugin_t *plugin,
                                               OpcQX_SetPortOptionsMethod method);
QRV_API void qrv_setPluginMethodGetPortOptions(OpcQX_plugin_t *plugin,
                                               OpcQX_GetPortOptionsMethod method);

// ---------------------------------------------------------------------------
// Plug-in record: calls into the server through the installed callbacks.

// Calls the sleep callback and discards its answer; true in every case.
QRV_API bool qrv_Sleep(OpcQX_plugin_t *plugin, OpcQX_Int32 milliseconds);
// The is-terminated callback's answer; false without one.
QRV_API bool qrv_isTerminated(OpcQX_plugin_t *plugin);
// Calls the data-ready callback with the value; true, false without one.
QRV_API bool qrv_setDataReady(OpcQX_plugin_t *plugin, OpcQX_Int32 value);
// The sync callback's answer for tags[0..count-1]; false without callback,
// with a null array or a count below 1 (the callback is then not called).
QRV_API bool qrv_SyncDriverData(OpcQX_plugin_t *plugin, OpcQX_tag_t **tags, OpcQX_Int32 count);
// The write-to-history callback's answer; false without one or for a null tag.
QRV_API bool qrv_WriteTagToHDA(OpcQX_plugin_t *plugin, OpcQX_tag_t *tag);
// Passes the text to the message callback, only while EnableDebugMessages is
// set, under MessageLock. An exception thrown by a C++ callback is caught and
// dropped (the lock is released).
QRV_API void qrv_Message(OpcQX_plugin_t *plugin, const char *text);
QRV_API void qrv_DebugMessage(OpcQX_plugin_t *plugin, const char *text);  // as qrv_Message
QRV_API void qrv_setPluginPortOptions(OpcQX_plugin_t *plugin, OpcQX_Int32 a, OpcQX_Int32 b,
                                      OpcQX_Int32 c, OpcQX_Int32 d);
// The callback writes through the four pointers; a null one is replaced by a
// scratch variable, so the callback always gets four valid pointers.
QRV_API void qrv_getPluginPortOptions(OpcQX_plugin_t *plugin, OpcQX_Int32 *a, OpcQX_Int32 *b,
                                      OpcQX_Int32 *c, OpcQX_Int32 *d);

// ---------------------------------------------------------------------------
// Plug-in record: locks.

// Takes PluginLock (re-entrant; waits until free). True, also for a null
// record, which takes nothing.
QRV_API bool qrv_mutex_lock(OpcQX_plugin_t *plugin);
// Releases PluginLock once; only its holder may call it. True.
QRV_API bool qrv_mutex_unlock(OpcQX_plugin_t *plugin);
// Accepts the server's protocol lock and ignores it: the record always uses
// its own PluginLock.
QRV_API void qrv_setPluginMutex(OpcQX_plugin_t *plugin, void *lock);

// ---------------------------------------------------------------------------
// Tag records. A tag record is owned by the AllTags list of its device's
// record and released with that record (qrv_freePluginData); one never
// appended there must not be made. Value, Dirty and Writing are guarded by
// the tag's own TagLock; functions marked "locked" take it. Everything else
// is used by the node thread alone and takes no lock.

// New tag record of the given type code with a zero value (false, 0, 0.0,
// FILETIME 0; a string without text; a bytestring with length -1); a code
// outside 1..13 and 15 gives an int32 value. Access: 0 stores ReadWrite (3),
// 2 WriteOnly (2), anything else ReadOnly (1). The record argument is only
// tested for null; the tag is added to no list.
QRV_API OpcQX_tag_t *qrv_createPluginTag(OpcQX_plugin_t *plugin, OpcQX_Int32 access,
                                         OpcQX_Int32 dataType);
// As qrv_createPluginTag, storing the further arguments: copies of the full
// name and name when not null (empty ones too), copies of the four
// identifiers when neither null nor empty. internalNumber is the server's
// entry in its run-wide tag table, stored unchanged. NeedScan starts false.
QRV_API OpcQX_tag_t *qrv_createPluginTagNew(
    OpcQX_plugin_t *plugin, OpcQX_Int32 access, OpcQX_Int32 dataType, OpcQX_Int32 internalNumber,
    OpcQX_Int32 quality, const char *fullName, const char *name, const char *deviceID,
    const char *subDeviceID, const char *groupID, const char *id, bool readAfterWrite,
    OpcQX_Int32 maxRepeatCountForWrite, OpcQX_Int32 repeatCountForWrite, bool isHDA,
    bool hdaSaveAutomatic, bool hdaSaveIfChange, OpcQX_Int32 hdaCountRecords);

// Names and identifiers: the tag's own texts, null when unset. The name
// setters copy any non-null text; the identifier setters copy only a
// non-empty one.
QRV_API char *qrv_getTagFullName(OpcQX_tag_t *tag);
QRV_API void qrv_setTagFullName(OpcQX_tag_t *tag, const char *fullName);
QRV_API char *qrv_getTagName(OpcQX_tag_t *tag);
QRV_API void qrv_setTagName(OpcQX_tag_t *tag, const char *name);
QRV_API char *qrv_getTagDeviceID(OpcQX_tag_t *tag);
QRV_API void qrv_setTagDeviceID(OpcQX_tag_t *tag, const char *id);
QRV_API char *qrv_getTagSubDeviceID(OpcQX_tag_t *tag);
QRV_API void qrv_setTagSubDeviceID(OpcQX_tag_t *tag, const char *id);
QRV_API char *qrv_getTagGroupID(OpcQX_tag_t *tag);
QRV_API void qrv_setTagGroupID(OpcQX_tag_t *tag, const char *id);
QRV_API char *qrv_getTagID(OpcQX_tag_t *tag);
QRV_API void qrv_setTagID(OpcQX_tag_t *tag, const char *id);

// Access: 1 ReadOnly, 2 WriteOnly, 3 ReadWrite.
QRV_API OpcQX_Int32 qrv_getTagAccessType(OpcQX_tag_t *tag);
QRV_API void qrv_setTagAccessReadOnly(OpcQX_tag_t *tag);
QRV_API void qrv_setTagAccessWriteOnly(OpcQX_tag_t *tag);
QRV_API void qrv_setTagAccessReadWrite(OpcQX_tag_t *tag);
QRV_API bool qrv_isTagReadOnly(OpcQX_tag_t *tag);
QRV_API bool qrv_isTagWriteOnly(OpcQX_tag_t *tag);
QRV_API bool qrv_isTagReadWrite(OpcQX_tag_t *tag);

// Repeat limits and counters; the write counter is kept by the server.
QRV_API OpcQX_Int32 qrv_getTagMaxRepeatCount(OpcQX_tag_t *tag);
QRV_API void qrv_setTagMaxRepeatCount(OpcQX_tag_t *tag, OpcQX_Int32 count);
QRV_API OpcQX_Int32 qrv_getTagMaxRepeatCountForWrite(OpcQX_tag_t *tag);
QRV_API void qrv_setTagMaxRepeatCountForWrite(OpcQX_tag_t *tag, OpcQX_Int32 count);
QRV_API OpcQX_Int32 qrv_getTagRepeatCount(OpcQX_tag_t *tag);
QRV_API void qrv_setTagRepeatCount(OpcQX_tag_t *tag, OpcQX_Int32 count);
QRV_API OpcQX_Int32 qrv_getTagRepeatCountForWrite(OpcQX_tag_t *tag);
QRV_API void qrv_setTagRepeatCountForWrite(OpcQX_tag_t *tag, OpcQX_Int32 count);

// The server's index of the tag in its run-wide tag table; -1 for a null
// tag. The library stores it unchanged; the server checks it on every use.
QRV_API OpcQX_Int32 qrv_getTagInternalNumber(OpcQX_tag_t *tag);
QRV_API void qrv_setTagInternalNumber(OpcQX_tag_t *tag, OpcQX_Int32 internalNumber);
// The plug-in's own per-tag data; never read or released by the library.
QRV_API void *qrv_getTagData(OpcQX_tag_t *tag);
QRV_API void qrv_setTagData(OpcQX_tag_t *tag, void *data);
QRV_API bool qrv_getTagNeedScan(OpcQX_tag_t *tag);
QRV_API void qrv_setTagNeedScan(OpcQX_tag_t *tag, bool needScan);
QRV_API bool qrv_getTagReadAfterWrite(OpcQX_tag_t *tag);
// False for a null tag, else true.
QRV_API bool qrv_setTagReadAfterWrite(OpcQX_tag_t *tag, bool readAfterWrite);
// The tag's own value object (see TagVariantValue); read it only on the node
// thread or while no setter can run.
QRV_API TagVariantValue *qrv_getTagVariantValue(OpcQX_tag_t *tag);
// Locked. The tag takes over the value object (made with qrv_malloc, with
// its text or bytes); the caller becomes responsible for the one replaced,
// which it gets from qrv_getTagVariantValue first. A null value is ignored.
QRV_API void qrv_setTagVariantValue(OpcQX_tag_t *tag, TagVariantValue *value);
// OPC quality word (192 good, 0 bad, 0xFFFE never read). The setter also
// sets the time stamp to the current time.
QRV_API OpcQX_Int32 qrv_getTagQwality(OpcQX_tag_t *tag);
QRV_API void qrv_setTagQwality(OpcQX_tag_t *tag, OpcQX_Int32 quality);
// False for a null tag or out-pointer.
QRV_API bool qrv_getTagTimeStamp(OpcQX_tag_t *tag, OpcQX_FILETIME *timeStamp);
// Stores the time stamp, or the current time for null. False for a null tag.
QRV_API bool qrv_setTagTimeStamp(OpcQX_tag_t *tag, const OpcQX_FILETIME *timeStamp);
// False for a null tag or a tag without history; else fills the non-null
// outs and returns true.
QRV_API bool qrv_getTagHDA(OpcQX_tag_t *tag, bool *saveAutomatic, bool *saveIfChange,
                           OpcQX_Int32 *countRecords);
// False for a null tag, else true.
QRV_API bool qrv_setTagHDA(OpcQX_tag_t *tag, bool isHDA, bool saveAutomatic, bool saveIfChange,
                           OpcQX_Int32 countRecords);

// Flags and type queries. Dirty: a typed setter ran since the server last
// cleared it. Writing: the server handed the tag to the write entry point
// (qrv_setTagIBW) and the plug-in has not yet confirmed it (qrv_setTagHBW).
QRV_API bool qrv_isTagDirty(OpcQX_tag_t *tag);                  // locked
QRV_API void qrv_setTagDirty(OpcQX_tag_t *tag, bool dirty);     // locked
QRV_API void qrv_setTagIBW(OpcQX_tag_t *tag);                   // locked; sets Writing
// The device took the written value: clears Writing (locked), then sets the
// quality to 192 and the time stamp to now.
QRV_API void qrv_setTagHBW(OpcQX_tag_t *tag);
QRV_API bool qrv_isTagHBW(OpcQX_tag_t *tag);  // locked; true when Writing is clear
QRV_API OpcQX_Int32 qrv_getTagDataType(OpcQX_tag_t *tag);  // locked; the value's type code
QRV_API bool qrv_isTagTypeString(OpcQX_tag_t *tag);        // locked; code 12
QRV_API bool qrv_isTagTypeBoolean(OpcQX_tag_t *tag);       // code 1
QRV_API bool qrv_isTagTypeInt(OpcQX_tag_t *tag);           // code 6
QRV_API bool qrv_isTagTypeUInt(OpcQX_tag_t *tag);          // code 7
QRV_API bool qrv_isTagTypeFloat(OpcQX_tag_t *tag);         // code 10
QRV_API bool qrv_isTagTypeDouble(OpcQX_tag_t *tag);        // code 11
QRV_API void qrv_getTag(void);  // does nothing

// Typed setters. Each converts the value to the tag's type under TagLock
// (a conversion the rules below lack leaves the value unchanged), releases
// the lock, and then, locked again and whether or not the value changed,
// sets Dirty, the quality and the time stamp (null: now). A reader may thus
// see the new value with the old quality for a moment.
// - bool tags take the Boolean byte unchanged, from every other setter 1 for
//   a non-zero argument (NaN counts as non-zero), else 0.
// - integer tags take the low bits of the argument widened by its own
//   signedness; float and double arguments are truncated toward zero into
//   64 bits, saturating (NaN gives 0), and then cut to the tag's width.
// - float and double tags take the nearest value.
// - string tags take the decimal text ("%i", "%u", "%lld", "%llu"; float and
//   double as "%f", six decimals).
// - datetime tags take only qrv_setTagAsDateTime and qrv_setTagAsString;
//   bytestring tags only qrv_setTagAsByteString and qrv_setTagAsString.
QRV_API void qrv_setTagAsBoolean(OpcQX_tag_t *tag, OpcQX_Boolean value, OpcQX_Int32 quality,
                                 const OpcQX_FILETIME *timeStamp);
QRV_API void qrv_setTagAsSByte(OpcQX_tag_t *tag, int8_t value, OpcQX_Int32 quality,
                               const OpcQX_FILETIME *timeStamp);
QRV_API void qrv_setTagAsByte(OpcQX_tag_t *tag, uint8_t value, OpcQX_Int32 quality,
                              const OpcQX_FILETIME *timeStamp);
QRV_API void qrv_setTagAsInt16(OpcQX_tag_t *tag, int16_t value, OpcQX_Int32 quality,
                               const OpcQX_FILETIME *timeStamp);
QRV_API void qrv_setTagAsUInt16(OpcQX_tag_t *tag, uint16_t value, OpcQX_Int32 quality,
                                const OpcQX_FILETIME *timeStamp);
QRV_API void qrv_setTagAsInt(OpcQX_tag_t *tag, OpcQX_Int32 value, OpcQX_Int32 quality,
                             const OpcQX_FILETIME *timeStamp);
QRV_API void qrv_setTagAsUInt(OpcQX_tag_t *tag, OpcQX_UInt32 value, OpcQX_Int32 quality,
                              const OpcQX_FILETIME *timeStamp);
QRV_API void qrv_setTagAsInt64(OpcQX_tag_t *tag, int64_t value, OpcQX_Int32 quality,
                               const OpcQX_FILETIME *timeStamp);
QRV_API void qrv_setTagAsUInt64(OpcQX_tag_t *tag, uint64_t value, OpcQX_Int32 quality,
                                const OpcQX_FILETIME *timeStamp);
QRV_API void qrv_setTagAsFloat(OpcQX_tag_t *tag, OpcQX_Float value, OpcQX_Int32 quality,
                               const OpcQX_FILETIME *timeStamp);
QRV_API void qrv_setTagAsDouble(OpcQX_tag_t *tag, OpcQX_Double value, OpcQX_Int32 quality,
                                const OpcQX_FILETIME *timeStamp);
// The text is copied and read by the tag's type: on types 1 to 11 the exact
// words "true"/"True" read as 1 and "false"/"False" as 0; numbers are read
// as C's atof, atoi and strtoul/strtoull/strtoll (base 10) would in the "C"
// locale, on 32-bit ints and longs. A string tag keeps the text (an empty one
// too); a datetime tag reads "YYYY-MM-DD hh:mm:ss.mmm" as UTC (a missing
// field is 0; a date Windows would reject, such as month 0, gives FILETIME
// 0); a bytestring tag reads hexadecimal pairs (either case; a bad pair is
// the byte 0, an odd last digit is ignored, less than two characters gives
// no data). A null text changes only Dirty, quality and time stamp.
QRV_API void qrv_setTagAsString(OpcQX_tag_t *tag, const char *text, OpcQX_Int32 quality,
                                const OpcQX_FILETIME *timeStamp);
// Only datetime tags change. False, and nothing happens, for a null tag or
// value; else true.
QRV_API bool qrv_setTagAsDateTime(OpcQX_tag_t *tag, const OpcQX_FILETIME *value,
                                  OpcQX_Int32 quality, const OpcQX_FILETIME *timeStamp);
// Only bytestring tags change: they store a copy of the bytes. Nothing
// happens at all for null bytes or a length below 1.
QRV_API void qrv_setTagAsByteString(OpcQX_tag_t *tag, const uint8_t *bytes, OpcQX_Int32 length,
                                    OpcQX_Int32 quality, const OpcQX_FILETIME *timeStamp);

// Typed getters, all locked; 0, false or null for a null tag. A source type a
// getter does not read gives 0: Boolean reads bool, int32, uint32, float,
// double and string (its atoi value) tags; Int16, UInt16, Int, UInt, Float
// and Double read no sbyte, byte, int64, uint64, datetime or bytestring tag;
// SByte and Byte read all but datetime and bytestring; Int64 and UInt64 all
// but bytestring (datetime as its 64 bits). Float and double sources are
// truncated toward zero, saturating as the setters do. String tags are read
// as atoi (Int16, Int, Int64, UInt64, SByte, Byte), atol (UInt16, UInt) and
// atof (Float, Double), on 32-bit ints and longs, saturating.
QRV_API bool qrv_getTagAsBoolean(OpcQX_tag_t *tag);
QRV_API int8_t qrv_getTagAsSByte(OpcQX_tag_t *tag);
QRV_API uint8_t qrv_getTagAsByte(OpcQX_tag_t *tag);
QRV_API int16_t qrv_getTagAsInt16(OpcQX_tag_t *tag);
QRV_API uint16_t qrv_getTagAsUInt16(OpcQX_tag_t *tag);
QRV_API OpcQX_Int32 qrv_getTagAsInt(OpcQX_tag_t *tag);
QRV_API OpcQX_UInt32 qrv_getTagAsUInt(OpcQX_tag_t *tag);
QRV_API int64_t qrv_getTagAsInt64(OpcQX_tag_t *tag);
QRV_API uint64_t qrv_getTagAsUInt64(OpcQX_tag_t *tag);
QRV_API OpcQX_Float qrv_getTagAsFloat(OpcQX_tag_t *tag);
QRV_API OpcQX_Double qrv_getTagAsDouble(OpcQX_tag_t *tag);
// Text of the value: bool the stored byte in decimal, integers in decimal,
// float and double as "%f", a string tag's text, datetime as
// "YYYY-MM-DD hh:mm:ss.mmm" in UTC, bytestring as two upper-case hex digits
// per byte. A new text: release it with qrv_free. Null for a string tag
// without text or a bytestring tag without data.
QRV_API char *qrv_getTagAsString(OpcQX_tag_t *tag);
// The same text into the caller's buffer: at most size - 1 characters and
// always the terminating zero (a longer text is cut). An empty text when
// the value has none. Fills the non-null quality and time-stamp outs. False
// for a null tag or buffer or a size below 1.
QRV_API bool qrv_getTagAsStringToBuffer(OpcQX_tag_t *tag, char *buffer, OpcQX_Int32 size,
                                        OpcQX_Int32 *quality, OpcQX_FILETIME *timeStamp);
// Writes the value (0 unless the tag is a datetime tag) and the non-null
// quality and time-stamp outs. False for a null tag or value out.
QRV_API bool qrv_getTagAsDateTime(OpcQX_tag_t *tag, OpcQX_FILETIME *value, OpcQX_Int32 *quality,
                                  OpcQX_FILETIME *timeStamp);
// Writes the byte count to *length (-1 unless a bytestring tag with data).
// With a null buffer this is a length query and returns false; otherwise it
// copies exactly *length bytes into the buffer and returns true, so the
// buffer must hold the count reported. The node thread may change the value
// between a query and the copy: read on the node thread, or query and copy
// again when the count differs. False for a null tag or length out.
QRV_API bool qrv_getTagAsByteString(OpcQX_tag_t *tag, uint8_t *buffer, OpcQX_Int32 *length);

// ---------------------------------------------------------------------------
// Tag lists and subdevices of a record. The lists hold pointers and are used
// by the node thread only; they have no lock. A fresh record has no tag
// lists and an empty subdevice list. Indices count from 0.

// New, empty Tags and AllTags lists. Tag records of the replaced AllTags of
// a device's record stay alive until the record is released. True.
QRV_API bool qrv_initPluginTags(OpcQX_plugin_t *plugin);
QRV_API void qrv_initPluginReadTags(OpcQX_plugin_t *plugin);   // makes or empties ReadTags
QRV_API void qrv_initPluginWriteTags(OpcQX_plugin_t *plugin);  // makes or empties WriteTags
// Append to Tags or AllTags (made on first use) and return the tag; the tag
// is not copied. AllTags of a device's record owns its tag records.
QRV_API OpcQX_tag_t *qrv_addPluginTag(OpcQX_plugin_t *plugin, OpcQX_tag_t *tag);
QRV_API OpcQX_tag_t *qrv_addPluginAllTag(OpcQX_plugin_t *plugin, OpcQX_tag_t *tag);
QRV_API OpcQX_tag_t *qrv_addSubDeviceTag(OpcQX_plugin_t *subDevice, OpcQX_tag_t *tag);
QRV_API OpcQX_tag_t *qrv_addSubDeviceAllTag(OpcQX_plugin_t *subDevice, OpcQX_tag_t *tag);
// Append to ReadTags / WriteTags only when the list exists.
QRV_API void qrv_addPluginReadTag(OpcQX_plugin_t *plugin, OpcQX_tag_t *tag);
QRV_API void qrv_addPluginWriteTag(OpcQX_plugin_t *plugin, OpcQX_tag_t *tag);
// Counts; 0 when the list does not exist.
QRV_API OpcQX_Int32 qrv_getPluginNumberTags(OpcQX_plugin_t *plugin);     // Tags
QRV_API OpcQX_Int32 qrv_getPluginTagsNumber(OpcQX_plugin_t *plugin);     // Tags
QRV_API OpcQX_Int32 qrv_getSubDeviceNumberTags(OpcQX_plugin_t *plugin);  // Tags
QRV_API OpcQX_Int32 qrv_getPluginAllTagsNumber(OpcQX_plugin_t *plugin);     // AllTags
QRV_API OpcQX_Int32 qrv_getSubDeviceNumberAllTags(OpcQX_plugin_t *plugin);  // AllTags
QRV_API OpcQX_Int32 qrv_getPluginNumberReadTags(OpcQX_plugin_t *plugin);
QRV_API OpcQX_Int32 qrv_getPluginNumberWriteTags(OpcQX_plugin_t *plugin);
QRV_API OpcQX_Int32 qrv_getPluginSubDevicesNumber(OpcQX_plugin_t *plugin);
// Entries by index; null when the list does not exist or the index is out of
// range. qrv_getPluginTag reads AllTags, which starts with the record's own
// tags, so plug-ins loop over qrv_getPluginNumberTags with it.
QRV_API OpcQX_tag_t *qrv_getPluginTag(OpcQX_plugin_t *plugin, OpcQX_Int32 index);  // AllTags
QRV_API OpcQX_tag_t *qrv_getPluginAllTagByNumber(OpcQX_plugin_t *plugin, OpcQX_Int32 index);
QRV_API OpcQX_tag_t *qrv_getSubDeviceTag(OpcQX_plugin_t *plugin, OpcQX_Int32 index);  // AllTags
QRV_API OpcQX_tag_t *qrv_getSubDeviceAllTag(OpcQX_plugin_t *plugin, OpcQX_Int32 index);
QRV_API OpcQX_tag_t *qrv_getPluginTagByNumber(OpcQX_plugin_t *plugin, OpcQX_Int32 index);  // Tags
QRV_API OpcQX_tag_t *qrv_getPluginReadTag(OpcQX_plugin_t *plugin, OpcQX_Int32 index);
QRV_API OpcQX_tag_t *qrv_getPluginWriteTag(OpcQX_plugin_t *plugin, OpcQX_Int32 index);
QRV_API OpcQX_plugin_t *qrv_getPluginSubDeviceByNumber(OpcQX_plugin_t *plugin, OpcQX_Int32 index);
// First entry whose identifier equals id exactly (case-sensitive); entries
// without identifier are skipped. Tags are searched in Tags.
QRV_API OpcQX_tag_t *qrv_getPluginTagByID(OpcQX_plugin_t *plugin, const char *id);
QRV_API OpcQX_plugin_t *qrv_getPluginSubDeviceByID(OpcQX_plugin_t *plugin, const char *id);
// Appends a subdevice's record to the device's list (not owned). True; false
// for a null device or subdevice record.
QRV_API bool qrv_addPluginSubDevice(OpcQX_plugin_t *plugin, OpcQX_plugin_t *subDevice);
// Removes the first entry holding the subdevice record, if any. True; false
// for a null device or subdevice record.
QRV_API bool qrv_delPluginSubDevice(OpcQX_plugin_t *plugin, OpcQX_plugin_t *subDevice);

// ---------------------------------------------------------------------------
// JSON. A qrv_Object is a node of the system's cJSON library (the shared
// libcjson, same heap), so a program that links it may print a tree made
// here. Nodes: false, true, null, number, string, array, object; an object
// may hold several members with the same key, kept in the order added.
// Deleting a node deletes everything below it. No JSON function locks: a
// tree is used by one thread at a time.

QRV_API qrv_Object *qrv_CreateObject(void);  // new empty object; delete with qrv_DeleteObject
QRV_API qrv_Object *qrv_CreateStringObject(const char *text);  // new string node, copy of text
// New tree parsed from the text; null on a syntax error.
QRV_API qrv_Object *qrv_ParseObject(const char *json);
QRV_API void qrv_DeleteObject(qrv_Object *node);
// Appends the node to the object under a copy of the key (a key the node had
// is released); the object owns the node from then on. With a null object,
// key or node nothing happens and the caller keeps the node. The node must
// not be part of another tree.
QRV_API void qrv_AddItemToObject(qrv_Object *object, const char *key, qrv_Object *node);
QRV_API bool qrv_ItemIsObject(qrv_Object *node);
// First member whose key equals key, ignoring the case of ASCII letters.
QRV_API qrv_Object *qrv_getObjectItem(qrv_Object *object, const char *key);
// Child at index (an index of 0 or less gives the first); null past the end.
QRV_API qrv_Object *qrv_getArrayItem(qrv_Object *node, OpcQX_Int32 index);
QRV_API OpcQX_Int32 qrv_getArraySize(qrv_Object *node);  // number of children
// The node's own key / string value (null for a node without key / a node
// that is not a string); owned by the node.
QRV_API char *qrv_getNameItem(qrv_Object *node);
QRV_API char *qrv_getValueItem(qrv_Object *node);

// Property sets of a record: DeviceProperties (one string member per device
// setting) and TagsProperties (one member "properties" per registered tag,
// in tag order). Returned objects stay the record's.
// Appends a string member key = text to DeviceProperties (made when absent).
QRV_API void qrv_addPluginDeviceProperty(OpcQX_plugin_t *plugin, const char *key, const char *text);
QRV_API qrv_Object *qrv_getDeviceProperties(OpcQX_plugin_t *plugin);
QRV_API qrv_Object *qrv_getPluginProperties(OpcQX_plugin_t *plugin);  // the same
QRV_API OpcQX_Int32 qrv_getNumberDeviceProperties(OpcQX_plugin_t *plugin);
QRV_API OpcQX_Int32 qrv_getPluginPropertiesNumber(OpcQX_plugin_t *plugin);  // the same
// Address of the record's DeviceProperties field, through which it can be
// read or replaced; the record owns whatever the field holds when released.
QRV_API qrv_Object **qrv_getPluginConfig(OpcQX_plugin_t *plugin);
QRV_API qrv_Object *qrv_getDevicesProperties(qrv_Object **config);  // *config
QRV_API void qrv_delPluginDeviceProperties(OpcQX_plugin_t *plugin);  // deletes, leaves none
// Appends a tag's property object to TagsProperties (made when absent) under
// the key "properties"; the record owns it from then on.
QRV_API void qrv_addTagProperties(OpcQX_plugin_t *plugin, qrv_Object *tagProperties);
QRV_API OpcQX_Int32 qrv_getNumberTagsProperties(OpcQX_plugin_t *plugin);
// Property object of the index-th registered tag (as qrv_getArrayItem).
QRV_API qrv_Object *qrv_getTagProperties(OpcQX_plugin_t *plugin, OpcQX_Int32 index);
QRV_API void qrv_delPluginTagsProperties(OpcQX_plugin_t *plugin);  // deletes, leaves none

// Property readers: the first member of the set whose key, after any prefix
// up to the first "#}" when the key holds both "{#" and "#}", equals key
// exactly. No such member, a value that is not a string, or a text that does
// not read gives the default. Numbers read as sscanf's "%d", "%f" and "%lf"
// in the "C" locale; a number outside the result's range gives the default.
// bool: "true", "True", "TRUE" / "false", "False", "FALSE", else a decimal
// integer, true when not 0. uint: the signed "%d" reading taken as unsigned
// (what qrv_addUIntegerProperty writes), or a plain unsigned number.
QRV_API bool qrv_property_as_bool(qrv_Object *properties, const char *key, bool defaultValue);
QRV_API OpcQX_Int32 qrv_property_as_int(qrv_Object *properties, const char *key,
                                        OpcQX_Int32 defaultValue);
QRV_API OpcQX_UInt32 qrv_property_as_uint(qrv_Object *properties, const char *key,
                                          OpcQX_UInt32 defaultValue);
QRV_API OpcQX_Float qrv_property_as_float(qrv_Object *properties, const char *key,
                                          OpcQX_Float defaultValue);
QRV_API OpcQX_Double qrv_property_as_double(qrv_Object *properties, const char *key,
                                            OpcQX_Double defaultValue);
// A new copy of the member's text when it is not empty, else of the default
// (null for a null default). Release it with qrv_free.
QRV_API char *qrv_property_as_string(qrv_Object *properties, const char *key,
                                     const char *defaultValue);

// Description builders (PluginDescription). Each appends a new member to the
// given node and returns it (null for a null node); the tree belongs to the
// caller of qrv_createDeviceProperties, released with qrv_DeleteObject. All
// string members are copies; a null text is taken as "". Edit flags: bit 1
// "en_del", 2 "en_copy", 4 "en_ren", 8 "en_move", 16 "en_many" ("true" or
// "false"). Visibility codes of the typed property builders: "visible" for
// 1, 3 and 8, "_visr_" for 3 and 4, "_visar_" for 8 and 16.
QRV_API qrv_Object *qrv_createDeviceProperties(void);  // root {"PLUGIN_API_VERSION": 1}
QRV_API qrv_Object *qrv_addDevices(qrv_Object *root);   // "devices"
QRV_API qrv_Object *qrv_addDevice(qrv_Object *devices, const char *name, const char *description);
QRV_API qrv_Object *qrv_addSubDevices(qrv_Object *device);  // "subdevices", always a new one
QRV_API qrv_Object *qrv_addSubDevice(qrv_Object *subDevices, OpcQX_Int32 editFlags,
                                     const char *name, const char *description);
QRV_API qrv_Object *qrv_addGroups(qrv_Object *node);  // the existing "groups", or a new one
QRV_API qrv_Object *qrv_addGroup(qrv_Object *groups, OpcQX_Int32 editFlags, const char *name,
                                 const char *description);
QRV_API qrv_Object *qrv_addTags(qrv_Object *node);        // "tags", always a new one
QRV_API qrv_Object *qrv_addSingleTags(qrv_Object *node);  // "singletags", always a new one
QRV_API qrv_Object *qrv_addProperties(qrv_Object *node);  // the existing "properties", or new
// A "tag" with "name", "description", the edit flags and "properties" holding
// "_comment_", "_type_" and "_access_". Type bits: 2 int32, 4 uint32, 8
// float, 16 double, 32 string, 1 bool, 128 int64, 256 uint64, 512 byte, 1024
// sbyte, 8192 int16, 16384 uint16, 2048 datetime, 4096 bytestring (listed in
// this order; none set: all of them). Access bits: 2 ReadOnly, 1 ReadWrite,
// 4 WriteOnly (none set: "ReadWrite,ReadOnly,WriteOnly"). The first choice
// is the initial value.
QRV_API qrv_Object *qrv_addAnyTag(qrv_Object *tags, const char *name, OpcQX_Int32 editFlags,
                                  OpcQX_Int32 typeBits, OpcQX_Int32 accessBits,
                                  const char *description);
// As qrv_addAnyTag with "_type_" fixed to one type.
QRV_API qrv_Object *qrv_addBooleanTag(qrv_Object *tags, const char *name, OpcQX_Int32 editFlags,
                                      OpcQX_Int32 accessBits, const char *description);
QRV_API qrv_Object *qrv_addSByteTag(qrv_Object *tags, const char *name, OpcQX_Int32 editFlags,
                                    OpcQX_Int32 accessBits, const char *description);
QRV_API qrv_Object *qrv_addByteTag(qrv_Object *tags, const char *name, OpcQX_Int32 editFlags,
                                   OpcQX_Int32 accessBits, const char *description);
QRV_API qrv_Object *qrv_addIntegerTag(qrv_Object *tags, const char *name, OpcQX_Int32 editFlags,
                                      OpcQX_Int32 accessBits, const char *description);
QRV_API qrv_Object *qrv_addUIntegerTag(qrv_Object *tags, const char *name, OpcQX_Int32 editFlags,
                                       OpcQX_Int32 accessBits, const char *description);
QRV_API qrv_Object *qrv_addInt64Tag(qrv_Object *tags, const char *name, OpcQX_Int32 editFlags,
                                    OpcQX_Int32 accessBits, const char *description);
QRV_API qrv_Object *qrv_addUInt64Tag(qrv_Object *tags, const char *name, OpcQX_Int32 editFlags,
                                     OpcQX_Int32 accessBits, const char *description);
QRV_API qrv_Object *qrv_addFloatTag(qrv_Object *tags, const char *name, OpcQX_Int32 editFlags,
                                    OpcQX_Int32 accessBits, const char *description);
QRV_API qrv_Object *qrv_addDoubleTag(qrv_Object *tags, const char *name, OpcQX_Int32 editFlags,
                                     OpcQX_Int32 accessBits, const char *description);
QRV_API qrv_Object *qrv_addStringTag(qrv_Object *tags, const char *name, OpcQX_Int32 editFlags,
                                     OpcQX_Int32 accessBits, const char *description);
QRV_API qrv_Object *qrv_addDateTimeTag(qrv_Object *tags, const char *name, OpcQX_Int32 editFlags,
                                       OpcQX_Int32 accessBits, const char *description);
// A "tag" without edit flags, "_type_" and "_access_" fixed to the texts.
QRV_API qrv_Object *qrv_addTag(qrv_Object *tags, const char *name, const char *type,
                               const char *access, const char *description);
// Appends "mode", "typerecord" and "countrecords" to the tag's
// "hdaproperties" (reused when present) and returns that object.
QRV_API qrv_Object *qrv_addTagHDA(qrv_Object *tag, bool manual, bool byChange,
                                  OpcQX_Int32 countRecords);
// A setting: "type", "inival", "minval" ("0" for type "combo", else
// minOrChoices), "maxval", "comboval" (minOrChoices), "description",
// "visible" "true", "visibleintable" "false".
QRV_API qrv_Object *qrv_addProperty(qrv_Object *node, const char *key, const char *description,
                                    const char *type, const char *initial,
                                    const char *minOrChoices, const char *maximum);
// Typed settings: "type", "inival", "minval", "maxval", "comboval",
// "description", "visible", "_visr_", "_visar_". Numbers as "%d" (the
// unsigned ones too, so 2147483648 and up appear negative) or "%f"; the
// numeric "comboval" repeats the minimum.
QRV_API qrv_Object *qrv_addBooleanProperty(qrv_Object *node, OpcQX_Int32 visibility,
                                           const char *key, const char *description, bool initial);
QRV_API qrv_Object *qrv_addComboProperty(qrv_Object *node, OpcQX_Int32 visibility,
                                         const char *key, const char *description,
                                         const char *initial, const char *choices);
QRV_API qrv_Object *qrv_addIntegerProperty(qrv_Object *node, OpcQX_Int32 visibility,
                                           const char *key, const char *description,
                                           OpcQX_Int32 initial, OpcQX_Int32 minimum,
                                           OpcQX_Int32 maximum);
QRV_API qrv_Object *qrv_addUIntegerProperty(qrv_Object *node, OpcQX_Int32 visibility,
                                            const char *key, const char *description,
                                            OpcQX_UInt32 initial, OpcQX_UInt32 minimum,
                                            OpcQX_UInt32 maximum);
QRV_API qrv_Object *qrv_addFloatProperty(qrv_Object *node, OpcQX_Int32 visibility,
                                         const char *key, const char *description,
                                         OpcQX_Float initial, OpcQX_Float minimum,
                                         OpcQX_Float maximum);
QRV_API qrv_Object *qrv_addDoubleProperty(qrv_Object *node, OpcQX_Int32 visibility,
                                          const char *key, const char *description,
                                          OpcQX_Double initial, OpcQX_Double minimum,
                                          OpcQX_Double maximum);
QRV_API qrv_Object *qrv_addStringProperty(qrv_Object *node, OpcQX_Int32 visibility,
                                          const char *key, const char *description,
                                          const char *initial);
// Accept any arguments, do nothing and return null.
QRV_API qrv_Object *qrv_addBase64Property(qrv_Object *node, ...);
QRV_API qrv_Object *qrv_addTagWithCase(qrv_Object *node, ...);

// ---------------------------------------------------------------------------
// Plug-in info.

// New info record; null when memory is exhausted. See PluginInfo.
QRV_API PluginInfo *qrv_plugin_info_create(void);          // Flags 2048
QRV_API PluginInfo *qrv_plugin_info_create_develop(void);  // Flags 0
// Stores a copy of the name, replacing the earlier one. False for a null
// info or name, else true. Written once while the server catalogues plug-ins.
QRV_API bool qrv_setProtocolName(PluginInfo *info, const char *name);
QRV_API char *qrv_getProtocolName(PluginInfo *info);  // the record's own text
QRV_API const char *qrv_getShortDescription(PluginInfo *info);  // the plug-in's text
QRV_API const char *qrv_getLongDescription(PluginInfo *info);   // the plug-in's text
QRV_API OpcQX_Int32 qrv_getPluginIs(PluginInfo *info);          // Flags

// ---------------------------------------------------------------------------
// Memory of the library's C heap, for blocks that cross between plug-in and
// server. Callable from any thread; with a record the call holds its
// MemoryLock, without one it relies on the C heap alone. Blocks made with a
// record may be freed without one and the other way round.

// New zeroed block; null for a negative size or when memory is exhausted.
QRV_API void *qrv_malloc(OpcQX_plugin_t *plugin, OpcQX_Int32 size);
// The block resized, contents kept up to the smaller size, possibly moved.
// Null, allocating nothing, for a null block or a negative size; null when
// memory is exhausted, the old block then staying valid. A size of 0 gives a
// block without usable bytes that must still be freed.
QRV_API void *qrv_realloc(OpcQX_plugin_t *plugin, void *block, OpcQX_Int32 size);
// Releases the block; a null block is ignored and takes no lock.
QRV_API void qrv_free(OpcQX_plugin_t *plugin, void *block);

// ---------------------------------------------------------------------------
// Time stamps (FILETIME, UTC).

// Writes the current system time and returns the pointer (null: nothing).
QRV_API OpcQX_FILETIME *qrv_getTimeStamp(OpcQX_FILETIME *timeStamp);
QRV_API OpcQX_Int32 qrv_getSizeOfTimeStamp(void);  // 8
// Add count (negative moves back) days, hours, minutes, seconds or
// milliseconds in place and return the pointer; arithmetic wraps modulo 2^64.
QRV_API OpcQX_FILETIME *qrv_addDay(OpcQX_FILETIME *timeStamp, OpcQX_Int32 count);
QRV_API OpcQX_FILETIME *qrv_addHour(OpcQX_FILETIME *timeStamp, OpcQX_Int32 count);
QRV_API OpcQX_FILETIME *qrv_addMinute(OpcQX_FILETIME *timeStamp, OpcQX_Int32 count);
QRV_API OpcQX_FILETIME *qrv_addSecond(OpcQX_FILETIME *timeStamp, OpcQX_Int32 count);
QRV_API OpcQX_FILETIME *qrv_addMSecond(OpcQX_FILETIME *timeStamp, OpcQX_Int32 count);

// Returns 1 and does nothing else; the library needs no initialisation.
QRV_API int _libinit(void);

// ---------------------------------------------------------------------------
// Entry points a protocol plug-in exports, found by the server by name.
// All are optional except OPCQX_PLUGIN_CREATE and OPCQX_PLUGIN_INIT.
// A plug-in defines them with OPCQX_PLUGIN_API and these signatures.

// Once per package when the server catalogues plug-ins, with 0: a PluginInfo
// made by qrv_plugin_info_create, or null.
OPCQX_PLUGIN_API PluginInfo *OPCQX_PLUGIN_CREATE(OpcQX_Int32 reserved);
// Once per protocol before its first device's init; the result is handed to
// OPCQX_PLUGIN_GLOBAL_CLOSE at run stop.
OPCQX_PLUGIN_API OpcQX_Int32 OPCQX_PLUGIN_GLOBAL_INIT(void);
OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_GLOBAL_CLOSE(OpcQX_Int32 globalInitResult);
// Per device, on its node thread, with the device's record. Devices of one
// protocol on different nodes call in from several threads at once.
OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_INIT(OpcQX_plugin_t *plugin);
// Reads the tags of ReadTags (NeedScan set).
OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_READ(OpcQX_plugin_t *plugin);
// Writes the tags of WriteTags (NeedWrite set) and confirms each one the
// device took with qrv_setTagHBW.
OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_WRITE(OpcQX_plugin_t *plugin);
// Slave nodes: reads the request with the get-from-buffer callback and
// writes the answer with send-to-buffer; 0 when it handled the request.
OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_SLAVEPROCESSING(OpcQX_plugin_t *plugin);
// Frees the plug-in's own data of the record before the record is released.
OPCQX_PLUGIN_API OpcQX_status_t OPCQX_PLUGIN_CLOSE(OpcQX_plugin_t *plugin);

#ifdef __cplusplus
}
#endif

#endif
