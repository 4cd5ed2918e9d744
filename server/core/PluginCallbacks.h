#pragma once
// The server's callbacks in a plug-in record, and the two functions the
// server program exports for plug-ins. Every callback takes the record
// first; a null record, or one whose device cannot be found, gives the
// failure result named. None throws into the plug-in. They run on the
// calling thread: the node thread inside an entry point, or (data ready)
// a thread of the plug-in's own.
#include <cstdint>

#include "qrvPlugin.h"

// The callbacks stay out of the program's exported symbols: a plug-in's own
// function of the same name must never bind to them.
#define QRV_HOST_CALLBACK __attribute__((visibility("hidden")))

extern "C" {

// Sleeps on the node thread; true when the device should stop (switched off,
// or its node thread terminating), which also ends the sleep at once. False
// for a missing device or thread.
QRV_HOST_CALLBACK bool DeviceSleep(OpcQX_plugin_t* plugin, OpcQX_Int32 milliseconds);
// The node thread's transaction on the node's port; -1 on failure.
QRV_HOST_CALLBACK OpcQX_Int32 DeviceSendAndReceive(OpcQX_plugin_t* plugin, const void* request,
                                                   OpcQX_Int32 requestLength, void* answer,
                                                   OpcQX_Int32 answerSize);
// Asks for a read at the next pass (also of the subdevice); always 0.
QRV_HOST_CALLBACK OpcQX_Int32 DeviceDataReady(OpcQX_plugin_t* plugin, OpcQX_Int32 value);
// The text to the message router at level "script"; false on failure.
QRV_HOST_CALLBACK bool DeviceMessage(OpcQX_plugin_t* plugin, const char* text);
// Hands the tag records to the node thread's copy pass for the record's
// device or subdevice; false for no tags, no device or no read path.
QRV_HOST_CALLBACK bool DeviceSyncDriverData(OpcQX_plugin_t* plugin, OpcQX_tag_t** tags,
                                            OpcQX_Int32 count);
// Stores the tag record's value, quality and time stamp into its host tag
// and appends a history record; false when the host tag keeps no history.
QRV_HOST_CALLBACK bool DeviceWriteToHda(OpcQX_plugin_t* plugin, OpcQX_tag_t* tag);
// The node's command buffer (TCommNode::SendToBuffer, GetFromBuffer); 0 on
// failure.
QRV_HOST_CALLBACK OpcQX_Int32 DeviceSendToBuffer(OpcQX_plugin_t* plugin, const void* bytes,
                                                 OpcQX_Int32 length);
QRV_HOST_CALLBACK OpcQX_Int32 DeviceGetFromBuffer(OpcQX_plugin_t* plugin, void* buffer,
                                                  OpcQX_Int32 size);
// The node thread's port options: network options on "TCPIP" and "UDP"
// nodes, serial options on every other kind.
QRV_HOST_CALLBACK void DeviceSetPortOptions(OpcQX_plugin_t* plugin, OpcQX_Int32 a, OpcQX_Int32 b,
                                            OpcQX_Int32 c, OpcQX_Int32 d);
QRV_HOST_CALLBACK void DeviceGetPortOptions(OpcQX_plugin_t* plugin, OpcQX_Int32* a, OpcQX_Int32* b,
                                            OpcQX_Int32* c, OpcQX_Int32* d);

// Exports of the server program, also the record's is-terminated callback:
// true when the device should stop (switched off, or its node thread
// terminating); false for a null record, a missing device or thread.
__attribute__((visibility("default"))) bool plugin_terminated(OpcQX_plugin_t* plugin);
// Always true.
__attribute__((visibility("default"))) bool plugin_writed(OpcQX_plugin_t* plugin);
}
