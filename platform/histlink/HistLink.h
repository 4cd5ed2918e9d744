#pragma once
// libqrvhistlink.so: the OPC HDA client library of the OPC HDA import
// utility, by name with C linkage. A connection reads a server's flat item
// list and its attribute list once; attribute reads go through the
// server's synchronous read. Servers are reached through COM (this
// machine only). Texts are UTF-8.
#include <cstdint>

#include "com/Variant.h"

class TPStringList;

extern "C" {

// Initialises COM for the calling thread; once per process is enough.
void HdaInitialize();
// A connection handle; 0 when the ProgID is unknown or no server was
// reached (another host than this machine, no serving process).
int HdaConnect(const char* host, const char* progId);
int HdaGetAttributeCount(int handle);
int HdaGetItemCount(int handle);
// Copies the item ID of `index` with its terminator: nonzero when it fits;
// 0 when there is no such item; when `size` is too small, minus the size
// needed (nothing is cut).
int HdaGetItemId(int handle, int index, char* buffer, int size);
// The server handle of the item; 0 when the server refuses it.
int HdaGetItemHandle(int handle, const char* itemId, int index);
// The attribute of `index`: its ID, its data type, name and description
// (cut to the buffers); nonzero when there is such an attribute.
int HdaGetAttributeInfo(int handle, int index, uint32_t* attributeId, uint16_t* dataType, char* name, int nameSize,
                        char* description, int descriptionSize);
// Reads the attribute of the item at the given times: nonzero when `value`
// holds its first value (the caller clears it); `count` gets the number of
// values the server returned. `maxValues` is not read.
int HdaReadAttribute(int handle, int itemHandle, uint32_t attributeId, uint32_t startLow, uint32_t startHigh,
                     uint32_t endLow, uint32_t endHigh, int maxValues, uint32_t* count, com::VARIANT* value);
int HdaDisconnect(int handle);
// The ProgIDs of the OPC HDA servers of the computer; null when its server
// list cannot be reached. Freed with HdaFreeServerList.
TPStringList* HdaListServers(const char* computer);
void HdaFreeServerList(TPStringList* list);

}  // extern "C"
