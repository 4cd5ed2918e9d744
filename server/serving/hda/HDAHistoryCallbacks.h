#pragma once
// The host functions the server registers with the OPC HDA library. They
// answer for the item's tag from its in-memory history, found by the
// item's name; with no serving object, or for an unknown item, they give
// the answers of an item without history.
#include "KavroHDAsvr.h"

namespace qrv::serving {

void OnHDADisconnect(com::DWORD remaining);
// Stamps from start to end, the end excluded: ascending when start is not
// later than end, else descending. No start or end: the first or the last
// record; neither, or one missing without a maximum, gives none.
void OnHDAGetTimeStamps(HDAItemHandle item, com::FILETIME* start, com::FILETIME* end, int maxCount,
                        com::FILETIME* stamps, int* count);
void OnHDAGetPreviousTimeStamp(HDAItemHandle item, com::DWORD timeLow, com::DWORD timeHigh, com::FILETIME* found,
                               com::HRESULT* result);
void OnHDAGetNextTimeStamp(HDAItemHandle item, com::DWORD timeLow, com::DWORD timeHigh, com::FILETIME* found,
                           com::HRESULT* result);
// The record of exactly that millisecond; none gives VT_EMPTY with
// quality 32. Texts come whole.
void OnHDAReadAt(HDAItemHandle item, com::DWORD timeLow, com::DWORD timeHigh, com::VARIANT* value,
                 com::DWORD* quality, com::HRESULT* result);
// 1 the item's VARIANT type, 2 its description, 3 "...", 13 its name.
void OnHDAReadCurrentAttribute(HDAItemHandle item, com::DWORD attribute, com::FILETIME* stamp, com::VARIANT* value,
                               com::HRESULT* result);
// The current value, as OPC_S_CURRENTVALUE.
void OnHDAReadAttributeAt(HDAItemHandle item, com::DWORD attribute, com::DWORD timeLow, com::DWORD timeHigh,
                          com::VARIANT* value, com::HRESULT* result);
void OnHDAPrepareAggregates(HDAItemHandle item, com::DWORD aggregate, com::DWORD startLow, com::DWORD startHigh,
                            com::DWORD endLow, com::DWORD endHigh, com::DWORD intervalLow, com::DWORD intervalHigh,
                            com::HRESULT* result);
// No aggregate is computed: OPC_E_NOT_AVAIL for every one.
void OnHDAReadProcessed(HDAItemHandle item, com::DWORD aggregate, com::FILETIME* intervalStart,
                        com::FILETIME* intervalEnd, com::VARIANT* value, com::DWORD* quality, com::HRESULT* result);

}  // namespace qrv::serving
